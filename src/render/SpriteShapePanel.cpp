// The inspector panel of SpriteShape; the runtime part is in SpriteShape.cpp.
#include <string>

#include <imgui.h>

#include "render/SpriteShape.hpp"

namespace Vesk
{

void SpriteShape::EditorWindow(unsigned index)
{
    ImGui::CollapsingHeader((std::to_string(index) + ". Shape Sprite").c_str());
    DrawSpriteEditor(*this);
    ImGui::TextUnformatted("");
    ImGui::Separator();
}

} // namespace Vesk
