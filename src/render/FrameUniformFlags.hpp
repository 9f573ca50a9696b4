#pragma once

namespace Vesk
{

// Which of the four colour-correction uniforms ("Gamma", "Exposure", "exposureOn", "gammaOn") have been
// written in the current frame, so that each is written at most once per frame per program kind.
struct ColorCorrectionFlags
{
    bool gamma = false;
    bool exposure = false;
    bool exposureOn = false;
    bool gammaOn = false;

    void Reset() { gamma = exposure = exposureOn = gammaOn = false; }
    // Writes each of the four not yet written this frame from the current LightingSettings into the
    // program (which must be in use) and marks it; one the program lacks is looked for again next time.
    void WriteOnce(unsigned programHandle);
};

// The two process-wide sets: one for the instanced batch's texture program, one shared by every
// skeletal sprite source. ManagerSpriteLayers::Clear resets both at the end of each frame's sprite pass.
// Main thread only.
ColorCorrectionFlags& BatchColorCorrection();
ColorCorrectionFlags& SpineColorCorrection();

} // namespace Vesk
