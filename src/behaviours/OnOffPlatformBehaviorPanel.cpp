// The inspector panel of OnOffPlatformBehavior; the runtime part is in OnOffPlatformBehavior.cpp.
#include "behaviours/OnOffPlatformBehavior.hpp"
#include "behaviours/PanelStyle.hpp"

namespace Vesk
{

void OnOffPlatformBehavior::EditorWindow(unsigned index)
{
    if (!PanelStyle::Header(index, GetName().str()))
        return;
    ImGui::TextUnformatted("OnPlatform?");
    ImGui::SameLine();
    ImGui::Checkbox("##Enabled", on);
}

} // namespace Vesk
