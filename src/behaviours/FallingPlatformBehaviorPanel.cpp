// The inspector panel of FallingPlatformBehavior; the runtime part is in FallingPlatformBehavior.cpp.
#include "behaviours/FallingPlatformBehavior.hpp"
#include "behaviours/PanelStyle.hpp"

namespace Vesk
{
namespace
{

// The panel's copies of the two timers, one set for all falling platforms, reloaded when the panel shows
// another platform than the last time.
struct TimerFields
{
    const FallingPlatformBehavior* shown = nullptr;
    float indication = 0.0f;
    float respawn = 0.0f;
};

TimerFields& Fields()
{
    static auto* fields = new TimerFields;
    return *fields;
}

} // namespace

void FallingPlatformBehavior::EditorWindow(unsigned index)
{
    TimerFields& fields = Fields();
    if (fields.shown != this)
    {
        fields.shown = this;
        fields.indication = *indicationTimer;
        fields.respawn = *respawnTimer;
    }
    if (!PanelStyle::Header(index, GetName().str()))
        return;
    ImGui::TextColored(PanelStyle::Yellow, "%s", "Falling Platform Behavior");
    ImGui::TextColored(PanelStyle::LightBlue, "%s", "Activation timer: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##activation_timer_base: ", &fields.indication, 1.0f, 6.0f, "%.2f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
        *indicationTimer = fields.indication;
    ImGui::TextColored(PanelStyle::LightBlue, "%s", "Respawn timer: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##respawn timer: ", &fields.respawn, 1.0f, 6.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
        *respawnTimer = fields.respawn;
    ImGui::Separator();
}

} // namespace Vesk
