#include "render/Sprite.hpp"

#include <algorithm>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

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

const PropertyTable<SpriteKey>& Sprite::Table()
{
    static const PropertyTable<SpriteKey> table{
        Field(SpriteKey::LayerType, "LayerType", DrawLayerConversion(DrawLayer::Midground)),
        Field(SpriteKey::LayerPrecedence, "LayerPrecedence", 0),
        Field(SpriteKey::Parallax, "Parallax", 0.0f),
        Field(SpriteKey::ObjectLight, "ObjectLight", 0.0f),
        Field(SpriteKey::Shader, "Shader", ShaderTypeConversion(SpriteShaderType::Color)),
        FieldPair(SpriteKey::Flip, "Flip", "X", false, "Y", false),
        FieldArray<float, 4>(SpriteKey::Color, "Color", {"R", "G", "B", "A"}, {1.0f, 1.0f, 1.0f, 1.0f}),
    };
    return table;
}

Sprite::Sprite(GameObject* owner) : Sprite(Family(), owner) {}

Sprite::Sprite(const Hash_String& family, GameObject* owner) : PropertyLevel(family) { SetOwner(owner); }

Sprite::Sprite(const Sprite& other) : PropertyLevel(other) {}

Sprite::Sprite(const Sprite& prototype, const nlohmann::json& object) : PropertyLevel(prototype, object) {}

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
