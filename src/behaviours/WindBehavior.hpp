#pragma once

#include <string>

#include "behaviours/Behavior.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSequence;
class RectangleCollider;

enum class WindKey
{
    WaitTimer
};

// A wind zone that blows in gusts. Between gusts it waits "WaitTimer" seconds of its updates with its
// collider on the player's layer (1), where the player never meets it; a gust plays the zone's frame
// sequence once, with the gust sound when the player is within 600 units, and moves the collider to
// layer 2 while it plays, so the player (who puts a burning lantern out on touching an object tagged
// "Wind") is reached only during the gust. Each zone keeps its own looping wind sound, a numbered
// instance of "event:/Soundscapes/Wind" placed at the zone. The object carries the tag "Wind", a
// Transform, a RectangleCollider (its first collider) and an AnimationSequence whose current sequence
// is the gust. Main thread only.
class WindBehavior : public ComponentBase<WindBehavior, Behavior, WindKey>
{
public:
    // The defaults of the table, the countdown full, no gust requested, a machine without a state, no
    // sound yet (every constructor).
    WindBehavior() : ComponentBase(TypeName()) {}
    WindBehavior(const WindBehavior& other) : ComponentBase(other) {}
    WindBehavior(const WindBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "WindBehavior".
    static const Hash_String& TypeName();
    // "WaitTimer" 4 (seconds between the end of one gust and the start of the next).
    static const PropertyTable<WindKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Enters Wait and starts the zone's own looping wind sound.
    void Start() override;
    // The state's Execute, the sound's position, and the wait countdown.
    void Update(float dt) override;
    // "<index>. Behavior": "WaitTimer" (taken at the next gust) and the apply buttons.
    void EditorWindow(unsigned index) override;

    RectangleCollider* Zone() const;
    AnimationSequence* Gust() const;

    Bound<float> waitTimer = Bind<float>(WindKey::WaitTimer);

    float countdown = *waitTimer;
    bool gustRequest = false;
    StateMachine machine{*this};
    std::string instanceName;
};

namespace WindStates
{

// Calm: the collider on layer 1; Gust once the countdown has run out.
struct Wait : SharedState<Wait>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// Blowing: the collider on layer 2, the gust sequence and, with the player near, the gust sound; Wait
// again once the sequence is at its last frame (put back on its first).
struct Gust : SharedState<Gust>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

} // namespace WindStates

} // namespace Vesk
