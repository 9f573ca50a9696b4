#pragma once

#include "core/SharedRecord.hpp"

namespace Vesk
{

// The one record of the light pass and of the sprite programs' colour correction; a level's
// "LightLevels" replaces all but the two switches and Gamma, the brightness option changes Gamma, the
// light editor window edits all. Written by the level-loading task and the main thread, read by the light
// pass and the sprite programs: always through Get and Change (one lock).
struct LightingSettings : SharedRecord<LightingSettings>
{
    float ambient = 0.3f;      // the light map's level where no light falls
    bool exposureOn = true;    // sprite colours are scaled by exposure
    bool gammaOn = true;       // sprite colours are raised to 1 / gamma
    bool bloom = true;         // the bright parts of the light map are blurred and added back
    int blurPasses = 2;        // blurs each way; the light pass keeps it within [0, 16]
    float bloomCutoff = 1.2f;  // the luminance above which a texel of the light map blooms
    float downsampling = 4.0f; // the blur targets are the light map over this (below 1 counts as 1)
    float exposure = 1.0f;
    float gamma = 1.3f;
};

} // namespace Vesk
