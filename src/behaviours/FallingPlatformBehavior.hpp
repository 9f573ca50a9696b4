#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSpine;
class RectangleCollider;

enum class FallingPlatformKey
{
    IndicationTimer,
    RespawnTimer
};

// A platform that gives way under the player. When "Olvi" lands on its top it shows its warning clip
// with a landing sound; "IndicationTimer" seconds later the falling sound plays and, once the warning
// clip has finished, it crumbles and stops being solid (its collider off); "RespawnTimer" seconds after
// the crumble began it grows back and is solid again. Only a landing starts the cycle; once started it
// runs whether or not the player stays. The object carries a RectangleCollider (its first collider) and a
// skeleton with "Prp_Anim_Idle_01", "Prp_Anim_Indicator_01", "Prp_Anim_Crumble_01" and
// "Prp_Anim_Respawn_01". The countdowns run only in its updates (not while it is out of view).
// Main thread only.
class FallingPlatformBehavior : public ComponentBase<FallingPlatformBehavior, Behavior, FallingPlatformKey>
{
public:
    // The defaults of the table, both countdowns full, flags clear, a machine without a state (every
    // constructor).
    FallingPlatformBehavior() : ComponentBase(TypeName()) {}
    FallingPlatformBehavior(const FallingPlatformBehavior& other) : ComponentBase(other) {}
    FallingPlatformBehavior(const FallingPlatformBehavior& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    // "FallingPlatformBehavior".
    static const Hash_String& TypeName();
    // "IndicationTimer" 2 (seconds from the landing to the fall), "RespawnTimer" 4 (seconds from the
    // crumble to the regrowth).
    static const PropertyTable<FallingPlatformKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Enters Idle.
    void Start() override;
    // The state's Execute, then the two countdowns.
    void Update(float dt) override;
    // "Olvi" touching the top: landed (for this update).
    void OnCollision(ContactInfo contact) override;
    // "<index>. Behavior": the two timers, applied on Enter (they take effect at the next Idle).
    void EditorWindow(unsigned index) override;

    AnimationSpine* Animation() const;
    RectangleCollider* Rectangle() const;

    Bound<float> indicationTimer = Bind<float>(FallingPlatformKey::IndicationTimer);
    Bound<float> respawnTimer = Bind<float>(FallingPlatformKey::RespawnTimer);

    float indicationCountdown = *indicationTimer;
    float respawnCountdown = *respawnTimer;
    bool landed = false;         // the player touched the top in this frame's step
    bool counting = false;       // the indication countdown runs
    bool crumbleRequest = false; // the indication countdown has run out
    bool respawnRequest = false; // the respawn countdown has run out
    StateMachine machine{*this};
};

namespace FallingPlatStates
{

// Solid and still (countdowns reloaded, requests cleared, collider on); Activated when the player lands.
struct Idle : SharedState<Idle>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// The warning clip and the landing sound; Crumble once the clip has finished and the fall is due.
struct Activated : SharedState<Activated>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// Breaking apart: the collider off and the crumble clip; Respawn once the respawn countdown has run out.
struct Crumble : SharedState<Crumble>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// Growing back; Idle once the clip has finished.
struct Respawn : SharedState<Respawn>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

} // namespace FallingPlatStates

} // namespace Vesk
