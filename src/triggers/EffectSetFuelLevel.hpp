#pragma once

#include "core/Effect.hpp"
#include "triggers/PanelIdentity.hpp"

namespace Vesk
{

enum class SetFuelLevelKey
{
    SetFuelLevel,
    LanternOn
};

// "SetFuelLevel": sets the lantern's fuel to "SetFuelLevel" and lights it ("LanternOn") or puts it out.
// The lantern is the FlameBehavior of the object "Flame" in the shown scene; without the game logic
// system, that object or its behaviour nothing happens. In order: the gauge is set
// (FuelGauge::SetLevel); the owner's scene's "FuelBarBottom" Emitter, when there is one, has its idle
// particles placed at the origin again and is enabled or disabled with "LanternOn"; the flame changes to
// FlameStates::On or FlameStates::Off, leaving and entering again a state it is already in (so lighting
// an unlit lantern pays its turn-on cost from the level just set). "Timer", "DoOnce" and `activated` are
// not used. Main thread only (built on the loading task).
class EffectSetFuelLevel : public ComponentBase<EffectSetFuelLevel, Effect, SetFuelLevelKey>
{
public:
    EffectSetFuelLevel() : ComponentBase(TypeName()) {}
    EffectSetFuelLevel(const EffectSetFuelLevel& other) : ComponentBase(other) {}
    EffectSetFuelLevel(const EffectSetFuelLevel& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "SetFuelLevel" 0, "LanternOn" true.
    static const PropertyTable<SetFuelLevelKey>& Table();

    // "New Fuel Level: " with its number field (committed on Enter or a step button). Needs a Dear ImGui
    // frame.
    void EditorWindow(unsigned index) override;
    void Activate() override;

    Bound<float> level = Bind<float>(SetFuelLevelKey::SetFuelLevel);
    Bound<bool> lanternOn = Bind<bool>(SetFuelLevelKey::LanternOn);
    PanelIdentity panelIdentity;
};

} // namespace Vesk
