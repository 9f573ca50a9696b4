// Rows of float properties for the behaviours' inspector panels, over the shared panel style. Panel code
// only: include it from <Class>Panel.cpp files, never from runtime sources (it needs Dear ImGui).
#pragma once

#include <array>
#include <cstddef>

#include <imgui.h>

#include "behaviours/PanelStyle.hpp"
#include "core/Hash_String.hpp"

namespace Vesk::Panel
{

// One row: a label and a float input of a working copy, written into the property when the input reports
// a change (Enter or a step button). The input stands on the label's line unless ownLine is set.
struct FloatRow
{
    const char* label;
    const char* id;
    float* property;
    bool ownLine = false;
};

// The collapsing header "<index>. <type name>"; when it is open, the title line in yellow. Answers
// whether it is open.
inline bool OpenHeader(unsigned index, const Hash_String& typeName, const char* title)
{
    if (!PanelStyle::Header(index, typeName.str()))
        return false;
    ImGui::TextColored(PanelStyle::Yellow, "%s", title);
    return true;
}

// The rows of the panel of an instance of Owner, with inputs of the given steps in the "%.2f" format. The
// working copies are one set for the class, reloaded from the properties whenever the panel is drawn for
// another instance than the last time.
template <class Owner, std::size_t N>
void DrawFloatRows(const Owner* instance, const FloatRow (&rows)[N], float step, float fastStep)
{
    struct Copies
    {
        const Owner* shown = nullptr;
        std::array<float, N> values{};
    };
    static auto* copies = new Copies;
    if (copies->shown != instance)
    {
        copies->shown = instance;
        for (std::size_t i = 0; i < N; ++i)
            copies->values[i] = *rows[i].property;
    }
    for (std::size_t i = 0; i < N; ++i)
    {
        ImGui::TextColored(PanelStyle::LightBlue, "%s", rows[i].label);
        if (!rows[i].ownLine)
            ImGui::SameLine();
        if (ImGui::InputFloat(rows[i].id, &copies->values[i], step, fastStep, "%.2f",
                              ImGuiInputTextFlags_EnterReturnsTrue))
            *rows[i].property = copies->values[i];
    }
}

} // namespace Vesk::Panel
