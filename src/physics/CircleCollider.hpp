#pragma once

#include "physics/Collider.hpp"

namespace Vesk
{

// A circle of "Radius" world units around the owner's world position. Circles take part in view tests;
// their collision tests are not implemented and report no hit (with a level-2 trace).
class CircleCollider : public Collider
{
public:
    CircleCollider();
    CircleCollider(const CircleCollider& other);
    CircleCollider(const CircleCollider& prototype, const nlohmann::json& object);

    // 0 "Radius".
    static const std::string* PropertyNames(int key);

    // Radius when it differs from the other circle's.
    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new CircleCollider(*this, object);
    }
    Component* Clone() const override { return new CircleCollider(*this); }
    // The base panel, Layer, then Radius.
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override;
    NamedJson Serialize() const override { return SerializeShape(&own); }
    // In view when the world position, taken through the camera's view-projection, lies strictly inside
    // the unit square, or within sqrt(2) + 2 * Radius of its centre; always without a camera.
    bool IsInView(Transform* transform) override;

    // Trace "Collide: Circle collider is not yet implemented!" (level 2); no objects, no hit.
    CollisionData Collide(Collider* mover, RigidBody* moverBody, Transform* moverTransform) override;
    CollisionData Detect(Collider* mover, RigidBody* moverBody) override;

    PropertyVariables own;
    float* radius;
};

} // namespace Vesk
