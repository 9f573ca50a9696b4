// The inspector panel of RectangleCollider; the runtime part is in RectangleCollider.cpp.
#include <imgui.h>

#include "core/PanelColors.hpp"
#include "physics/RectangleCollider.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// The values the inspector edits, kept while the same rectangle stays shown.
struct ShownRectangle
{
    // Only compared with the current object, never dereferenced, and it does not keep the
    // rectangle alive.
    const RectangleCollider* shown = nullptr;
    float width = 0.0f, height = 0.0f;
    int layer = 0;
};

ShownRectangle& Shown()
{
    // One set of values serves every rectangle's panel and outlives the call, since the fields are
    // drawn anew each frame.
    static ShownRectangle shown;
    return shown;
}

} // namespace

void RectangleCollider::EditorWindow(unsigned index)
{
    ShownRectangle& shown = Shown();
    // Reloads only when a different rectangle is shown, so a width changed elsewhere in the
    // meantime does not appear in the field. It runs before the header test, so a collapsed panel
    // takes over the values too.
    if (shown.shown != this)
    {
        shown.shown = this;
        shown.width = *width;
        shown.height = *height;
        shown.layer = static_cast<int>(*layer);
    }
    const std::string label = std::to_string(index) + ". " + GetTypeName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;

    ImGui::TextColored(Yellow, "Scale: ");
    ImGui::TextColored(LightBlue, "Width: ");
    ImGui::SameLine();
    // The flag makes the call return true on Enter rather than on every edit, so half-typed
    // numbers do not reach the collider.
    if (ImGui::InputFloat("##Width", &shown.width, 1.0f, 10.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
        *width = shown.width;
    ImGui::TextColored(LightBlue, "Height: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Height", &shown.height, 1.0f, 10.0f, "%.2f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
        *height = shown.height;
    ImGui::TextColored(LightBlue, "Collision Layer: ");
    ImGui::SameLine();
    if (ImGui::InputInt("##ColLayer", &shown.layer, 1, 2, ImGuiInputTextFlags_EnterReturnsTrue))
        *layer = static_cast<unsigned>(shown.layer);
}

} // namespace Vesk
