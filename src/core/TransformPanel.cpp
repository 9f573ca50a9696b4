// The inspector panel of Transform; the runtime part is in Transform.cpp.
#include <cstdio>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/PanelColors.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// The values the inspector shows, kept while the same transform stays shown.
struct ShownTransform
{
    // Only compared with the transform being drawn, never dereferenced.
    const Transform* shown = nullptr;
    int x = 0, y = 0;
    float width = 1.0f, height = 1.0f, degrees = 0.0f;
};

// One instance serves the panels of all transforms, so it holds the values of one transform at a
// time.
ShownTransform& Shown()
{
    static ShownTransform shown;
    return shown;
}

float DegreesToRadians(float degrees)
{
    // The arithmetic runs in double and is narrowed at the end: 180 gives 3.14159.
    return static_cast<float>(degrees * 2.0 * 3.14159 / 360.0);
}

} // namespace

void Transform::EditorWindow(unsigned index)
{
    ShownTransform& shown = Shown();
    if (shown.shown != this)
    {
        // The fields below start from the matrix translation, so a pending change has to be built
        // into it first.
        if (dirty)
            UpdateMatrix();
        shown.shown = this;
        // The cast drops the fraction toward zero: 12.7 shows as 12 and -3.5 as -3.
        shown.x = static_cast<int>(matrix[3][0]);
        shown.y = static_cast<int>(matrix[3][1]);
        shown.width = *width;
        shown.height = *height;
        shown.degrees = *rotation * 360.0f / 6.28318f;
    }
    // ImGui derives a header's identity from its label, so the leading index keeps headers with
    // equal names apart.
    const std::string label = std::to_string(index) + ". " + name.str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;

    ImGui::TextColored(Yellow, "Translation: ");
    ImGui::TextColored(LightBlue, "X: ");
    ImGui::SameLine();
    // Text after ## is not displayed but still identifies the field, which keeps this X apart from
    // the one under Scale.
    if (ImGui::InputInt("##X: ", &shown.x, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        *x = static_cast<float>(shown.x);
        // The property and the live position are written together: saving uses the first, the
        // matrix the second.
        position.x = *x;
        dirty = true;
    }
    ImGui::TextColored(LightBlue, "Y: ");
    ImGui::SameLine();
    if (ImGui::InputInt("##Y: ", &shown.y, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        *y = static_cast<float>(shown.y);
        position.y = *y;
        dirty = true;
    }

    ImGui::TextColored(Yellow, "Scale: ");
    const ImGuiInputTextFlags floatFlags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(LightBlue, "X: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Width", &shown.width, 1.0f, 10.0f, "%.2f", floatFlags))
    {
        *width = shown.width;
        // The radius is derived from both sizes and does not follow them by itself, so each size
        // edit recomputes it.
        ComputeBoundingRadius();
        dirty = true;
    }
    ImGui::TextColored(LightBlue, "Y: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Height", &shown.height, 1.0f, 10.0f, "%.2f", floatFlags))
    {
        *height = shown.height;
        ComputeBoundingRadius();
        dirty = true;
    }

    ImGui::TextColored(Yellow, "Rotation: ");
    if (ImGui::InputFloat("##InputRotation", &shown.degrees, 1.0f, 90.0f, "%.1f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
    {
        // Typed values may lie outside the slider's range; -90 becomes 270 before the slider below
        // shows the same variable.
        shown.degrees = WrapDegrees(shown.degrees);
        *rotation = DegreesToRadians(shown.degrees);
        dirty = true;
    }
    // The slider reports changes while it is dragged, so the object turns along with it.
    if (ImGui::SliderFloat("##Rotation", &shown.degrees, 0.0f, 359.9f, "%.1f"))
    {
        *rotation = DegreesToRadians(shown.degrees);
        dirty = true;
    }

    if (owner)
    {
        ImGui::TextColored(Yellow, "Parent: ");
        ImGui::SameLine();
        // The text is filled from the property at every draw and holds at most 199 characters plus
        // the terminator.
        char parentText[200];
        std::snprintf(parentText, sizeof parentText, "%s", parentName->c_str());
        if (ImGui::InputText("##Parent", parentText, sizeof parentText, ImGuiInputTextFlags_EnterReturnsTrue))
        {
            // When the lookup answers null, SetParent changes nothing and the old name is back at
            // the next draw; a found parent also resets the live position to (0, 0).
            if (owner->sceneBuffer)
                SetParent(owner->sceneBuffer->FindByName(Hash_String(parentText)));
        }
        ImGui::TextColored(Yellow, "Bone:   ");
        ImGui::SameLine();
        char boneText[200];
        std::snprintf(boneText, sizeof boneText, "%s", bone->c_str());
        if (ImGui::InputText("##Bone", boneText, sizeof boneText, ImGuiInputTextFlags_EnterReturnsTrue))
            *bone = Hash_String(boneText);
    }
    ImGui::Separator();
}

} // namespace Vesk
