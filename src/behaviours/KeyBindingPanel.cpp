/*
 * Draws the key list as a combo box and stores the chosen code.
 */
#include <imgui.h>

#include "behaviours/KeyBinding.hpp"

namespace Vesk
{

bool KeyBinding::DrawCombo()
{
    bool chosen = false;
    if (ImGui::BeginCombo(label, KeyCodeName(code).c_str()))
    {
        for (int entry = 32; entry <= 122; ++entry)
        {
            // Arrow codes 16 to 19 lie outside this range, so they appear in the preview but mark
            // no entry.
            const bool selected = entry == code;
            const std::string name = KeyCodeName(entry);
            if (ImGui::Selectable(name.c_str(), selected))
            {
                code = entry;
                chosen = true;
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    return chosen;
}

} // namespace Vesk
