#pragma once

#include <string>
#include <vector>

namespace Vesk
{

// The file a debug tool's window has chosen from its list: its index in the list and its name (-1 and
// empty: none).
struct ChosenFile
{
    int index = -1;
    std::string name;
};

// Separator, "Files:", separator, then one selectable per name, highlighted while it is the chosen one; a
// click chooses it. Needs a Dear ImGui window.
void DrawToolFileList(const std::vector<std::string>& names, ChosenFile& chosen);

} // namespace Vesk
