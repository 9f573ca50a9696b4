#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/OwnedObject.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSpine;
class MessageData;
class RectangleCollider;
class RigidBody;
class TileMapCollider;

enum class SpiderKey
{
    DistanceToChase,
    DistanceToAttack,
    Speed,
    WaitTimer,
    DangerZone
};

// The spider enemy. It waits hidden underground (SpiderStates::Wait), comes up when the player approaches
// along solid ground, walks towards the player, swipes when close (a kill within "DangerZone" on the
// skeleton's "S1_Event_Attack"), and digs itself in again when the ground ahead ends, a wall stands ahead
// or the player got away, to resurface later on the player's left. Touching the player also kills. Its
// six states are in SpiderStates.hpp.
//
// The object is expected to carry a Transform, a Dynamic RigidBody, a RectangleCollider (on the player's
// layer in the data: the spider leaves it only when it comes up), a SpriteSpine with an AnimationSpine,
// and this. It owns two helper objects outside every scene buffer, copies of the shown scene's archetypes
// "Burrow" and "Unburrow" (the dirt of digging in and of coming up), which it updates and draws itself.
// Every update posts an EnemyEventData with this frame's hit. Main thread only, once started.
class SpiderBehavior : public ComponentBase<SpiderBehavior, Behavior, SpiderKey>
{
public:
    // The defaults of the table; a machine without a state, no player, tile map or helpers, a full wait
    // timer, every flag clear (every constructor).
    SpiderBehavior() : ComponentBase(TypeName()) {}
    SpiderBehavior(const SpiderBehavior& other) : ComponentBase(other) {}
    SpiderBehavior(const SpiderBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object)
    {
    }

    // "SpiderBehavior".
    static const Hash_String& TypeName();
    // "DistanceToChase" 400 (also how far left of the player it resurfaces), "DistanceToAttack" 200,
    // "Speed" 300 (units a second), "WaitTimer" 5 (seconds underground before it may resurface),
    // "DangerZone" 100 (the swipe's reach).
    static const PropertyTable<SpiderKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Listens to the player's reports, goes underground (Wait, entered without an exit), finds "Olvi" in
    // its own scene and makes the helpers it can.
    void Start() override;
    // The helpers, the state's Execute, the footsteps, the range flags (seen by the states in the next
    // update), the swipe, the wait timer underground, then the enemy report.
    void Update(float dt) override;
    // Draws the unburrow helper, then the burrow helper.
    void Draw() override;
    // Remembers the first "TileMap" that touched the spider's bottom; touching "Olvi" is a hit.
    void OnCollision(ContactInfo contact) override;
    // "<index>. SpiderBehavior": the five properties, applied on Enter or a step, and the apply buttons.
    void EditorWindow(unsigned index) override;

    // Makes the helper "Burrow" or "Unburrow" from the shown scene's archetype of that name, parented to
    // the spider and drawn in its layer; nothing when the archetype is not there (yet). Once both exist
    // each plays "Idle".
    void SpawnHelpers(const Hash_String& name);
    // One "event:/SFX/enemy/Spider_step" for a frame whose pose fired "S1_Event_Footstep".
    void PlayStepSounds();
    // Listener of PlayerEventData (type 8): a report of the player standing on a body sets onGround.
    static void OnPlayerEvent(MessageData* message, void* owner);
    // After the player's death: back at the position the level placed it at, hidden in Wait (entered
    // without an exit) with a full wait timer and clear flags, its collider on the player's layer so that
    // it cannot touch the player while hidden.
    void Reset();

    // What the states read and do.
    AnimationSpine* Animation() const;
    RigidBody* Body() const;
    RectangleCollider* Box() const;
    // The remembered tile map's collider, or null.
    TileMapCollider* TileMap() const;
    // The player's collider, or null.
    RectangleCollider* PlayerBox() const;
    // Plays the clip at the playback speed (nothing without an AnimationSpine; the speed only with a
    // skeleton).
    void Play(const char* clip, bool loop, float speed);
    void SetVelocityX(float value);

    static const Hash_String& BurrowName();
    static const Hash_String& UnburrowName();

    Bound<float> distanceToChase = Bind<float>(SpiderKey::DistanceToChase);
    Bound<float> distanceToAttack = Bind<float>(SpiderKey::DistanceToAttack);
    Bound<float> speed = Bind<float>(SpiderKey::Speed);
    Bound<float> waitTime = Bind<float>(SpiderKey::WaitTimer);
    Bound<float> dangerZone = Bind<float>(SpiderKey::DangerZone);

    StateMachine machine{*this};
    float waitTimer = *waitTime;
    bool chase = false;
    bool attack = false;
    bool hit = false;
    bool onGround = false;
    ObjectRef player;  // "Olvi"
    ObjectRef tileMap; // the first "TileMap" touched from below
    OwnedObject burrow;
    OwnedObject unburrow;

private:
    // Keeps a helper on the spider's bottom line and updates it, or tries to make it.
    void KeepHelper(OwnedObject& helper, const Hash_String& name, float dt);
};

} // namespace Vesk
