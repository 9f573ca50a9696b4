/*
 * Tests circles against the camera's view, while both collision tests answer through
 * NotImplemented. Its default result has hit false, so the physics step records no contact when a
 * circle is the tested target.
 */
#include "physics/CircleCollider.hpp"

#include <cmath>

#include <glm/vec4.hpp>

#include "core/CameraView.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, CircleCollider> circlePrototype;

CollisionData NotImplemented()
{
    Trace("Collide: Circle collider is not yet implemented!", 2);
    return CollisionData{};
}

} // namespace

const Hash_String& CircleCollider::TypeName()
{
    static const Hash_String type("Circle");
    return type;
}

const PropertyTable<CircleKey>& CircleCollider::Table()
{
    static const PropertyTable<CircleKey> table{Field(CircleKey::Radius, "Radius", 0.0f)};
    return table;
}

CircleCollider::CircleCollider() : ComponentBase(ColliderShapeConversion(ColliderShape::Circle, TypeName().str())) {}

bool CircleCollider::IsInView(Transform* transform)
{
    if (!transform)
        return false;
    const CameraView* camera = GetCameraView();
    if (!camera)
        return true;
    // WorldPosition relies on the matrix, so a stale one must be rebuilt first.
    if (transform->dirty)
        transform->UpdateMatrix();
    const glm::vec2 at = transform->WorldPosition();
    const glm::vec4 device = camera->ViewProjection() * glm::vec4(at.x, at.y, 0.0f, 1.0f);
    if (device.x > -1.0f && device.x < 1.0f && device.y > -1.0f && device.y < 1.0f)
        return true;
    // Catches centres outside the square: with Radius 0.1 the limit is about 1.414 + 0.2 = 1.614,
    // so a centre at (1.5, 0) passes and one at (1.2, 1.2), about 1.697 away, fails.
    return std::sqrt(device.x * device.x + device.y * device.y) <= std::sqrt(2.0f) + 2.0f * *radius;
}

CollisionData CircleCollider::Collide(Collider*, RigidBody*, Transform*) { return NotImplemented(); }

CollisionData CircleCollider::Detect(Collider*, RigidBody*) { return NotImplemented(); }

} // namespace Vesk
