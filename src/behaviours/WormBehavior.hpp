#pragma once

#include <string>

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/OwnedObject.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class WormKey
{
    DistanceAttack,
    AttackCooldown,
    DangerZone,
    CamShakeMin,
    CamShakeMax,
    TimerBased
};

// The worm enemy: it sits in the ground and lunges out of it (WormStates::Attack) when the player comes
// within "DistanceAttack" on its left (or at its right x), or, with "TimerBased", whenever the cooldown has
// run out. The lunge shakes the camera and kills while the skeleton's bone "W1_Hitreg" is within
// "DangerZone" of the player; a skeleton without that bone (or a worm without a skeleton) never kills. A
// companion object, a copy of the shown scene's archetype "Unburrow", stands at its foot tinted to the
// level and bursts on the skeleton's "W1_Event_Emerge". A looping idle sound instance of its own follows
// it.
//
// The object is expected to carry a Transform, a SpriteSpine with an AnimationSpine and this; it has no
// contact handling. Every update posts an EnemyEventData with this frame's hit. Main thread only, once
// started.
class WormBehavior : public ComponentBase<WormBehavior, Behavior, WormKey>
{
public:
    // The defaults of the table; a machine without a state, no companion or player, no sound instance,
    // every flag clear, a full cooldown (every constructor).
    WormBehavior() : ComponentBase(TypeName()) {}
    WormBehavior(const WormBehavior& other) : ComponentBase(other) {}
    WormBehavior(const WormBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "WormBehavior".
    static const Hash_String& TypeName();
    // "DistanceAttack" 100, "AttackCooldown" 4 (seconds), "DangerZone" 300 (around the hit bone),
    // "CamShakeMin" 10, "CamShakeMax" 12, "TimerBased" false.
    static const PropertyTable<WormKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Idle (entered without an exit), "Olvi" of its own scene, the companion if it can, and its own idle
    // sound instance.
    void Start() override;
    // The companion, the state's Execute, the cooldown, the idle sound, the range flag, the kill test while
    // attacking, then the enemy report.
    void Update(float dt) override;
    // Draws the companion.
    void Draw() override;
    // "<index>. WormBehavior": "Timer Based", the five numbers (applied on Enter or a step) and the apply
    // buttons.
    void EditorWindow(unsigned index) override;

    // Makes the companion from the shown scene's archetype "Unburrow", parented to the worm at its foot,
    // drawn in its layer and tinted for "Game_LevelOne" and "Game_LevelThree"; nothing when the archetype
    // is not there (yet).
    void SpawnCompanion();
    // The distance between the worm and the player; -1 without a player or a Transform on either.
    float DistanceToPlayer() const;
    // The distance from the worm's position offset by the bone's world position in its skeleton to the
    // player's position; -1 without an AnimationSpine, such a bone, a player or its Transform.
    float BoneDistanceToPlayer(const std::string& bone) const;
    // After the player's death: Idle (entered without an exit), a full cooldown, every flag clear.
    void Reset();

    Bound<float> distanceAttack = Bind<float>(WormKey::DistanceAttack);
    Bound<float> attackCooldown = Bind<float>(WormKey::AttackCooldown);
    Bound<float> dangerZone = Bind<float>(WormKey::DangerZone);
    Bound<float> camShakeMin = Bind<float>(WormKey::CamShakeMin);
    Bound<float> camShakeMax = Bind<float>(WormKey::CamShakeMax);
    Bound<bool> timerBased = Bind<bool>(WormKey::TimerBased);

    StateMachine machine{*this};
    OwnedObject companion;
    ObjectRef player; // "Olvi"
    std::string soundInstance;
    bool inRange = false;
    bool hasAttacked = false;
    bool hit = false;
    float cooldown = *attackCooldown;
};

// The worm's two states.
namespace WormStates
{

// Resting with "W1_Anim_Idle_01" (the companion on "Idle"). A timed worm attacks once the cooldown has run
// out; any other once the player is in range at or left of it, the first time at once and then after each
// cooldown.
struct Idle : SharedState<Idle>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// The lunge: a camera shake between "CamShakeMin" and "CamShakeMax", "W1_Anim_Atk_01" once and the attack
// sound; the companion bursts on "W1_Event_Emerge". Back to Idle when the clip is over; leaving restarts
// the cooldown.
struct Attack : SharedState<Attack>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override;
};

} // namespace WormStates

} // namespace Vesk
