// The inspector panel of Component; the runtime part is in Component.cpp.
#include <imgui.h>

#include "core/Component.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{

bool Component::DrawImGui()
{
    // A false result travels up through DrawOwnPanel in the derived levels, so one failed property
    // makes the whole panel report failure.
    ImGui::TextUnformatted(name.c_str());
    const bool drawn = baseProperties.DrawAll();
    if (!drawn)
        Trace("Error in IMGUI Field of Base Component of " + name.str(), 2);
    return drawn;
}

bool Component::DrawOwnPanel(bool baseDrawn, PropertyVariables& own)
{
    // Drawn before the results are combined: a short-circuiting && would hide these properties
    // whenever the base panel failed.
    const bool drawn = own.DrawAll();
    return baseDrawn && drawn;
}

void Component::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". " + name.str();
    if (ImGui::CollapsingHeader(label.c_str()))
        ImGui::TextDisabled("%s", "Sorry, this Component has no Editor functionality yet!");
}

} // namespace Vesk
