/*
 * Drives the spider enemy around a state machine. Update keeps the two dirt helpers in place, lets
 * the current state act, then measures the distance to the player and sets the range flags for the
 * state's next turn. Collisions and the player's reports raise hit and onGround between updates;
 * Update posts the hit and clears both at its end. The states work on the spider through the
 * accessors, Play and SetVelocityX. Start and Reset both put the machine into Wait.
 */
#include "behaviours/SpiderBehavior.hpp"

#include "behaviours/EnemyHelpers.hpp"
#include "behaviours/EnemyReset.hpp"
#include "behaviours/SpiderStates.hpp"
#include "behaviours/SpineClip.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "render/AnimationSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpiderBehavior> spiderPrototype;

const bool spiderResetFiled = RegisterEnemyReset(
    {0, true, "Spider", "SpiderBehavior", true, [](Behavior& enemy) { static_cast<SpiderBehavior&>(enemy).Reset(); }});

} // namespace

const Hash_String& SpiderBehavior::TypeName()
{
    static const Hash_String name("SpiderBehavior");
    return name;
}

const Hash_String& SpiderBehavior::BurrowName()
{
    static const Hash_String name("Burrow");
    return name;
}

const Hash_String& SpiderBehavior::UnburrowName()
{
    static const Hash_String name("Unburrow");
    return name;
}

const PropertyTable<SpiderKey>& SpiderBehavior::Table()
{
    static const PropertyTable<SpiderKey> table{
        Field(SpiderKey::DistanceToChase, "DistanceToChase", 400.0f),
        Field(SpiderKey::DistanceToAttack, "DistanceToAttack", 200.0f),
        Field(SpiderKey::Speed, "Speed", 300.0f),
        Field(SpiderKey::WaitTimer, "WaitTimer", 5.0f),
        Field(SpiderKey::DangerZone, "DangerZone", 100.0f),
    };
    return table;
}

void SpiderBehavior::Start()
{
    listeners.ListenObject(MessageType::PlayerEvent, &SpiderBehavior::OnPlayerEvent);
    // Wait is entered before the player is looked up, so on a first start the state's entry still
    // finds the player reference empty.
    machine.SetInitial(SpiderStates::Wait::GetInstance());
    player.Reset(FindPlayer());
    SpawnHelpers(BurrowName());
    SpawnHelpers(UnburrowName());
}

void SpiderBehavior::KeepHelper(OwnedObject& helper, const Hash_String& name, float dt)
{
    // A helper that could not be made earlier is tried again in each update. A new one is already
    // aligned and started by SpawnHelpers, and gets its first Update from here a frame later.
    if (!helper)
    {
        SpawnHelpers(name);
        return;
    }
    AlignToParentBottom(owner, helper.Get());
    helper->Update(dt);
}

void SpiderBehavior::Update(float dt)
{
    KeepHelper(unburrow, UnburrowName(), dt);
    KeepHelper(burrow, BurrowName(), dt);
    // The state has to run before the end of this update, where onGround is cleared, or it would
    // never see the player's report.
    machine.Update();
    PlayStepSounds();

    // A missing player measures -1, which counts as near: a spider without a player never comes up.
    const float distance = DistanceTo(player.Get());
    // With the default ranges a distance of 150 sets attack, 300 sets chase and 450 sets neither.
    // Attack is decided first, so the two are not set together.
    attack = distance <= *distanceToAttack;
    chase = !attack && distance <= *distanceToChase;

    AnimationSpine* animation = Animation();
    static const Hash_String swipeEvent("S1_Event_Attack");
    // The swipe sounds even when it misses. With the default DangerZone of 100, an attack begun at
    // a distance of 150 hits only if the gap has closed to 100 by the time the event fires.
    if (machine.IsIn(SpiderStates::Attack::GetInstance()) && animation && HasSpineEvent(*animation, swipeEvent))
    {
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/Spider_swipe");
        if (DistanceTo(player.Get()) <= *dangerZone)
        {
            // The pose holds on the blow until a state entry sets the speed again.
            SetSkeletonSpeed(*this, 0.0f);
            hit = true;
        }
    }
    // The timer is not stopped at zero and may go negative, so it has to be compared as a range,
    // not for equality.
    if (machine.IsIn(SpiderStates::Burrow::GetInstance()))
        waitTimer -= dt;

    (new EnemyEventData(hit))->Post();
    // Cleared only after the post, so a hit raised by a collision since the last update is still
    // reported, and reported once. onGround likewise lasts one update and needs a fresh report
    // each time.
    hit = false;
    onGround = false;
}

void SpiderBehavior::Draw()
{
    if (unburrow)
        unburrow->Draw();
    if (burrow)
        burrow->Draw();
}

void SpiderBehavior::OnCollision(ContactInfo contact)
{
    if (!contact.OtherAlive())
        return;
    static const Hash_String tileMapName("TileMap"), playerName("Olvi");
    if (!tileMap && contact.other->Name() == tileMapName && contact.side == ContactSide::Bottom)
        tileMap.Reset(contact.other);
    if (contact.other->Name() == playerName)
        hit = true;
}

void SpiderBehavior::SpawnHelpers(const Hash_String& name)
{
    // A name other than "Burrow" fills the unburrow slot. When no copy can be made the slot stays
    // as it was, and KeepHelper tries again.
    const bool burrowing = name == BurrowName();
    OwnedObject& slot = burrowing ? burrow : unburrow;
    GameObject* copy = CopyShownArchetype(name);
    if (!copy)
        return;
    slot.Reset(copy);

    auto* placed = copy->GetComponent<Transform>();
    auto* box = copy->GetComponent<RectangleCollider>();
    if (placed && box)
    {
        placed->SetParent(owner);
        // The dirt's picture is drawn larger than the box that stands it on the spider's bottom line.
        if (burrowing)
        {
            *placed->width = 512.0f;
            *placed->height = 512.0f;
            *box->height = 340.0f;
        }
        else
        {
            *placed->width = 341.0f;
        }
        // Comes after the size changes above, so that the radius is worked out from the new size.
        placed->ComputeBoundingRadius();
        placed->dirty = true;
        AlignToParentBottom(owner, copy);
    }
    if (owner)
        TakeSkeletonLayer(*copy, *owner);
    StartHelper(*copy);
    // Starting outside a scene buffer puts the transform back at the archetype's place.
    AlignToParentBottom(owner, copy);

    // Whichever call completes the pair starts "Idle" on both; when Start makes the two, that is
    // the "Unburrow" call. While one archetype is missing, the other helper is not given its clip
    // here.
    if (burrow && unburrow)
    {
        PlaySequence(burrow.Get(), "Idle");
        PlaySequence(unburrow.Get(), "Idle");
    }
}

void SpiderBehavior::PlayStepSounds()
{
    AnimationSpine* animation = Animation();
    static const Hash_String stepEvent("S1_Event_Footstep");
    // At most one step a frame, however many the pose fired.
    if (animation && HasSpineEvent(*animation, stepEvent))
        SendAudio(AudioCommand::PlayEvent, "event:/SFX/enemy/Spider_step");
}

void SpiderBehavior::OnPlayerEvent(MessageData* message, void* owner)
{
    // A report only raises the flag: one with the player in the air does not lower it, so a single
    // grounded report is enough for the frame. The owner pointer is cast unchecked and must be the
    // spider that registered.
    if (message->type == MessageType::PlayerEvent && static_cast<PlayerEventData*>(message)->onGround)
        static_cast<SpiderBehavior*>(owner)->onGround = true;
}

void SpiderBehavior::Reset()
{
    if (auto* placed = GetComponent<Transform>())
    {
        placed->position = {*placed->x, *placed->y};
        placed->dirty = true;
    }
    waitTimer = *waitTime;
    chase = attack = hit = onGround = false;
    // What digging in does: on the player's layer the hidden spider and the player never meet.
    RectangleCollider* box = Box();
    RectangleCollider* playerBox = PlayerBox();
    if (box && playerBox)
        box->SetLayer(playerBox->Layer());
    // Comes last, so that Wait's entry meets a spider whose position, timer, flags and layer are
    // already reset.
    machine.SetInitial(SpiderStates::Wait::GetInstance());
}

AnimationSpine* SpiderBehavior::Animation() const { return GetComponent<AnimationSpine>(); }

RigidBody* SpiderBehavior::Body() const { return GetComponent<RigidBody>(); }

RectangleCollider* SpiderBehavior::Box() const { return GetComponent<RectangleCollider>(); }

TileMapCollider* SpiderBehavior::TileMap() const
{
    GameObject* map = tileMap.Get();
    return map ? map->GetComponent<TileMapCollider>() : nullptr;
}

RectangleCollider* SpiderBehavior::PlayerBox() const
{
    GameObject* object = player.Get();
    return object ? object->GetComponent<RectangleCollider>() : nullptr;
}

void SpiderBehavior::Play(const char* clip, bool loop, float playbackSpeed)
{
    AnimationSpine* animation = Animation();
    PlayClip(animation, clip, loop);
    // A speed of 1 is not written, which leaves the skeleton at the speed it has after PlayClip.
    // Other speeds are written once the clip is set.
    if (animation && playbackSpeed != 1.0f)
        SetSkeletonSpeed(*this, playbackSpeed);
}

void SpiderBehavior::SetVelocityX(float value)
{
    // Only the horizontal part is written, so a fall in progress goes on while a state steers the
    // spider.
    if (RigidBody* body = Body())
        *body->velocityX = value;
}

} // namespace Vesk
