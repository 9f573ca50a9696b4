#pragma once

#include "core/SharedRecord.hpp"

namespace Vesk
{

// The one record of the light pass and of the sprite programs' colour correction; a level's
// "LightLevels" replaces all but the two switches and Gamma, the brightness option changes Gamma.
struct LightingSettings : SharedRecord<LightingSettings>
{
    float ambient = 0.3f;
    bool exposureOn = true;
    bool gammaOn = true;
    bool bloom = true;
    int blurPasses = 2;
    float bloomCutoff = 1.2f;
    float downsampling = 4.0f;
    float exposure = 1.0f;
    float gamma = 1.3f;
};

} // namespace Vesk
