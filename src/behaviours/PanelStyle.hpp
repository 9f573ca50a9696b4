// What the behaviours' inspector panels share: their two text colours and the collapsing header that opens
// each of them. Included only by the *Panel.cpp files, which are the ones built with Dear ImGui.
#pragma once

#include <string>

#include <imgui.h>

namespace Vesk::PanelStyle
{

inline const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);     // titles
inline const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f); // field labels

// The panel's collapsing header "<index>. <name>"; answers whether it is open.
inline bool Header(unsigned index, const std::string& name)
{
    return ImGui::CollapsingHeader((std::to_string(index) + ". " + name).c_str());
}

} // namespace Vesk::PanelStyle
