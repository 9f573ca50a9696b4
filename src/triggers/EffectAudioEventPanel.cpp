// The inspector panel of EffectAudioEvent; the runtime part is in EffectAudioEvent.cpp.
#include "triggers/EffectAudioEvent.hpp"
#include "triggers/TriggerPanelFields.hpp"

namespace Vesk
{
namespace
{

struct AudioEventFields
{
    TriggerPanel::PanelCopies copies;
    TriggerPanel::NameField event;
};

AudioEventFields& Fields()
{
    static auto* fields = new AudioEventFields;
    return *fields;
}

} // namespace

void EffectAudioEvent::EditorWindow(unsigned)
{
    AudioEventFields& fields = Fields();
    if (fields.copies.Switch(panelIdentity))
        fields.event.Fill(*eventName);
    ImGui::TextColored(TriggerPanel::Yellow, "Event Name:");
    ImGui::SameLine();
    fields.event.Draw("##Event Name:", *eventName);
}

} // namespace Vesk
