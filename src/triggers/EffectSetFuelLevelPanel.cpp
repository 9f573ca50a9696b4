// The inspector panel of EffectSetFuelLevel; the runtime part is in EffectSetFuelLevel.cpp.
#include "triggers/EffectSetFuelLevel.hpp"
#include "triggers/TriggerPanelFields.hpp"

namespace Vesk
{
namespace
{

struct FuelLevelFields
{
    TriggerPanel::PanelCopies copies;
    float level = 0.0f;
};

FuelLevelFields& Fields()
{
    static auto* fields = new FuelLevelFields;
    return *fields;
}

} // namespace

void EffectSetFuelLevel::EditorWindow(unsigned)
{
    FuelLevelFields& fields = Fields();
    if (fields.copies.Switch(panelIdentity))
        fields.level = *level;
    ImGui::TextColored(TriggerPanel::LightBlue, "New Fuel Level: ");
    ImGui::SameLine();
    TriggerPanel::DrawCommittedFloat("##New Fuel Level : ", fields.level, *level, 1.0f, 6.0f);
}

} // namespace Vesk
