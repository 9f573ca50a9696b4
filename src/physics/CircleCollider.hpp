#pragma once

#include "physics/Collider.hpp"

namespace Vesk
{

enum class CircleKey
{
    Radius
};

// A circle of "Radius" world units around the owner's world position. Circles take part in view tests;
// their collision tests are not implemented and report no hit (with a level-2 trace).
class CircleCollider : public ComponentBase<CircleCollider, Collider, CircleKey>
{
public:
    CircleCollider();
    CircleCollider(const CircleCollider& other) : ComponentBase(other) {}
    CircleCollider(const CircleCollider& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    // "Circle".
    static const Hash_String& TypeName();
    // "Radius" 0.
    static const PropertyTable<CircleKey>& Table();

    // In view when the world position, taken through the camera's view-projection, lies strictly inside
    // the unit square, or within sqrt(2) + 2 * Radius of its centre; always without a camera.
    bool IsInView(Transform* transform) override;

    // Trace "Collide: Circle collider is not yet implemented!" (level 2); no objects, no hit.
    CollisionData Collide(Collider* mover, RigidBody* moverBody, Transform* moverTransform) override;
    CollisionData Detect(Collider* mover, RigidBody* moverBody) override;

    Bound<float> radius = Bind<float>(CircleKey::Radius);
};

} // namespace Vesk
