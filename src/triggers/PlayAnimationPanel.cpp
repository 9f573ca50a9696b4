// The inspector panel of PlayAnimation; the runtime part is in PlayAnimation.cpp.
#include <cstring>

#include <imgui.h>

#include "triggers/PlayAnimation.hpp"

namespace Vesk
{
namespace
{

// The panel's text buffer, shared by every PlayAnimation drawn; refilled when another one is drawn.
struct PanelState
{
    const PlayAnimation* drawn = nullptr;
    char name[256] = "";
};

PanelState& Panel()
{
    static PanelState state;
    return state;
}

} // namespace

void PlayAnimation::EditorWindow(unsigned)
{
    if (!ImGui::CollapsingHeader(typeName.c_str()))
        return;
    PanelState& panel = Panel();
    if (panel.drawn != this)
    {
        panel.drawn = this;
        std::strncpy(panel.name, animation->c_str(), sizeof panel.name - 1);
        panel.name[sizeof panel.name - 1] = '\0';
    }
    ImGui::Checkbox("Loop: ", loop);
    ImGui::InputFloat("Speed: ", speed, 0.0f, 0.0f, "%.3f");
    ImGui::NewLine();
    ImGui::TextColored(ImVec4(1.0f, 1.0f, 1.0f, 1.0f), "Random Delay: ");
    ImGui::InputFloat("Min: ", delayMin, 0.0f, 0.0f, "%.3f");
    ImGui::InputFloat("Max: ", delayMax, 0.0f, 0.0f, "%.3f");
    if (ImGui::InputText("Animation: ", panel.name, 255, ImGuiInputTextFlags_EnterReturnsTrue))
        *animation = Hash_String(panel.name);
}

} // namespace Vesk
