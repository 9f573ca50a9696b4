// The inspector panel of StopEffectAudioEvent; the runtime part is in StopEffectAudioEvent.cpp.
#include "triggers/StopEffectAudioEvent.hpp"
#include "triggers/TriggerPanelFields.hpp"

namespace Vesk
{
namespace
{

struct StopAudioEventFields
{
    TriggerPanel::PanelCopies copies;
    TriggerPanel::NameField event;
};

StopAudioEventFields& Fields()
{
    // Never deleted, so no destructor runs for it at exit.
    static auto* fields = new StopAudioEventFields;
    return *fields;
}

} // namespace

void StopEffectAudioEvent::EditorWindow(unsigned)
{
    StopAudioEventFields& fields = Fields();
    // Refilling only when the instance changes keeps text typed without Enter from being
    // overwritten on the next frame.
    if (fields.copies.Switch(panelIdentity))
        fields.event.Fill(*eventName);
    ImGui::TextColored(TriggerPanel::Yellow, "Collide with Object:");
    ImGui::SameLine();
    fields.event.Draw("##Collide with Object", *eventName);
    // Unlike the name, this has no copy: a click changes the property directly.
    ImGui::Checkbox("Fade", fade);
}

} // namespace Vesk
