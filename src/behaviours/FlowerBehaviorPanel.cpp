// The inspector panel of FlowerBehavior; the runtime part is in FlowerBehavior.cpp.
#include "behaviours/FlowerBehavior.hpp"
#include "behaviours/PanelStyle.hpp"

namespace Vesk
{

void FlowerBehavior::EditorWindow(unsigned index)
{
    if (!PanelStyle::Header(index, GetName().str()))
        return;
    ImGui::TextColored(PanelStyle::LightBlue, "%s", "Olvi Respawns facing Left: ");
    ImGui::SameLine();
    ImGui::Checkbox("##LeftFacing", leftFacing);
}

} // namespace Vesk
