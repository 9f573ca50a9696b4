#pragma once

#include "core/NamedJson.hpp"
#include "core/PropertyVariables.hpp"

namespace Vesk
{

// A scene buffer's "LightLevels" section: Gamma, Ambient, Exposure, Bloom, BlurPasses, BloomCuttoff and
// Downsampling.
class LightLevels
{
public:
    LightLevels();
    LightLevels(const LightLevels&) = delete;
    LightLevels& operator=(const LightLevels&) = delete;

    // 0 "LightLevels", 1 "Gamma", 2 "Ambient", 3 "Exposure", 4 "Bloom", 5 "BlurPasses", 6 "BloomCuttoff",
    // 7 "Downsampling".
    static const std::string* PropertyNames(int key);

    float& Gamma() const { return Float(0); }
    float& Ambient() const { return Float(1); }
    float& Exposure() const { return Float(2); }
    bool& Bloom() const;
    int& BlurPasses() const;
    float& BloomCutoff() const { return Float(5); }
    float& Downsampling() const { return Float(6); }

    PropertyVariables properties;

private:
    float& Float(int key) const;
};

// Reads the level document's "LightLevels" (present members only), then applies every value but Gamma to
// the lighting settings, with or without the section.
void ReadLightLevels(LightLevels& levels, const nlohmann::json& level);
// "LightLevels": first takes the values in effect from the lighting settings, then writes all seven.
NamedJson WriteLightLevels(LightLevels& levels);

} // namespace Vesk
