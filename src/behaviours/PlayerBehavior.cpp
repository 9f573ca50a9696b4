/*
 * Runs the player one frame at a time: a state machine decides the action, while this code gathers
 * what the states need to know and carries out what they ask for. Collision and enemy callbacks
 * only leave flags behind (ground contact, kill request, shared player facts), and a wind contact
 * also puts out the carried lantern. The next update plays footsteps, handles a death, runs the
 * current state, posts the player's position and facts as a message, and clears the flags last.
 * The small helpers at the end give the states access to keys, clips and the skeleton, and
 * tolerate a missing animation or sprite.
 */
#include "behaviours/PlayerBehavior.hpp"

#include "core/AudioCommand.hpp"
#include "behaviours/FlameBehavior.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/PlayerStates.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "behaviours/TorchContact.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, PlayerBehavior> playerPrototype;

constexpr int ApostropheKey = 39;
constexpr int ControlBit = 2;

// The object's first "Behavior" component as a T, or null.
template <class T> T* FirstBehaviorAs(GameObject* object)
{
    // The cast is tried on that one component alone, so a T that stands behind another behaviour
    // in the object is not found.
    return object ? dynamic_cast<T*>(object->FindComponent(Behavior::Family())) : nullptr;
}

} // namespace

const Hash_String& PlayerBehavior::TypeName()
{
    static const Hash_String name("PlayerBehavior");
    return name;
}

const PropertyTable<PlayerKey>& PlayerBehavior::Table()
{
    static const PropertyTable<PlayerKey> table{
        Field(PlayerKey::Speed, "speed", 500.0f),   Field(PlayerKey::Jump, "jump", 675.0f),
        Field(PlayerKey::LeftKey, "LeftKey", 65),   Field(PlayerKey::RightKey, "RightKey", 68),
        Field(PlayerKey::JumpKey, "JumpKey", 32),   Field(PlayerKey::BurnKey, "BurnKey", 70),
        Field(PlayerKey::OnOffKey, "OnOffKey", 81),
    };
    return table;
}

void PlayerBehavior::Start()
{
    machine.SetInitial(PlayerStates::Idle::GetInstance());
    if (owner && owner->sceneBuffer)
    {
        flame.Reset(owner->sceneBuffer->FindByName(Hash_String("Flame")));
        if (GameObject* lantern = flame.Get())
        {
            if (auto* carried = lantern->GetComponent<Transform>())
                carried->SetParent(owner);
            // Done only once a lantern is found; otherwise the skeleton keeps the facing it had.
            FaceLeft(false);
        }
    }
    listeners.ListenObject(MessageType::EnemyEvent, &PlayerBehavior::OnEnemyEvent);
}

// Only raises the flag, so the death itself happens inside the next update and not in the middle
// of message delivery. The untyped pointer is cast straight back, so this must be registered with
// a PlayerBehavior as the listener.
void PlayerBehavior::OnEnemyEvent(MessageData* message, void* owner)
{
    if (message->type == MessageType::EnemyEvent && static_cast<EnemyEventData*>(message)->playerHit)
        static_cast<PlayerBehavior*>(owner)->killRequest = true;
}

void PlayerBehavior::Update(float)
{
    PlayFootsteps();
    // The modifiers are tested as a mask, so other keys held as well do not matter: 3 & 2 gives 2,
    // which counts, while 1 & 2 gives 0.
    if (InputSystem::IsKeyTriggered(ApostropheKey) && (InputSystem::KeyMods(ApostropheKey) & ControlBit))
        killRequest = true;
    if (killRequest)
    {
        if (auto* respawn = FirstBehaviorAs<RespawnBehavior>(owner))
        {
            // Idle's entry sees the kill request and plays the death clip.
            machine.ChangeState(PlayerStates::Idle::GetInstance());
            respawn->Respawn();
        }
        // The body is stopped even when no respawn behaviour was found, so the speed from before
        // the death is not carried on.
        if (RigidBody* body = Body())
        {
            *body->velocityX = 0.0f;
            *body->velocityY = 0.0f;
        }
    }
    machine.Update();

    PlayerFrameFacts& facts = PlayerFacts();
    auto* transform = GetComponent<Transform>();
    if (transform && owner->FindComponent(Collider::Family()))
    {
        transform->UpdateMatrix();
        const glm::vec2 at = transform->WorldPosition();
        (new PlayerEventData(at.x, at.y, facts.torchLit, facts.litTorch, onGround))->Post();
    }
    // Cleared only after the state machine and the message have read them. Contacts must set them
    // again before the next update: a player who walks off a ledge gets no bottom contact, so
    // onGround stays false. litTorch keeps its old value and means something only while torchLit
    // is true.
    onGround = false;
    killRequest = false;
    facts.torchLit = false;
    facts.onOnOffPlatform = false;
}

void PlayerBehavior::OnCollision(ContactInfo contact)
{
    if (!contact.OtherAlive())
        return;
    GameObject* other = contact.other;
    static const Hash_String rigidBody("RigidBody"), wind("Wind"), onOff("OnOff"), torch("Torch");
    if (contact.side == ContactSide::Bottom && other->FindComponent(rigidBody))
        onGround = true;
    if (other->Tag() == wind)
    {
        auto* lantern = FirstBehaviorAs<FlameBehavior>(flame.Get());
        // The lit check keeps repeated wind contacts from entering Off again.
        if (lantern && lantern->IsLit())
            lantern->machine.ChangeState(FlameStates::Off::GetInstance());
    }
    if (other->Tag() == onOff && contact.side == ContactSide::Bottom)
        PlayerFacts().onOnOffPlatform = true;
    if (other->Tag() == torch && machine.IsIn(PlayerStates::Burn::GetInstance()))
    {
        // The torch's side of this: its first behaviour must be a TorchBehavior that is open.
        if (TorchIsOpen(*other))
        {
            PlayerFacts().torchLit = true;
            PlayerFacts().litTorch = other;
        }
    }
}

void PlayerBehavior::PlayFootsteps()
{
    AnimationSpine* animation = Animation();
    const std::vector<std::string> events = animation ? animation->GetEvents() : std::vector<std::string>{};
    if (!events.empty())
        Trace(events.front(), 3);
    for (const std::string& event : events)
    {
        if (event != "G1_Event_Footstep_01")
            continue;
        SendAudio(AudioCommand::PlayEvent, PlayerFacts().onOnOffPlatform ? "event:/SFX/player/On_Off_Platform_steps"
                                                                         : "event:/SFX/player/footsteps");
        // One sound per update at most, even if the event occurs twice in the list.
        break;
    }
    if (auto* transform = GetComponent<Transform>())
        SendAudio(AudioCommand::SetListener, "", -1.0f, 0, "", nullptr,
                  glm::vec3(transform->position.x, transform->position.y, 0.0f));
}

bool PlayerBehavior::Held(const int* key) const { return InputSystem::IsKeyDown(*key); }

bool PlayerBehavior::Pressed(const int* key) const { return InputSystem::IsKeyTriggered(*key); }

AnimationSpine* PlayerBehavior::Animation() const { return GetComponent<AnimationSpine>(); }

RigidBody* PlayerBehavior::Body() const { return GetComponent<RigidBody>(); }

SpriteSpine* PlayerBehavior::Skeleton() const
{
    AnimationSpine* animation = Animation();
    return animation ? animation->sprite : nullptr;
}

void PlayerBehavior::Play(const char* clip, bool loop)
{
    if (AnimationSpine* animation = Animation())
        animation->SetAnimation(clip, loop);
}

void PlayerBehavior::SetPlaybackSpeed(float value)
{
    if (SpriteSpine* skeleton = Skeleton())
        skeleton->SpineSource()->timeScale = value;
}

void PlayerBehavior::FaceLeft(bool left)
{
    if (SpriteSpine* skeleton = Skeleton())
        skeleton->SetFlipX(left);
}

bool PlayerBehavior::FacingLeft() const
{
    SpriteSpine* skeleton = Skeleton();
    // Without a skeleton the answer is false, the same as facing right.
    return skeleton && skeleton->GetFlipX();
}

bool PlayerBehavior::ClipPlaying() const
{
    AnimationSpine* animation = Animation();
    return animation && animation->IsPlaying();
}

} // namespace Vesk
