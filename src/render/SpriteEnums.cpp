/*
 * Converts draw layers, mesh types and shader types between their text and their enum values. Each
 * enum has one constant table of name and value pairs, which serves both directions, so a new
 * entry there is enough for text and value to agree. Two templates search the tables, and the
 * public functions only supply the table, the word used in the trace and the default. A failed
 * search traces and answers that default.
 */
#include "render/SpriteEnums.hpp"

#include <array>
#include <utility>

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

// The match is exact and case-sensitive: "hud" finds no layer, is traced and still gives HUD
// through the fallback. fallbackName only feeds the message, so it has to be kept in step with
// fallback by hand.
template <class E, std::size_t N>
E FromText(const std::array<std::pair<const char*, E>, N>& table, const std::string& text, const char* kind,
           const char* fallbackName, E fallback)
{
    for (const auto& [name, value] : table)
    {
        if (text == name)
            return value;
    }
    Trace(std::string("No corresponding ") + kind + " found for: \"" + text + "\". Check spelling. Returning " +
              fallbackName + " as default.",
          1);
    return fallback;
}

// The reverse search. Here fallbackName is also the text returned, so it should be a name that the
// table can read back.
template <class E, std::size_t N>
std::string ToText(const std::array<std::pair<const char*, E>, N>& table, E value, const char* kind,
                   const char* fallbackName)
{
    for (const auto& [name, entry] : table)
    {
        if (entry == value)
            return name;
    }
    Trace(std::string("No corresponding string found given ") + kind + " Enum. Returning " + fallbackName +
              " as default.",
          1);
    return fallbackName;
}

constexpr std::array<std::pair<const char*, DrawLayer>, 4> Layers{{{"Background", DrawLayer::Background},
                                                                   {"Midground", DrawLayer::Midground},
                                                                   {"Foreground", DrawLayer::Foreground},
                                                                   {"HUD", DrawLayer::HUD}}};
// None has no entry, so MeshTypeString(None) traces and answers "Square"; None does not survive a
// trip through text.
constexpr std::array<std::pair<const char*, SpriteMeshType>, 5> Meshes{{{"Point", SpriteMeshType::Point},
                                                                        {"Line", SpriteMeshType::Line},
                                                                        {"Triangle", SpriteMeshType::Triangle},
                                                                        {"Square", SpriteMeshType::Square},
                                                                        {"Circle", SpriteMeshType::Circle}}};
constexpr std::array<std::pair<const char*, SpriteShaderType>, 4> Shaders{
    {{"Color", SpriteShaderType::Color},
     {"Texture", SpriteShaderType::Texture},
     {"ParticleColor", SpriteShaderType::ParticleColor},
     {"ParticleTexture", SpriteShaderType::ParticleTexture}}};

} // namespace

// These functions are template arguments of the Conversion aliases in the header, so a changed
// signature must still fit there.
DrawLayer LayerEnum(std::string text) { return FromText(Layers, text, "Layer", "HUD", DrawLayer::HUD); }
std::string LayerString(DrawLayer value) { return ToText(Layers, value, "Layer", "HUD"); }
// The mesh lookup's trace says "Layer": the message is kept as the tools that read traces know it.
SpriteMeshType MeshTypeEnum(std::string text) { return FromText(Meshes, text, "Layer", "Square", SpriteMeshType::Square); }
std::string MeshTypeString(SpriteMeshType value) { return ToText(Meshes, value, "Mesh", "Square"); }
SpriteShaderType ShaderTypeEnum(std::string text)
{
    return FromText(Shaders, text, "Shader", "Color", SpriteShaderType::Color);
}
std::string ShaderTypeString(SpriteShaderType value) { return ToText(Shaders, value, "Shader", "Color"); }

} // namespace Vesk
