// The inspector panel of WindBehavior; the runtime part is in WindBehavior.cpp.
#include "behaviours/PanelStyle.hpp"
#include "behaviours/WindBehavior.hpp"

namespace Vesk
{

void WindBehavior::EditorWindow(unsigned index)
{
    if (!PanelStyle::Header(index, GetName().str()))
        return;
    ImGui::TextColored(PanelStyle::Yellow, "%s", "Wind Behavior: ");
    ImGui::InputFloat("##Wind CoolDown Time: ", waitTimer, 1.0f, 5.0f);
    DrawApplyButtons();
}

} // namespace Vesk
