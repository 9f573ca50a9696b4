#include "core/LightLevels.hpp"

#include "core/JsonReaders.hpp"
#include "core/LightingSettings.hpp"
#include "core/Property.hpp"

namespace Vesk
{
namespace
{

PropertyVariables MakeLightProperties()
{
    auto name = [](int key) { return LightLevels::PropertyNames(key); };
    const Property<float> gamma(name(1), 1.2f);
    const Property<float> ambient(name(2), 0.3f);
    const Property<float> exposure(name(3), 1.0f);
    const Property<bool> bloom(name(4), true);
    const Property<int> blurPasses(name(5), 2);
    const Property<float> cutoff(name(6), 1.1f);
    const Property<float> downsampling(name(7), 2.0f);
    return PropertyVariables{{0, &gamma}, {1, &ambient},    {2, &exposure},    {3, &bloom},
                             {4, &blurPasses}, {5, &cutoff}, {6, &downsampling}};
}

} // namespace

const std::string* LightLevels::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "LightLevels"}, {1, "Gamma"},      {2, "Ambient"},      {3, "Exposure"},
                                         {4, "Bloom"},       {5, "BlurPasses"}, {6, "BloomCuttoff"}, {7, "Downsampling"}};
    return table.Get(key);
}

LightLevels::LightLevels() : properties(MakeLightProperties()) {}

float& LightLevels::Float(int key) const { return properties.Get<Property<float>>(key)->value; }
bool& LightLevels::Bloom() const { return properties.Get<Property<bool>>(3)->value; }
int& LightLevels::BlurPasses() const { return properties.Get<Property<int>>(4)->value; }

void ReadLightLevels(LightLevels& levels, const nlohmann::json& level)
{
    nlohmann::json section;
    if (GetSubsection(level, *LightLevels::PropertyNames(0), section))
    {
        for (const auto& [key, property] : levels.properties.Properties())
            property->Deserialize(section);
    }
    LightingSettings::Change([&](LightingSettings& lighting) {
        lighting.ambient = levels.Ambient();
        lighting.exposure = levels.Exposure();
        lighting.bloom = levels.Bloom();
        lighting.blurPasses = levels.BlurPasses();
        lighting.bloomCutoff = levels.BloomCutoff();
        lighting.downsampling = levels.Downsampling();
    });
}

NamedJson WriteLightLevels(LightLevels& levels)
{
    const LightingSettings lighting = LightingSettings::Get();
    levels.Gamma() = lighting.gamma;
    levels.Ambient() = lighting.ambient;
    levels.Exposure() = lighting.exposure;
    levels.Bloom() = lighting.bloom;
    levels.BlurPasses() = lighting.blurPasses;
    levels.BloomCutoff() = lighting.bloomCutoff;
    levels.Downsampling() = lighting.downsampling;
    return NamedJson(Hash_String(*LightLevels::PropertyNames(0)), levels.properties.SerializeAll());
}

} // namespace Vesk
