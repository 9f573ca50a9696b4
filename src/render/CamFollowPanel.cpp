// The inspector panel of CamFollow; the runtime part is in CamFollow.cpp.
#include <imgui.h>

#include "core/PanelColors.hpp"
#include "render/CamFollow.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

} // namespace

void CamFollow::EditorWindow(unsigned index)
{
    // The buffers keep what was typed between frames; the first panel drawn fills them.
    static float sizeBuffer = *size;
    static float weightBuffer = *weight;
    const std::string label = std::to_string(index) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;
    ImGui::TextColored(Yellow, "Size: ");
    if (ImGui::InputFloat("##CamSize", &sizeBuffer, 10.0f, 100.0f, "%.1f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
    {
        sizeBuffer = sizeBuffer < 0.0f ? 0.0f : sizeBuffer;
        *size = sizeBuffer;
    }
    ImGui::TextColored(Yellow, "Weight: ");
    if (ImGui::InputFloat("##CamWeight", &weightBuffer, 0.1f, 1.0f, "%.2f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
    {
        weightBuffer = weightBuffer < 0.0f ? 0.0f : weightBuffer;
        *weight = weightBuffer;
    }
}

} // namespace Vesk
