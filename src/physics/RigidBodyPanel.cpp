// The inspector panel of RigidBody; the runtime part is in RigidBody.cpp.
#include <algorithm>
#include <cstdio>

#include <imgui.h>

#include "core/PanelColors.hpp"
#include "physics/RigidBody.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// "{ x, y }" with four significant digits.
std::string PairText(float x, float y)
{
    char text[64];
    std::snprintf(text, sizeof text, "{ %.4g, %.4g }", static_cast<double>(x), static_cast<double>(y));
    return text;
}

} // namespace

void RigidBody::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". Rigid Body";
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;

    // The misspelt first item is the text the editor has always shown.
    static const char* const items[] = {"Dyanamic", "Kinematic", "Static"};
    const int current = static_cast<int>(type->value);
    // A None body (beyond the three items) shows its own text.
    const char* preview = current >= 0 && current < 3 ? items[current] : "None";
    ImGui::TextColored(LightBlue, "Type: ");
    ImGui::SameLine();
    if (ImGui::BeginCombo("##Type", preview))
    {
        for (int item = 0; item < 3; ++item)
        {
            if (ImGui::Selectable(items[item], item == current))
            {
                Freeze();
                SetResolution(static_cast<CollisionResolution>(item));
            }
        }
        ImGui::EndCombo();
    }

    ImGui::TextColored(LightBlue, "Velocity: ");
    ImGui::SameLine();
    ImGui::TextUnformatted(PairText(*velocityX, *velocityY).c_str());
    ImGui::TextColored(LightBlue, "Acceleration: ");
    ImGui::SameLine();
    ImGui::TextUnformatted(PairText(*accelerationX, *accelerationY).c_str());

    float rotation = *angularSpeed;
    ImGui::TextColored(LightBlue, "Rotation: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##RotateVel", &rotation, 0.1f, 10.0f, "%.2f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
        *angularSpeed = rotation;

    float dragValue = *drag;
    ImGui::TextColored(LightBlue, "Drag: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Drag", &dragValue, 0.1f, 0.1f, "%.3f", ImGuiInputTextFlags_EnterReturnsTrue))
        *drag = std::clamp(dragValue, 0.0f, 1.0f);

    if (ImGui::Button("Freeze", ImVec2(75.0f, 25.0f)))
        Freeze();
    ImGui::Separator();
}

} // namespace Vesk
