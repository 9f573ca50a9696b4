#pragma once

#include <imgui.h>

// The colours of the labels in the inspector panels (included by the <Class>Panel.cpp sources only).
namespace Vesk::PanelColors
{

inline const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
inline const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);
inline const ImVec4 Teal(0.0f, 1.0f, 0.8f, 1.0f);

} // namespace Vesk::PanelColors
