#include "render/Sprite.hpp"

#include <algorithm>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

PropertyVariables MakeSpriteProperties()
{
    auto name = [](int key) { return Sprite::PropertyNames(key); };
    const Property<DrawLayerConversion> layer(name(0), DrawLayerConversion(DrawLayer::Midground));
    const Property<int> precedence(name(1), 0);
    const Property<float> parallax(name(2), 0.0f);
    const Property<float> light(name(3), 0.0f);
    const Property<ShaderTypeConversion> shader(name(4), ShaderTypeConversion(SpriteShaderType::Color));
    const PropertyPair<bool, bool> flip(false, name(6), false, name(7), name(5));
    const PropertyArray<float, 4> color(name(8), {name(9), name(10), name(11), name(12)}, {1.0f, 1.0f, 1.0f, 1.0f});
    return PropertyVariables{{0, &layer}, {1, &precedence}, {2, &parallax}, {3, &light},
                             {4, &shader}, {5, &flip},      {6, &color}};
}

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);

// The shared block's edit buffers, one set for every sprite shown (reloaded from the sprite each time).
struct SpriteFields
{
    int layer = 0;
    int precedence = 0;
    float parallax = 0.0f;
    float light = 0.0f;
    bool flipX = false;
    bool flipY = false;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

SpriteFields& Fields()
{
    static SpriteFields fields;
    return fields;
}

} // namespace

const Hash_String& Sprite::Family()
{
    static const Hash_String family("Sprite");
    return family;
}

const std::string* Sprite::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "LayerType"}, {1, "LayerPrecedence"}, {2, "Parallax"}, {3, "ObjectLight"},
                                         {4, "Shader"},    {5, "Flip"},            {6, "X"},        {7, "Y"},
                                         {8, "Color"},     {9, "R"},               {10, "G"},       {11, "B"},
                                         {12, "A"}};
    return table.Get(key);
}

void Sprite::BindValues()
{
    layer = &spriteProperties.Get<Property<DrawLayerConversion>>(0)->value;
    precedence = &spriteProperties.Get<Property<int>>(1)->value;
    parallax = &spriteProperties.Get<Property<float>>(2)->value;
    objectLight = &spriteProperties.Get<Property<float>>(3)->value;
    shader = &spriteProperties.Get<Property<ShaderTypeConversion>>(4)->value;
    auto* flip = spriteProperties.Get<PropertyPair<bool, bool>>(5);
    flipX = &flip->first;
    flipY = &flip->second;
    colorProperty = &spriteProperties.Get<PropertyArray<float, 4>>(6)->values;
    color = *colorProperty;
    dirty = false;
}

Sprite::Sprite(GameObject* owner) : Sprite(Family(), owner) {}

Sprite::Sprite(const Hash_String& family, GameObject* owner)
    : Component(family), spriteProperties(MakeSpriteProperties())
{
    BindValues();
    SetOwner(owner);
}

Sprite::Sprite(const Sprite& other) : Component(other), spriteProperties(other.spriteProperties) { BindValues(); }

Sprite::Sprite(const Sprite& prototype, const nlohmann::json& object)
    : Component(prototype, object), spriteProperties(prototype.spriteProperties, object)
{
    BindValues();
}

nlohmann::json Sprite::SerializeDiff(const Component& other) const
{
    const auto* sprite = dynamic_cast<const Sprite*>(&other);
    return sprite ? spriteProperties.SerializeDiff(sprite->spriteProperties) : spriteProperties.SerializeAll();
}

bool Sprite::DrawImGui()
{
    const bool base = Component::DrawImGui();
    return spriteProperties.DrawAll() && base;
}

NamedJson Sprite::SerializeRelative(const Component& archetype) const
{
    return NamedJson(name, MergeJson(Sprite::SerializeDiff(archetype), Component::SerializeRelative(archetype).value));
}

NamedJson Sprite::Serialize() const
{
    return NamedJson(name, MergeJson(spriteProperties.SerializeAll(), Component::Serialize().value));
}

NamedJson Sprite::SerializeSprite(const PropertyVariables& own) const
{
    return NamedJson(GetTypeName(), MergeJson(own.SerializeAll(), Sprite::Serialize().value));
}

NamedJson Sprite::SerializeSpriteRelative(const Component& archetype, const nlohmann::json& ownDiff) const
{
    return NamedJson(GetTypeName(), MergeJson(ownDiff, Sprite::SerializeRelative(archetype).value));
}

void Sprite::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    transform = dynamic_cast<Transform*>(newOwner->FindComponent(Transform::Family()));
    if (!transform)
        Trace("Parent of Sprite Component has no Transform.", 1);
}

void Sprite::Draw()
{
    if (!owner || color[3] == 0.0f)
        return;
    if (!transform)
        SetOwner(owner);
    (new ComponentHandleMessageDataSprite(this))->Post();
}

void Sprite::CommitParallax(float value) { *parallax = value < -1.0f ? 1.0f : value; }

void Sprite::CommitLightFactor(float value) { *objectLight = std::clamp(value, 0.0f, 1.0f); }

void Sprite::DrawSpriteEditor(Sprite& sprite)
{
    SpriteFields& fields = Fields();
    fields.layer = static_cast<int>(sprite.layer->value);
    fields.precedence = *sprite.precedence;
    fields.parallax = *sprite.parallax;
    fields.light = *sprite.objectLight;
    fields.flipX = sprite.GetFlipX();
    fields.flipY = sprite.GetFlipY();
    // The colour field shows the sprite's own colour, like every other field of the block.
    std::copy(sprite.color.begin(), sprite.color.end(), fields.color);

    if (!ImGui::TreeNode("Sprite"))
        return;

    static const char* const layerNames[] = {"Background", "Midground", "Foreground", "HUD"};
    ImGui::TextColored(Yellow, "Draw Layer: ");
    if (ImGui::BeginCombo("##DrawLayer0", sprite.layer->text.c_str(), ImGuiComboFlags_HeightSmall))
    {
        for (int i = 0; i < 4; ++i)
        {
            if (ImGui::Selectable(layerNames[i], fields.layer == i))
            {
                sprite.layer->value = static_cast<DrawLayer>(i);
                sprite.layer->text = LayerString(static_cast<DrawLayer>(i));
            }
        }
        ImGui::EndCombo();
    }

    ImGui::TextColored(Yellow, "Layer Precedence: ");
    if (ImGui::InputInt("##Precedence", &fields.precedence, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue))
        *sprite.precedence = fields.precedence;

    const ImGuiInputTextFlags floatFlags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(Yellow, "Parallax: ");
    if (ImGui::InputFloat("##Parallax", &fields.parallax, 1.0f, 10.0f, "%.2f", floatFlags))
        sprite.CommitParallax(fields.parallax);

    ImGui::TextColored(Yellow, "Lighting Factor: ");
    if (ImGui::InputFloat("##LightingFactor", &fields.light, 0.01f, 0.1f, "%.2f", floatFlags))
        sprite.CommitLightFactor(fields.light);

    ImGui::TextColored(Yellow, "Color: ");
    if (ImGui::InputFloat4("##Tint", fields.color, "%.3f"))
        sprite.SetColor({fields.color[0], fields.color[1], fields.color[2], fields.color[3]});

    ImGui::TextColored(Yellow, "Flip Image: ");
    ImGui::TextColored(LightBlue, "X: ");
    ImGui::SameLine();
    if (ImGui::Checkbox("##FlipX", &fields.flipX))
        sprite.SetFlipX(fields.flipX);
    ImGui::SameLine();
    ImGui::TextColored(LightBlue, "Y: ");
    ImGui::SameLine();
    if (ImGui::Checkbox("##FlipY", &fields.flipY))
        sprite.SetFlipY(fields.flipY);
    ImGui::TreePop();
}

void Sprite::SetColor(const std::array<float, 4>& rgba)
{
    for (std::size_t i = 0; i < 4; ++i)
        color[i] = rgba[i] < 0.0f ? 0.0f : std::min(rgba[i], 1.0f);
    *colorProperty = color;
}

} // namespace Vesk
