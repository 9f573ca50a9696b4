#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSpine;

enum class FlowerKey
{
    LeftFacing
};

// A checkpoint's flower. It stands closed until the player ("Olvi") touches it, then plays the
// checkpoint sound, opens with a burst of its Emitter and stays open. Every touch by the player, also
// after it has opened, sets which way the player faces after the next respawn ("LeftFacing" into the
// player's RespawnBehavior), so the flower touched last decides. The respawn point itself is the
// "Checkpoint" object's. The object carries a collider the player can touch and a skeleton with the clips
// "Anim_C1_Closed_Idle_01", "Anim_C1_Opening_01" and "Anim_C1_Open_Idle_01". Main thread only.
class FlowerBehavior : public ComponentBase<FlowerBehavior, Behavior, FlowerKey>
{
public:
    // The defaults of the table, untouched, a machine without a state (every constructor).
    FlowerBehavior() : ComponentBase(TypeName()) {}
    FlowerBehavior(const FlowerBehavior& other) : ComponentBase(other) {}
    FlowerBehavior(const FlowerBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "FlowerBehavior".
    static const Hash_String& TypeName();
    // "LeftFacing" false.
    static const PropertyTable<FlowerKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Enters Closed.
    void Start() override;
    // The state's Execute.
    void Update(float dt) override;
    // A touch by "Olvi" (any side): touched, and the player's respawn facing set.
    void OnCollision(ContactInfo contact) override;
    // "<index>. Behavior": the "LeftFacing" checkbox.
    void EditorWindow(unsigned index) override;

    AnimationSpine* Animation() const;

    Bound<bool> leftFacing = Bind<bool>(FlowerKey::LeftFacing);

    StateMachine machine{*this};
    bool touched = false; // set by the first touch of the player, never cleared
};

namespace FlowerStates
{

// The closed bud; Opening once the player has touched it.
struct Closed : SharedState<Closed>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// The checkpoint sound, the opening clip and the burst; Open once the clip has finished. Without a
// skeleton: the burst only, and it stays.
struct Opening : SharedState<Opening>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
};

// The open bloom, for good.
struct Open : SharedState<Open>
{
    void Enter(Behavior& owner) override;
};

} // namespace FlowerStates

} // namespace Vesk
