// The inspector panel of WebBehavior; the runtime part is in WebBehavior.cpp.
#include "behaviours/PanelStyle.hpp"
#include "behaviours/WebBehavior.hpp"

namespace Vesk
{

void WebBehavior::EditorWindow(unsigned index)
{
    if (PanelStyle::Header(index, GetTypeName().str()))
    {
        ImGui::TextColored(PanelStyle::Yellow, "%s", "Web Behavior: ");
        ImGui::TextColored(PanelStyle::LightBlue, "%s", "Burn Chase: ");
        ImGui::SameLine();
        ImGui::InputFloat("##Burn Distance: ", burnDistance, 1.0f, 5.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue);
    }
    DrawApplyButtons();
}

} // namespace Vesk
