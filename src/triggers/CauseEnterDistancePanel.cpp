// The inspector panel of CauseEnterDistance; the runtime part is in CauseEnterDistance.cpp.
#include "triggers/CauseEnterDistance.hpp"
#include "triggers/TriggerPanelFields.hpp"

namespace Vesk
{
namespace
{

// One set of edit copies serves every instance of this cause, since `copies` tracks which one they
// belong to.
struct EnterDistanceFields
{
    TriggerPanel::PanelCopies copies;
    float distance = 0.0f;
    TriggerPanel::NameField name;
};

EnterDistanceFields& Fields()
{
    static auto* fields = new EnterDistanceFields;
    return *fields;
}

} // namespace

void CauseEnterDistance::EditorWindow(unsigned index)
{
    // A collapsed header returns before the copies are touched, so they are refilled only for a
    // panel that is open.
    if (!ImGui::CollapsingHeader(TriggerPanel::Header(index, typeName).c_str()))
        return;
    EnterDistanceFields& fields = Fields();
    // Loads this cause's values when Switch reports a change. On other frames the copies keep the
    // unfinished input.
    if (fields.copies.Switch(panelIdentity))
    {
        fields.distance = *distance;
        fields.name.Fill(*targetName);
    }
    ImGui::TextColored(TriggerPanel::Yellow, "Enter Distance");
    ImGui::TextColored(TriggerPanel::LightBlue, "Distance: ");
    ImGui::SameLine();
    TriggerPanel::DrawCommittedFloat("##Distance: ", fields.distance, *distance, 1.0f, 6.0f);
    ImGui::TextColored(TriggerPanel::Yellow, "Check distance with object:");
    ImGui::SameLine();
    fields.name.Draw("##Check distance with object:", *targetName);
    // Writes straight into the property on a click, with no copy or commit, unlike the two fields
    // above.
    ImGui::Checkbox("Light Must be on:", fuelNeeded);
    ImGui::Separator();
}

} // namespace Vesk
