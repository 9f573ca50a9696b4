/*
 * Runs a wall that chases the player from the left. Start anchors it, Update either counts down or
 * drives it through its RigidBody's velocity, and OnCollision turns a touch into a respawn and a
 * new wait. The value tying these together is countdown, which gates the movement.
 * PlaceBehindPlayer does the repositioning for the start, the distance limit and the reset alike.
 */
#include "behaviours/ShadowWallBehavior.hpp"

#include <cmath>

#include "behaviours/EnemyHelpers.hpp"
#include "behaviours/EnemyReset.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, ShadowWallBehavior> shadowWallPrototype;

// The cast in the callback is unchecked, so the callback relies on being handed a
// ShadowWallBehavior.
const bool shadowWallResetFiled = RegisterEnemyReset({2, false, "Shadow Wall", "ShadowWallBehavior", false,
                                                      [](Behavior& enemy) {
                                                          static_cast<ShadowWallBehavior&>(enemy).Reset();
                                                      }});

const char* const WallSound = "event:/SFX/enemy/End_Whispers";

// The object's world position (its matrix brought up to date); the origin without a Transform.
glm::vec2 WorldOf(const GameObject* object)
{
    auto* placed = object ? object->GetComponent<Transform>() : nullptr;
    if (!placed)
        return glm::vec2(0.0f);
    // Moving an object here only writes its position and marks it dirty, so the matrix is
    // refreshed before the world position is read.
    placed->UpdateMatrix();
    return placed->WorldPosition();
}

} // namespace

const Hash_String& ShadowWallBehavior::TypeName()
{
    static const Hash_String name("ShadowWallBehavior");
    return name;
}

const PropertyTable<ShadowWallKey>& ShadowWallBehavior::Table()
{
    static const PropertyTable<ShadowWallKey> table{
        Field(ShadowWallKey::Distance, "Distance", 1.0f),
        Field(ShadowWallKey::Speed, "Speed", 1.0f),
        Field(ShadowWallKey::Delay, "Delay", 1.0f),
        Field(ShadowWallKey::MaxDistance, "MaxDistance", 1.0f),
    };
    return table;
}

bool ShadowWallBehavior::Ready() const
{
    // The reference is tested first because the player is dereferenced right after it.
    return player && player.Get()->GetComponent<Transform>() && GetComponent<Transform>() &&
        GetComponent<AnimationSpine>();
}

void ShadowWallBehavior::PlaceBehindPlayer(float gap)
{
    auto* placed = GetComponent<Transform>();
    if (!placed || !player)
        return;
    // The height is the wall's own, read before the position is overwritten. With the player at x
    // 500 and a gap of 200, the wall goes to x 300.
    const float wallY = WorldOf(owner).y;
    placed->position = {WorldOf(player.Get()).x - gap, wallY};
    placed->dirty = true;
}

void ShadowWallBehavior::Start()
{
    player.Reset(FindShown(Hash_String("Olvi")));
    if (!player)
        return;
    PlaceBehindPlayer(*distance);
    if (auto* animation = GetComponent<AnimationSpine>())
        animation->SetAnimation("Ene_DarkWall_Anim_Idle_01", true);
    // Update calls Start again whenever Ready fails, so the name is tested to keep a second sound
    // instance from being created.
    if (soundInstance.empty())
    {
        soundInstance = NumberedSoundInstance(WallSound);
        SendAudio(AudioCommand::CreateNamedInstance, WallSound, -1.0f, 0, "", nullptr, glm::vec3(0.0f), soundInstance);
    }
}

void ShadowWallBehavior::Update(float dt)
{
    if (!Ready())
        Start();
    if (!Ready())
        return;
    // The update that brings the countdown to zero does not move the wall yet. With a delay of 1
    // and a dt of 0.25, four updates count down and the fifth sets the velocity.
    if (countdown <= 0.0f)
    {
        if (auto* body = GetComponent<RigidBody>())
        {
            *body->velocityX = *speed;
            *body->velocityY = 0.0f;
        }
        // Farther than the limit on either side: a wall that has overtaken the player goes back behind it.
        if (std::fabs(WorldOf(owner).x - WorldOf(player.Get()).x) > *maxDistance)
            PlaceBehindPlayer(*maxDistance);
    }
    else
    {
        countdown -= dt;
    }
    // Read after any pull back behind the player, so the sound follows the wall to its new place
    // in the same update.
    const glm::vec2 at = WorldOf(owner);
    SendAudio(AudioCommand::SetEvent3D, soundInstance, -1.0f, 0, "", nullptr, glm::vec3(at, 0.0f));
}

void ShadowWallBehavior::OnCollision(ContactInfo contact)
{
    static const Hash_String playerName("Olvi");
    if (!contact.OtherAlive() || contact.other->Name() != playerName)
        return;
    if (auto* respawn = FirstBehaviorAs<RespawnBehavior>(contact.other))
        respawn->Respawn();
    // Update leaves the velocity alone while it counts down, so without this stop the wall would
    // keep sliding through the delay.
    if (auto* body = GetComponent<RigidBody>())
    {
        *body->velocityX = 0.0f;
        *body->velocityY = 0.0f;
    }
    countdown = *delay;
}

void ShadowWallBehavior::Reset() { PlaceBehindPlayer(*distance); }

} // namespace Vesk
