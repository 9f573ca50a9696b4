#pragma once

#include "behaviours/Behavior.hpp"
#include "behaviours/ObjectRef.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class AnimationSpine;
class MessageData;
class RigidBody;
class SpriteSpine;

enum class PlayerKey
{
    Speed,
    Jump,
    LeftKey,
    RightKey,
    JumpKey,
    BurnKey,
    OnOffKey
};

// The controller of the player character, the object "Olvi": movement tuning, the five key bindings and
// the player's state machine (PlayerStates). Contacts of the physics step become this frame's facts
// (standing on a body, on an on-off platform, a torch lit by the swing, the wind blowing the lantern out);
// the run clip's footstep events play footsteps; a kill request (an enemy's hit, Control with the
// apostrophe key) hands over to the object's RespawnBehavior. Every update posts a PlayerEventData.
//
// The object is expected to carry a Transform, a Dynamic RigidBody, a collider, a SpriteSpine with an
// AnimationSpine, an Emitter (landing dust), a RespawnBehavior and this. The respawn disables the
// controller from the start of a death until the fade-in. Main thread only, once started.
class PlayerBehavior : public ComponentBase<PlayerBehavior, Behavior, PlayerKey>
{
public:
    // The defaults of the table, a machine without a state, run-time members clear (every constructor).
    PlayerBehavior() : ComponentBase(TypeName()) {}
    PlayerBehavior(const PlayerBehavior& other) : ComponentBase(other) {}
    PlayerBehavior(const PlayerBehavior& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "PlayerBehavior".
    static const Hash_String& TypeName();
    // "speed" 500, "jump" 675, "LeftKey" 65 (A), "RightKey" 68 (D), "JumpKey" 32 (Space), "BurnKey" 70 (F),
    // "OnOffKey" 81 (Q); keys are GLFW key codes.
    static const PropertyTable<PlayerKey>& Table();

    // The own properties that differ from the archetype's over every base property ("Enabled" always).
    NamedJson SerializeRelative(const Component& archetype) const override { return RelativeWithFullBase(archetype); }
    // Enters Idle, carries the lantern ("Flame") on the player facing right, listens to enemy reports.
    void Start() override;
    // Footsteps, the debug kill, a kill request, the state's Execute, the PlayerEventData, then this
    // frame's facts are cleared.
    void Update(float dt) override;
    // The contact's facts for this frame; the side is where the other object touched the player.
    void OnCollision(ContactInfo contact) override;
    // "<index>. Behavior": the speed and jump fields and the five key-binding combos.
    void EditorWindow(unsigned index) override;

    // Listener of EnemyEventData (type 19): a hit sets the kill request.
    static void OnEnemyEvent(MessageData* message, void* owner);
    // Plays a footstep for the skeleton's footstep event of the last draw (one per frame) and moves the
    // audio listener to the player.
    void PlayFootsteps();

    // What the states read and do. Held / Pressed: the binding's key is down / went down this frame.
    bool Held(const int* key) const;
    bool Pressed(const int* key) const;
    AnimationSpine* Animation() const;
    RigidBody* Body() const;
    // The skeleton the AnimationSpine plays on, or null.
    SpriteSpine* Skeleton() const;
    // Plays the clip on the skeleton through the AnimationSpine (nothing without one).
    void Play(const char* clip, bool loop);
    // The skeleton's playback speed (nothing without a skeleton).
    void SetPlaybackSpeed(float speed);
    // Turns the skeleton (a horizontal flip faces left; nothing without a skeleton).
    void FaceLeft(bool left);
    bool FacingLeft() const;
    // Whether the last non-looping clip still plays (false without a skeleton).
    bool ClipPlaying() const;

    Bound<float> speed = Bind<float>(PlayerKey::Speed);
    Bound<float> jump = Bind<float>(PlayerKey::Jump);
    Bound<int> leftKey = Bind<int>(PlayerKey::LeftKey);
    Bound<int> rightKey = Bind<int>(PlayerKey::RightKey);
    Bound<int> jumpKey = Bind<int>(PlayerKey::JumpKey);
    Bound<int> burnKey = Bind<int>(PlayerKey::BurnKey);
    Bound<int> onOffKey = Bind<int>(PlayerKey::OnOffKey);

    StateMachine machine{*this};
    bool onGround = false;
    bool killRequest = false;
    ObjectRef flame; // the lantern, "Flame"
};

} // namespace Vesk
