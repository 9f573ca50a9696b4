#include "behaviours/MovingPlatformBehavior.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "behaviours/GameplayFacts.hpp"
#include "core/AudioCommand.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PrototypeRegistry.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, MovingPlatformBehavior> movingPrototype;

const char* const MovingSound = "event:/Soundscapes/Platforms_moving";

// The Transform's world position, its matrix brought up to date.
glm::vec2 WorldOf(Transform& transform)
{
    transform.UpdateMatrix();
    return transform.WorldPosition();
}

} // namespace

const Hash_String& MovingPlatformBehavior::TypeName()
{
    static const Hash_String name("MovingPlatformBehavior");
    return name;
}

const PropertyTable<MovingPlatformKey>& MovingPlatformBehavior::Table()
{
    static const PropertyTable<MovingPlatformKey> table{
        Field(MovingPlatformKey::Loop, "Loop", true),
        Field(MovingPlatformKey::Speed, "Speed", 5.0f),
        FieldPairList(MovingPlatformKey::Destinations, "Destinations", "X", 0.0f, "Y", 0.0f),
    };
    return table;
}

MovingPlatformBehavior::MovingPlatformBehavior(const MovingPlatformBehavior& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    destinations->Clear();
    if (object.is_object() && object.contains(*destinations->name))
        destinations->Deserialize(object);
    SetOwner(owner);
}

void MovingPlatformBehavior::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    transform = owner->GetComponent<Transform>();
    body = owner->GetComponent<RigidBody>();
    if (!transform || !body)
        Trace("Parent of MovingPlatform Component has either no Transform or no Rigid Body.", 1);
}

glm::vec2 MovingPlatformBehavior::PointAt(std::size_t index) const
{
    const Point& point = *destinations->elements[index];
    return {point.first, point.second};
}

void MovingPlatformBehavior::Start()
{
    SetOwner(owner);
    destination = 0;
    if (transform && Count() > 0)
    {
        transform->position = PointAt(0);
        transform->dirty = true;
    }
    instanceName = NumberedSoundInstance(MovingSound);
    SendAudio(AudioCommand::CreateNamedInstance, MovingSound, -1.0f, 0, "", nullptr, glm::vec3(0.0f), instanceName);
    SendAudio(AudioCommand::PlayEvent, instanceName);
}

void MovingPlatformBehavior::Update(float)
{
    if (!transform)
        SetOwner(owner);
    if (!transform)
        return;
    glm::vec2 position = WorldOf(*transform);

    if (playing)
    {
        SendAudio(AudioCommand::SetEvent3D, instanceName, -1.0f, 0, "", nullptr,
                  glm::vec3(transform->position, 0.0f));
    }
    else
    {
        SendAudio(AudioCommand::PlayEvent, instanceName);
        std::int32_t answer = 0;
        SendAudio(AudioCommand::IsPlaying, instanceName, -1.0f, 0, "", &answer);
        playing = answer != 0;
    }

    // Points removed while the platform runs leave it without a destination.
    if (destination >= Count())
        return;
    const glm::vec2 target = PointAt(destination);
    // The next step would carry it past the point: it is put on the point instead.
    const float moved = glm::length(position - glm::vec2(transform->previousPosition));
    if (moved > glm::length(target - position))
    {
        transform->position = target;
        transform->dirty = true;
        position = target;
    }
    if (position == target)
        NextDestination();
    SetVelocityToward(position);
}

void MovingPlatformBehavior::NextDestination()
{
    const std::size_t count = Count();
    // A single point has no neighbour: with "Loop" it wraps onto itself, without it is held.
    if (count < 2)
    {
        destination = 0;
        return;
    }
    const std::size_t last = count - 1;
    if (*loop)
        destination = destination >= last ? 0 : destination + 1;
    else if (!reversing)
    {
        if (destination >= last)
        {
            reversing = true;
            destination = last - 1;
        }
        else
        {
            ++destination;
        }
    }
    else if (destination == 0)
    {
        reversing = false;
        destination = 1;
    }
    else
    {
        --destination;
    }
}

void MovingPlatformBehavior::SetVelocityToward(glm::vec2 position)
{
    if (!body)
        return;
    glm::vec2 velocity(0.0f);
    if (destination < Count())
    {
        const glm::vec2 way = PointAt(destination) - position;
        const float distance = glm::length(way);
        // Standing on the destination (a point equal to the one reached) gives no direction: the
        // platform waits there for one update and then turns on.
        if (distance > 0.0f)
            velocity = way / distance * *speed;
    }
    *body->velocityX = velocity.x;
    *body->velocityY = velocity.y;
}

void MovingPlatformBehavior::OnCollision(ContactInfo contact)
{
    static const Hash_String player("Olvi");
    if (!contact.OtherAlive() || contact.other->Name() != player || contact.side != ContactSide::Top)
        return;
    auto* riderTransform = contact.other->GetComponent<Transform>();
    auto* riderBody = contact.other->GetComponent<RigidBody>();
    auto* ownTransform = GetComponent<Transform>();
    auto* ownBody = GetComponent<RigidBody>();
    if (!riderTransform || !riderBody || !ownTransform || !ownBody)
        return;
    const glm::vec2 at = WorldOf(*ownTransform);
    const glm::vec2 displacement = at - glm::vec2(ownTransform->previousPosition);
    const glm::vec2 rider = WorldOf(*riderTransform);
    // Walking left on a platform moving right takes the player the other way by the same amount.
    const bool against = *riderBody->velocityX < 0.0f && *ownBody->velocityX > 0.0f;
    glm::vec2 carried = against ? rider - displacement : rider + displacement;
    // The physics step sweeps the player as if the platform stood still, and once her feet are inside it
    // nothing stops her own fall: she would sink through it while it carries her. A rising platform puts
    // them inside every step; so does standing where a platform is placed (a new object takes part in the
    // step only after its first update). A player whose middle is above the top is put back where riding
    // leaves her: on the top, or, while it goes down, as far into it as it went down in this step, which
    // the next step's sweep lands on its new top.
    const auto* ownBox = GetComponent<RectangleCollider>();
    const auto* riderBox = contact.other->GetComponent<RectangleCollider>();
    if (ownBox && riderBox)
    {
        const float top = at.y + ownBox->Size().y / 2.0f;
        const float floor = top + std::min(displacement.y, 0.0f);
        const float half = riderBox->Size().y / 2.0f;
        if (carried.y >= top && carried.y - half < floor - CollisionTolerance)
            carried.y = floor + half;
    }
    riderTransform->position = carried;
    riderTransform->dirty = true;
}

} // namespace Vesk
