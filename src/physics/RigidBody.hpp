#pragma once

#include <cstdint>

#include "core/ComponentBase.hpp"
#include "core/MovingBody.hpp"
#include "physics/CollisionResolution.hpp"

namespace Vesk
{

enum class RigidBodyKey
{
    Type,
    Velocity,
    Acceleration,
    Rotation,
    Drag
};

// A body the physics step moves: how the step treats it ("Type": Dynamic, Kinematic, Static, None), its
// velocity and acceleration (world units per second and per second squared), its angular speed in
// radians per second ("Rotation") and a stored "Drag" that no step reads. The prototype is Static at
// rest. While its object is started and visible the body registers with the physics system every frame;
// behaviours move it by writing the velocity between steps. An object's colliders are filed under its
// body's Type (Static without a body).
class RigidBody : public ComponentBase<RigidBody, Component, RigidBodyKey>, public MovingBody
{
public:
    using FloatPair = PropertyPair<float, float>;

    RigidBody() : ComponentBase(Family()) {}
    RigidBody(const RigidBody& other) : ComponentBase(other) {}
    RigidBody(const RigidBody& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& Family();
    // "Type" Static, "Velocity" {"X" 0, "Y" 0}, "Acceleration" {"X" 0, "Y" 0}, "Rotation" 0, "Drag" 0.
    static const PropertyTable<RigidBodyKey>& Table();

    void Start() override {}
    // Registers the body for the next frame's physics step (posted) when the owner is visible.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // "<index>. Rigid Body": the body type combo (picking an item stops the body), velocity and
    // acceleration, the angular speed and drag inputs (applied on Enter) and a "Freeze" button.
    void EditorWindow(unsigned index) override;

    CollisionResolution Resolution() const { return type->value; }
    // Sets the Type from a value (its text from ResolutionTypeString).
    void SetResolution(CollisionResolution value) { *type = CollisionResolutionConversion(value); }
    // Zeroes velocity and acceleration.
    void Freeze();
    glm::vec2 Velocity() const override { return {*velocityX, *velocityY}; }

    Bound<CollisionResolutionConversion> type = Bind<CollisionResolutionConversion>(RigidBodyKey::Type);
    Bound<float> velocityX = Bind<float>(RigidBodyKey::Velocity);
    Bound<float> velocityY = Bind(RigidBodyKey::Velocity, &FloatPair::second);
    Bound<float> accelerationX = Bind<float>(RigidBodyKey::Acceleration);
    Bound<float> accelerationY = Bind(RigidBodyKey::Acceleration, &FloatPair::second);
    Bound<float> angularSpeed = Bind<float>(RigidBodyKey::Rotation);
    Bound<float> drag = Bind<float>(RigidBodyKey::Drag);

    // Bookkeeping of the physics system (not properties, not copied): the filing the body was last
    // registered in, and the step that last integrated it.
    std::uint64_t physicsFiling = 0;
    std::uint64_t integratedStep = 0;
};

} // namespace Vesk
