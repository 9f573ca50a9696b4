/*
 * Runs a crumbling platform as a cycle of four states, Idle, Activated, Crumble and Respawn,
 * driven by flags. Collisions set landed, Update turns it into running countdowns, and an expired
 * countdown raises a request that the current state's Execute reads in a later update. The state
 * objects are shared, so the flags, countdowns and machine live in the platform itself. Update's
 * order matters: the machine first, then the countdowns, with landed cleared in between.
 */
#include "behaviours/FallingPlatformBehavior.hpp"

#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, FallingPlatformBehavior> fallingPrototype;

// The cast is unchecked; it holds because these states are entered through the machine a
// FallingPlatformBehavior builds on itself.
FallingPlatformBehavior& Platform(Behavior& owner) { return static_cast<FallingPlatformBehavior&>(owner); }

} // namespace

const Hash_String& FallingPlatformBehavior::TypeName()
{
    static const Hash_String name("FallingPlatformBehavior");
    return name;
}

const PropertyTable<FallingPlatformKey>& FallingPlatformBehavior::Table()
{
    static const PropertyTable<FallingPlatformKey> table{
        Field(FallingPlatformKey::IndicationTimer, "IndicationTimer", 2.0f),
        Field(FallingPlatformKey::RespawnTimer, "RespawnTimer", 4.0f),
    };
    return table;
}

void FallingPlatformBehavior::Start() { machine.SetInitial(FallingPlatStates::Idle::GetInstance()); }

void FallingPlatformBehavior::Update(float dt)
{
    machine.Update();
    // The second reader of landed: Idle has already used it in the machine's update above to
    // change state, and here it starts the count. Clearing the flag any earlier would leave the
    // platform in its warning without a countdown.
    if (landed && machine.IsIn(FallingPlatStates::Activated::GetInstance()))
        counting = true;
    if (counting)
    {
        // Tested before it is lowered, so the end comes one update after the countdown reaches 0:
        // from 2.0 with dt 0.5, four updates bring it to 0 and the fifth raises the request.
        // Activated reads that request at the next machine update at the earliest.
        if (indicationCountdown <= 0.0f)
        {
            SendAudio(AudioCommand::PlayEvent, "event:/Soundscapes/Platforms_fall");
            crumbleRequest = true;
            counting = false;
        }
        else
        {
            indicationCountdown -= dt;
        }
    }
    landed = false;
    if (machine.IsIn(FallingPlatStates::Crumble::GetInstance()))
    {
        if (respawnCountdown <= 0.0f)
            respawnRequest = true;
        else
            respawnCountdown -= dt;
    }
}

void FallingPlatformBehavior::OnCollision(ContactInfo contact)
{
    static const Hash_String player("Olvi");
    // OtherAlive comes first because the name is read through the other object. The flag is only
    // ever set here, so a side contact reported after a top contact does not undo the landing.
    if (contact.OtherAlive() && contact.other->Name() == player && contact.side == ContactSide::Top)
        landed = true;
}

AnimationSpine* FallingPlatformBehavior::Animation() const { return GetComponent<AnimationSpine>(); }

RectangleCollider* FallingPlatformBehavior::Rectangle() const { return GetComponent<RectangleCollider>(); }

namespace FallingPlatStates
{

void Idle::Enter(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    RectangleCollider* collider = platform.Rectangle();
    if (!platform.Animation() || !collider)
        return;
    platform.indicationCountdown = *platform.indicationTimer;
    platform.respawnCountdown = *platform.respawnTimer;
    // A crumbleRequest left over from the last cycle would let the next warning end with its clip,
    // without waiting for the countdown; a leftover respawnRequest would cut the next crumble
    // short in the same way.
    platform.crumbleRequest = false;
    platform.respawnRequest = false;
    // Solid again only here, not in Respawn, so nothing can stand on the platform until the
    // regrowth clip has finished.
    collider->SetEnabled(true);
    PlayClip(platform.Animation(), "Prp_Anim_Idle_01", true);
}

void Idle::Execute(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    if (platform.landed)
        platform.machine.ChangeState(Activated::GetInstance());
}

void Activated::Enter(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    if (!platform.Animation())
        return;
    PlayClip(platform.Animation(), "Prp_Anim_Indicator_01", false);
    SendAudio(AudioCommand::PlayEvent, "event:/SFX/player/Crumbly_Platform_Land");
}

void Activated::Execute(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    // The later of the two decides: with a 2 second countdown, a 1 second clip waits for the
    // countdown, while a 3 second clip holds the crumble back until it ends.
    if (platform.Animation() && ClipFinished(platform.Animation()) && platform.crumbleRequest)
        platform.machine.ChangeState(Crumble::GetInstance());
}

void Crumble::Enter(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    RectangleCollider* collider = platform.Rectangle();
    if (!platform.Animation() || !collider)
        return;
    collider->SetEnabled(false);
    PlayClip(platform.Animation(), "Prp_Anim_Crumble_01", false);
}

void Crumble::Execute(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    // The crumble clip is not waited for, so a "RespawnTimer" shorter than the clip cuts it off.
    if (platform.respawnRequest)
        platform.machine.ChangeState(Respawn::GetInstance());
}

void Respawn::Enter(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    PlayClip(platform.Animation(), "Prp_Anim_Respawn_01", false);
}

void Respawn::Execute(Behavior& owner)
{
    FallingPlatformBehavior& platform = Platform(owner);
    if (platform.Animation() && ClipFinished(platform.Animation()))
        platform.machine.ChangeState(Idle::GetInstance());
}

} // namespace FallingPlatStates

} // namespace Vesk
