/*
 * Applies a fuel level and a lit or unlit state to the lantern in one activation. The flame is
 * looked up first and everything else depends on it; the fuel bar's emitter is optional and is
 * brought into line before the flame changes state.
 */
#include "triggers/EffectSetFuelLevel.hpp"

#include "behaviours/FlameBehavior.hpp"
#include "core/GameObject.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleManager.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, EffectSetFuelLevel> setFuelLevelPrototype;

} // namespace

const Hash_String& EffectSetFuelLevel::TypeName()
{
    static const Hash_String type("SetFuelLevel");
    return type;
}

const PropertyTable<SetFuelLevelKey>& EffectSetFuelLevel::Table()
{
    static const PropertyTable<SetFuelLevelKey> table{
        Field(SetFuelLevelKey::SetFuelLevel, "SetFuelLevel", 0.0f),
        Field(SetFuelLevelKey::LanternOn, "LanternOn", true),
    };
    return table;
}

void EffectSetFuelLevel::Activate()
{
    static const Hash_String flameName("Flame");
    static const Hash_String barName("FuelBarBottom");
    GameObject* flameObject = FindInShownScene(flameName);
    // The cast gives null when the behaviour found is of another kind; then neither the gauge nor
    // the bar is touched.
    auto* flame = flameObject ? dynamic_cast<FlameBehavior*>(flameObject->FindComponent(Behavior::Family())) : nullptr;
    if (!flame)
        return;
    // Must precede the state change: entering On takes its cost from the gauge, and setting the
    // level afterwards would overwrite that deduction.
    flame->gauge.SetLevel(*level);
    // Searched in the owner's scene, whereas the flame comes from the shown scene.
    GameObject* bar = FindInOwnerScene(*this, barName);
    if (auto* emitter = bar ? bar->GetComponent<Emitter>() : nullptr)
    {
        if (emitter->manager)
            emitter->manager->PlaceAtOrigin();
        emitter->SetEnabled(*lanternOn);
    }
    if (*lanternOn)
        flame->machine.ChangeState(FlameStates::On::GetInstance());
    else
        flame->machine.ChangeState(FlameStates::Off::GetInstance());
}

} // namespace Vesk
