#include "core/PropertyParent.hpp"

#include <imgui.h>

namespace Vesk
{

bool PropertyParent::DrawLabel(const std::string& label, std::int8_t)
{
    // Unformatted: a label is never a format string.
    ImGui::TextUnformatted(label.c_str());
    ImGui::SameLine();
    return false;
}

void PropertyParent::DrawHeading(const std::string& heading) { ImGui::TextUnformatted(heading.c_str()); }

} // namespace Vesk
