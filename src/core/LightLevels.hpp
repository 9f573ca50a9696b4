#pragma once

#include "core/NamedJson.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

enum class LightLevelsKey
{
    Gamma,
    Ambient,
    Exposure,
    Bloom,
    BlurPasses,
    BloomCutoff,
    Downsampling
};

// A scene buffer's "LightLevels" section: Gamma, Ambient, Exposure, Bloom, BlurPasses, BloomCuttoff and
// Downsampling.
class LightLevels
{
public:
    LightLevels();
    LightLevels(const LightLevels&) = delete;
    LightLevels& operator=(const LightLevels&) = delete;

    // "Gamma" 1.2, "Ambient" 0.3, "Exposure" 1, "Bloom" true, "BlurPasses" 2, "BloomCuttoff" 1.1,
    // "Downsampling" 2.
    static const PropertyTable<LightLevelsKey>& Table();

    float& Gamma() const { return *gamma; }
    float& Ambient() const { return *ambient; }
    float& Exposure() const { return *exposure; }
    bool& Bloom() const { return *bloom; }
    int& BlurPasses() const { return *blurPasses; }
    float& BloomCutoff() const { return *bloomCutoff; }
    float& Downsampling() const { return *downsampling; }

    PropertySet<LightLevelsKey> properties{Table()};

private:
    Bound<float> gamma = properties.Bind<float>(LightLevelsKey::Gamma);
    Bound<float> ambient = properties.Bind<float>(LightLevelsKey::Ambient);
    Bound<float> exposure = properties.Bind<float>(LightLevelsKey::Exposure);
    Bound<bool> bloom = properties.Bind<bool>(LightLevelsKey::Bloom);
    Bound<int> blurPasses = properties.Bind<int>(LightLevelsKey::BlurPasses);
    Bound<float> bloomCutoff = properties.Bind<float>(LightLevelsKey::BloomCutoff);
    Bound<float> downsampling = properties.Bind<float>(LightLevelsKey::Downsampling);
};

// Reads the level document's "LightLevels" (present members only), then applies every value but Gamma to
// the lighting settings, with or without the section.
void ReadLightLevels(LightLevels& levels, const nlohmann::json& level);
// "LightLevels": first takes the values in effect from the lighting settings, then writes all seven.
NamedJson WriteLightLevels(LightLevels& levels);

} // namespace Vesk
