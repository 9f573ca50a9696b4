#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/State.hpp"
#include "behaviours/TorchContact.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSequence;
class AnimationSpine;
class Light;
class MessageData;

enum class TorchKey
{
    RefuelCooldown,
    FlameName
};

// A fixed refuel point. While it burns (TorchStates::Open) the player's swing lights the lantern from it
// (the player reports the torch in its PlayerEventData); the torch then goes out with its extinguish
// sound and closing clip, stays dark for "RefuelCooldown" seconds of its updates and lights again.
//
// It is drawn by two objects: the torch itself (tag "Torch", its skeleton with the clips
// "La1_Anim_IdleOpen_01", "La1_Anim_Close_01", "La1_Anim_IdleClosed_01", "La1_Anim_Open_1", a collider the
// player touches, optionally an Emitter that bursts when it goes out), and the flame object named by
// "FlameName" in the same scene, whose AnimationSequence ("Flicker", "Extinguish", "Alight") shows the fire
// and whose Light lights the surroundings while the torch burns. This behaviour must be the torch's first
// "Behavior" component (the player reads that one). Main thread only, once started.
class TorchBehavior : public ComponentBase<TorchBehavior, Behavior, TorchKey>, public TorchContact
{
public:
    // The defaults of the table; the countdown full, no flame, flags clear, a machine without a state
    // (every constructor).
    TorchBehavior() : ComponentBase(TypeName()) {}
    TorchBehavior(const TorchBehavior& other) : ComponentBase(other) {}
    TorchBehavior(const TorchBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "TorchBehavior".
    static const Hash_String& TypeName();
    // "RefuelCooldown" 4 (seconds out after a refuel), "FlameName" "" (the flame object's name).
    static const PropertyTable<TorchKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Finds the flame object (keeping the one it had when none is named so), enters Open and listens to
    // the player's reports.
    void Start() override;
    // Goes out in the first update after a refuel was reported, counts the cooldown down and lights again
    // once it has run out; then the state's Execute.
    void Update(float dt) override;
    // "<index>. Behavior": the flame object's name, applied on Enter.
    void EditorWindow(unsigned index) override;

    // Listener of PlayerEventData (type 8): a report that the swing lit this torch marks it used.
    static void OnPlayerEvent(MessageData* message, void* owner);
    // Whether the torch burns (TorchStates::Open): the only state the swing lights the lantern from.
    bool IsOpen() const override;

    // The first active object of the owner's scene buffer named "FlameName", or null.
    GameObject* FindFlame() const;
    // The flame object's AnimationSequence and its Light, or null.
    AnimationSequence* FlameSequence() const;
    Light* FlameLight() const;
    AnimationSpine* Animation() const;

    Bound<float> refuelCooldown = Bind<float>(TorchKey::RefuelCooldown);
    Bound<Hash_String> flameName = Bind<Hash_String>(TorchKey::FlameName);

    float countdown = *refuelCooldown; // seconds left in the dark; full until the torch goes out
    StateMachine machine{*this};
    ObjectRef flame;
    bool used = false;   // a refuel from this torch has been reported and is being served
    bool reopen = false; // set and consumed within one update
};

namespace TorchStates
{

// Burning: the flame flickers, the torch idles open.
struct Open : SharedState<Open>
{
    void Enter(Behavior& owner) override;
};

// Going out: the extinguish sound, the flame's "Extinguish" with its light off, the closing clip and the
// burst; Closed once the clip has finished.
struct Closing : SharedState<Closing>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// Dark: the closed idle clip.
struct Closed : SharedState<Closed>
{
    void Enter(Behavior& owner) override;
};

// Lighting again: the flame's "Alight" with its light on and the opening clip; the flame flickers once
// "Alight" has ended, and the torch is Open once the clip has finished. Without a skeleton it does nothing
// and never ends.
struct Opening : SharedState<Opening>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override;
};

} // namespace TorchStates

} // namespace Vesk
