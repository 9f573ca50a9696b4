// The inspector panel of Collider; the runtime part is in Collider.cpp.
#include <imgui.h>

#include "physics/Collider.hpp"

namespace Vesk
{

void Collider::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". " + GetTypeName().str();
    if (ImGui::CollapsingHeader(label.c_str()))
        ImGui::TextDisabled("%s", "Sorry, this Component has no Editor functionality yet!");
}

} // namespace Vesk
