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

PropertyVariables MakeCircleProperties()
{
    const Property<float> radius(CircleCollider::PropertyNames(0), 0.0f);
    return PropertyVariables{{0, &radius}};
}

CollisionData NotImplemented()
{
    Trace("Collide: Circle collider is not yet implemented!", 2);
    return CollisionData{};
}

} // namespace

const std::string* CircleCollider::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Radius"}};
    return table.Get(key);
}

CircleCollider::CircleCollider()
    : Collider(ColliderShapeConversion(ColliderShape::Circle, "Circle")), own(MakeCircleProperties()),
      radius(&own.Get<Property<float>>(0)->value)
{
}

CircleCollider::CircleCollider(const CircleCollider& other)
    : Collider(other), own(other.own), radius(&own.Get<Property<float>>(0)->value)
{
}

CircleCollider::CircleCollider(const CircleCollider& prototype, const nlohmann::json& object)
    : Collider(prototype, object), own(prototype.own, object), radius(&own.Get<Property<float>>(0)->value)
{
}

nlohmann::json CircleCollider::SerializeDiff(const Component& other) const
{
    const auto* circle = dynamic_cast<const CircleCollider*>(&other);
    return circle ? own.SerializeDiff(circle->own) : own.SerializeAll();
}

bool CircleCollider::DrawImGui()
{
    const bool collider = Collider::DrawImGui();
    const bool shapeDrawn = own.DrawAll();
    return collider && shapeDrawn;
}

NamedJson CircleCollider::SerializeRelative(const Component& archetype) const
{
    return SerializeShapeRelative(archetype, SerializeDiff(archetype));
}

bool CircleCollider::IsInView(Transform* transform)
{
    if (!transform)
        return false;
    const CameraView* camera = GetCameraView();
    if (!camera)
        return true;
    if (transform->dirty)
        transform->UpdateMatrix();
    const glm::vec2 at = transform->WorldPosition();
    const glm::vec4 device = camera->ViewProjection() * glm::vec4(at.x, at.y, 0.0f, 1.0f);
    if (device.x > -1.0f && device.x < 1.0f && device.y > -1.0f && device.y < 1.0f)
        return true;
    return std::sqrt(device.x * device.x + device.y * device.y) <= std::sqrt(2.0f) + 2.0f * *radius;
}

CollisionData CircleCollider::Collide(Collider*, RigidBody*, Transform*) { return NotImplemented(); }

CollisionData CircleCollider::Detect(Collider*, RigidBody*) { return NotImplemented(); }

} // namespace Vesk
