/*
 * Draws the names as immediate-mode rows and keeps the choice solely in the caller's ChosenFile;
 * index -1 matches no row, so none is highlighted.
 */
#include "editor/ToolFileList.hpp"

#include <imgui.h>

namespace Vesk
{

void DrawToolFileList(const std::vector<std::string>& names, ChosenFile& chosen)
{
    ImGui::Separator();
    ImGui::Text("Files:");
    ImGui::Separator();
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const int index = static_cast<int>(i);
        if (ImGui::Selectable(names[i].c_str(), index == chosen.index))
        {
            chosen.index = index;
            chosen.name = names[i];
        }
    }
}

} // namespace Vesk
