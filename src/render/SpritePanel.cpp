// The inspector panel of Sprite; the runtime part is in Sprite.cpp.
#include <algorithm>

#include <imgui.h>

#include "core/PanelColors.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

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

// One function-local set, created on the first call. Nothing in it may be relied on from one
// sprite to the next, since DrawSpriteEditor overwrites every field first.
SpriteFields& Fields()
{
    static SpriteFields fields;
    return fields;
}

} // namespace

// Copies the sprite's values into the shared buffers, lets the widgets edit the buffers, and
// writes a field back only when its widget reports a change. Reloading on every call does not
// disturb typing, because ImGui keeps the text of the active input itself.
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

    // A closed node returns false and must not be popped, hence the return before TreePop.
    if (!ImGui::TreeNode("Sprite"))
        return;

    // The order must follow the DrawLayer values, because the index is cast straight to the enum:
    // 2 is "Foreground" in both.
    static const char* const layerNames[] = {"Background", "Midground", "Foreground", "HUD"};
    ImGui::TextColored(Yellow, "Draw Layer: ");
    if (ImGui::BeginCombo("##DrawLayer0", sprite.layer->text.c_str(), ImGuiComboFlags_HeightSmall))
    {
        for (int i = 0; i < 4; ++i)
        {
            if (ImGui::Selectable(layerNames[i], fields.layer == i))
            {
                // Value and text are stored separately and both must change: the combo's preview
                // reads the text, while the emitter drawing compares the value.
                sprite.layer->value = static_cast<DrawLayer>(i);
                sprite.layer->text = LayerString(static_cast<DrawLayer>(i));
            }
        }
        ImGui::EndCombo();
    }

    ImGui::TextColored(Yellow, "Layer Precedence: ");
    // With EnterReturnsTrue a half-typed number is not written to the sprite; it arrives on Enter
    // or through the step buttons.
    if (ImGui::InputInt("##Precedence", &fields.precedence, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue))
        *sprite.precedence = fields.precedence;

    const ImGuiInputTextFlags floatFlags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(Yellow, "Parallax: ");
    if (ImGui::InputFloat("##Parallax", &fields.parallax, 1.0f, 10.0f, "%.2f", floatFlags))
        sprite.CommitParallax(fields.parallax);

    ImGui::TextColored(Yellow, "Lighting Factor: ");
    if (ImGui::InputFloat("##LightingFactor", &fields.light, 0.01f, 0.1f, "%.2f", floatFlags))
        sprite.CommitLightFactor(fields.light);

    ImGui::TextColored(Yellow, "Color: ");
    // No Enter flag here, so the colour follows the edit as it is made.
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

} // namespace Vesk
