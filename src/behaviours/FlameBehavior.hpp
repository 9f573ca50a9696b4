#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/FuelGauge.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class MessageData;
class PlayerBehavior;

enum class FlameKey
{
    MaxFuel,
    DrainRate,
    TurnOnCost,
    BurnCost,
    RefuelPercent,
    LightRadius,
    RespawnPercent
};

// The player's lantern, on the object "Flame" that the player carries: its fuel (a FuelGauge driving the
// HUD bars "FuelBarTop" and "FuelBarBottom") and its two states, FlameStates::On and FlameStates::Off.
// It burns fuel while on, switches with the player's "OnOffKey", goes out when the fuel is gone or the
// wind blows it out, pays "TurnOnCost" every time it leaves Off and "BurnCost" when a web burns while it
// is on, and refuels when the player's swing lights a torch and after a respawn. The object is expected to
// carry an AnimationSequence ("Alight", "Flicker", "Extinguish" on its SpriteSheet) and a Light. Other
// behaviours reach it as the first "Behavior" component of "Flame". Main thread only, once started.
class FlameBehavior : public ComponentBase<FlameBehavior, Behavior, FlameKey>
{
public:
    // The defaults of the table; a machine without a state; a full gauge of "MaxFuel" draining
    // "DrainRate" (every constructor).
    FlameBehavior() : ComponentBase(TypeName()) {}
    FlameBehavior(const FlameBehavior& other) : ComponentBase(other) {}
    FlameBehavior(const FlameBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "FlameBehavior".
    static const Hash_String& TypeName();
    // "MaxFuel" 100, "DrainRate" 1 (percent of the capacity a second while on), "TurnOnCost" 20
    // (percent), "BurnCost" 10, "RefuelPercent" 30, "LightRadius" 200 (read by the on-off platforms),
    // "RespawnPercent" 35.
    static const PropertyTable<FlameKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Lights the lantern (On), finds "Olvi" and the bars (full width: the top bar's archetype's "Width",
    // 50 without one), fills the top bar and listens to web and player reports.
    void Start() override;
    // The state's Execute, the gauge, the cost of a burnt web, a torch's refuel.
    void Update(float dt) override;

    // Listener of WebEventData (type 20) and PlayerEventData (type 8).
    static void OnMessage(MessageData* message, void* owner);

    // Whether the lantern burns (its current state is On).
    bool IsLit() const;
    // The player's controller on "Olvi" (its first PlayerBehavior among its "Behavior" components), or null.
    PlayerBehavior* Player() const;

    Bound<float> maxFuel = Bind<float>(FlameKey::MaxFuel);
    Bound<float> drainRate = Bind<float>(FlameKey::DrainRate);
    Bound<float> turnOnCost = Bind<float>(FlameKey::TurnOnCost);
    Bound<float> burnCost = Bind<float>(FlameKey::BurnCost);
    Bound<float> refuelPercent = Bind<float>(FlameKey::RefuelPercent);
    Bound<float> lightRadius = Bind<float>(FlameKey::LightRadius);
    Bound<float> respawnPercent = Bind<float>(FlameKey::RespawnPercent);

    StateMachine machine{*this};
    FuelGauge gauge{*maxFuel, *drainRate};
    ObjectRef player; // "Olvi"
};

namespace FlameStates
{

// Lit: "Alight" once, then "Flicker" over and over, the light on, the bar's embers rising, the light
// sound. Goes out on "OnOffKey" or when the fuel is gone.
struct On : SharedState<On>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Out: "Extinguish" (its last frame kept), the light off, the bar's embers stopped, the extinguish sound.
// "OnOffKey" lights it again while there is fuel, else plays "Out_of_Juice". Every way out of Off pays
// "TurnOnCost".
struct Off : SharedState<Off>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override;
};

} // namespace FlameStates

} // namespace Vesk
