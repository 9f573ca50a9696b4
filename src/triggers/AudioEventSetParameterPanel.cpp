// The inspector panel of AudioEventSetParameter; the runtime part is in AudioEventSetParameter.cpp.
#include "triggers/AudioEventSetParameter.hpp"
#include "triggers/TriggerPanelFields.hpp"

namespace Vesk
{
namespace
{

// Edit copies shared by all instances of this effect. They hold text being typed until it is
// committed to the properties.
struct AudioParameterFields
{
    TriggerPanel::PanelCopies copies;
    TriggerPanel::NameField event;
    TriggerPanel::NameField parameter;
    float value = 0.0f;
};

AudioParameterFields& Fields()
{
    // Created on the first call and never deleted, so it has no destruction order to respect at
    // exit.
    static auto* fields = new AudioParameterFields;
    return *fields;
}

} // namespace

void AudioEventSetParameter::EditorWindow(unsigned)
{
    AudioParameterFields& fields = Fields();
    // Refills the copies only when Switch reports a change. Refilling on every frame would
    // overwrite a name or value still being typed.
    if (fields.copies.Switch(panelIdentity))
    {
        fields.event.Fill(*eventName);
        fields.parameter.Fill(*parameterName);
        fields.value = *value;
    }
    ImGui::TextColored(TriggerPanel::Yellow, "Event Name:");
    ImGui::SameLine();
    // The text after "##" is not displayed but still gives the field its ID.
    fields.event.Draw("##Event Name", *eventName);
    ImGui::TextColored(TriggerPanel::Yellow, "Parameter Name:");
    ImGui::SameLine();
    fields.parameter.Draw("##Parameter Name", *parameterName);
    ImGui::TextColored(TriggerPanel::Yellow, "Value:");
    ImGui::SameLine();
    TriggerPanel::DrawCommittedFloat("##Value", fields.value, *value, 1.0f, 1.0f);
}

} // namespace Vesk
