/*
 * Decides whether two axis-aligned boxes overlap, where along its motion a mover met the other
 * box, and whether a box is near enough to the camera to be seen. Collide and Detect both accept
 * only a rectangular mover, take world centres through WorldCentre and compare them with
 * BoxesOverlap. Only Collide goes on to a sweep, which relies on the mover's previousPosition
 * still holding the start of its motion. A refused or missed test returns with the hit unset but
 * both owners filled in.
 */
#include "physics/RectangleCollider.hpp"

#include <cmath>

#include "core/CameraView.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/ComponentLookup.hpp"
#include "physics/RigidBody.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RectangleCollider> rectanglePrototype;

// The world position of a transform, its matrix brought up to date first.
glm::vec2 WorldCentre(Transform& transform)
{
    if (transform.dirty)
        transform.UpdateMatrix();
    return transform.WorldPosition();
}

} // namespace

const Hash_String& RectangleCollider::TypeName()
{
    // Built on the first call, so it is ready even while namespace-scope objects such as the
    // prototype above are still being initialised.
    static const Hash_String type("Rectangle");
    return type;
}

const PropertyTable<RectangleKey>& RectangleCollider::Table()
{
    static const PropertyTable<RectangleKey> table{
        Field(RectangleKey::Width, "Width", 0.0f),
        Field(RectangleKey::Height, "Height", 0.0f),
    };
    return table;
}

RectangleCollider::RectangleCollider()
    : ComponentBase(ColliderShapeConversion(ColliderShape::Rectangle, TypeName().str()))
{
}

bool RectangleCollider::IsInView(Transform* transform)
{
    if (!transform)
        return false;
    const CameraView* camera = GetCameraView();
    if (!camera)
        return true;
    const glm::vec2 at = WorldCentre(*transform);
    const glm::vec3 position = camera->Position();
    const glm::vec2 shake = camera->ShakeOffset();
    const float dx = at.x - (position.x + shake.x), dy = at.y - (position.y + shake.y), dz = -position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The radius of the circle around the box: 6 by 8 gives sqrt(9 + 16) = 5, so with a culling
    // radius of 100 the box counts as in view up to and including distance 105. The camera's z is
    // part of that distance.
    const float halfDiagonal = std::sqrt((*width / 2.0f) * (*width / 2.0f) + (*height / 2.0f) * (*height / 2.0f));
    return !(distance > halfDiagonal + camera->CullingRadius());
}

CollisionData RectangleCollider::Collide(Collider* mover, RigidBody*, Transform* moverTransform)
{
    CollisionData data;
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    if (!mover || mover->GetShape().value != ColliderShape::Rectangle)
        return data;
    auto* moving = PhysicsLookup::As<RectangleCollider>(mover);
    Transform* targetTransform = PhysicsLookup::First<Transform>(owner);
    if (!moving || !moverTransform || !targetTransform)
        return data;

    const glm::vec2 targetCentre = WorldCentre(*targetTransform);
    const glm::vec2 moverCentre = WorldCentre(*moverTransform);
    if (!BoxesOverlap(targetCentre, Size(), moverCentre, moving->Size()))
        return data;
    data.result.hit = true;
    if (!owner->FindComponent(RigidBody::Family()))
        return data; // every fraction 1: the mover keeps its whole motion
    // The sweep gets a displacement, not a velocity: from (10, 0) to (14, 0) it is (4, 0). It
    // starts at the previous centre because the current one already overlaps this box.
    const glm::vec2 previous(moverTransform->previousPosition);
    SweptBoxFractions(Size(), moving->Size(), targetCentre, previous, glm::vec2(0.0f), moverCentre - previous,
                      data.result);
    return data;
}

CollisionData RectangleCollider::Detect(Collider* mover, RigidBody*)
{
    CollisionData data;
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    auto* moving = dynamic_cast<RectangleCollider*>(mover);
    // A null mover casts to null, so testing the cast result first also keeps GetShape from being
    // called on it.
    if (!moving || mover->GetShape().value != ColliderShape::Rectangle)
        return data;
    Transform* targetTransform = owner ? owner->GetComponent<Transform>() : nullptr;
    Transform* moverTransform = data.other ? data.other->GetComponent<Transform>() : nullptr;
    if (!targetTransform || !moverTransform)
        return data;
    data.result.hit =
        BoxesOverlap(WorldCentre(*targetTransform), Size(), WorldCentre(*moverTransform), moving->Size());
    return data;
}

} // namespace Vesk
