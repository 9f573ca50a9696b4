// The inspector panels of causes and effects; the runtime part is in TriggerPart.cpp.
#include <imgui.h>

#include "core/Cause.hpp"
#include "core/TriggerPart.hpp"
#include "core/Utilities.hpp"

namespace Vesk
{

bool TriggerPart::DrawImGui()
{
    ImGui::TextUnformatted((name.str() + ": " + typeName.str()).c_str());
    // The result is handed on so that DrawOwnPanel can tell whether the shared properties
    // succeeded.
    const bool drawn = properties.DrawAll();
    if (!drawn)
        Trace("Error in IMGUI Field of Base " + name.str() + " of " + typeName.str(), 2);
    return drawn;
}

bool TriggerPart::DrawOwnPanel(bool baseDrawn, PropertyVariables& own)
{
    // The failure of the base was traced where it happened, so this leaves without a second trace.
    if (!baseDrawn)
        return false;
    if (!own.DrawAll())
    {
        Trace("Error in IMGUI Field of " + typeName.str(), 2);
        return false;
    }
    return true;
}

void Cause::EditorWindow(unsigned index)
{
    // The index is part of the label, which ImGui uses as identity, so two causes of one type can
    // open separately.
    const std::string label = PadText(2, std::to_string(index), false) + ". " + typeName.str();
    if (ImGui::CollapsingHeader(label.c_str()))
        ImGui::TextDisabled("%s", "Sorry, this Component has no Editor functionality yet!");
}

} // namespace Vesk
