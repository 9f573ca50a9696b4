#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/FuelGauge.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/State.hpp"
#include "core/Property.hpp"

namespace Vesk
{

class MessageData;
class PlayerBehavior;

// The player's lantern, on the object "Flame" that the player carries: its fuel (a FuelGauge driving the
// HUD bars "FuelBarTop" and "FuelBarBottom") and its two states, FlameStates::On and FlameStates::Off.
// It burns fuel while on, switches with the player's "OnOffKey", goes out when the fuel is gone or the
// wind blows it out, pays "TurnOnCost" every time it leaves Off and "BurnCost" when a web burns while it
// is on, and refuels when the player's swing lights a torch and after a respawn. The object is expected to
// carry an AnimationSequence ("Alight", "Flicker", "Extinguish" on its SpriteSheet) and a Light. Other
// behaviours reach it as the first "Behavior" component of "Flame". Main thread only, once started.
class FlameBehavior : public Behavior
{
public:
    // The defaults of the table; a machine without a state; a gauge of "MaxFuel" draining "DrainRate".
    FlameBehavior();
    FlameBehavior(const FlameBehavior& other);
    FlameBehavior(const FlameBehavior& prototype, const nlohmann::json& object);

    static const Hash_String& TypeName();
    // 0 "MaxFuel" (100), 1 "DrainRate" (1, percent of the capacity a second while on), 2 "TurnOnCost"
    // (20, percent), 3 "BurnCost" (10), 4 "RefuelPercent" (30), 5 "LightRadius" (200, read by the on-off
    // platforms), 6 "RespawnPercent" (35).
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override { return OwnPropertiesDiff(*this, other); }
    Component* CreateFromJson(const nlohmann::json& object) const override { return new FlameBehavior(*this, object); }
    Component* Clone() const override { return new FlameBehavior(*this); }
    // The base properties, then the own ones.
    bool DrawImGui() override;
    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override;
    NamedJson Serialize() const override { return SerializeWith(properties); }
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

    PropertyVariables properties;
    float* maxFuel;
    float* drainRate;
    float* turnOnCost;
    float* burnCost;
    float* refuelPercent;
    float* lightRadius;
    float* respawnPercent;

    StateMachine machine{*this};
    FuelGauge gauge;
    ObjectRef player; // "Olvi"

private:
    void BindValues();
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
