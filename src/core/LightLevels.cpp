/*
 * Moves light levels between a level document and the shared lighting settings, with the property
 * set as the stop in between. Reading goes from document to properties to settings, writing the
 * opposite way. Gamma is asymmetric: it is read and written, but reading never applies it to the
 * settings.
 */
#include "core/LightLevels.hpp"

#include "core/JsonReaders.hpp"
#include "core/LightingSettings.hpp"
#include "core/Property.hpp"

namespace Vesk
{
namespace
{

// The level document's member holding the levels.
const char* const LightLevelsSection = "LightLevels";

} // namespace

const PropertyTable<LightLevelsKey>& LightLevels::Table()
{
    // The quoted names are the document's keys, so "BloomCuttoff" must keep this spelling to match
    // existing levels.
    static const PropertyTable<LightLevelsKey> table{
        Field(LightLevelsKey::Gamma, "Gamma", 1.2f),
        Field(LightLevelsKey::Ambient, "Ambient", 0.3f),
        Field(LightLevelsKey::Exposure, "Exposure", 1.0f),
        Field(LightLevelsKey::Bloom, "Bloom", true),
        Field(LightLevelsKey::BlurPasses, "BlurPasses", 2),
        Field(LightLevelsKey::BloomCutoff, "BloomCuttoff", 1.1f),
        Field(LightLevelsKey::Downsampling, "Downsampling", 2.0f),
    };
    return table;
}

LightLevels::LightLevels() = default;

void ReadLightLevels(LightLevels& levels, const nlohmann::json& level)
{
    nlohmann::json section;
    if (GetSubsection(level, LightLevelsSection, section))
    {
        for (const auto& [key, property] : levels.properties.Properties())
            property->Deserialize(section);
    }
    // Outside the if, so a level without the section still applies what levels already holds. One
    // Change sets all six values under one lock.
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
    // A single snapshot, stored through the property references before SerializeAll reads them.
    const LightingSettings lighting = LightingSettings::Get();
    levels.Gamma() = lighting.gamma;
    levels.Ambient() = lighting.ambient;
    levels.Exposure() = lighting.exposure;
    levels.Bloom() = lighting.bloom;
    levels.BlurPasses() = lighting.blurPasses;
    levels.BloomCutoff() = lighting.bloomCutoff;
    levels.Downsampling() = lighting.downsampling;
    return NamedJson(Hash_String(LightLevelsSection), levels.properties.SerializeAll());
}

} // namespace Vesk
