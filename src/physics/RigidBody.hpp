#pragma once

#include <cstdint>

#include "core/Component.hpp"
#include "core/MovingBody.hpp"
#include "core/PropertyPair.hpp"
#include "physics/CollisionResolution.hpp"

namespace Vesk
{

// A body the physics step moves: how the step treats it ("Type": Dynamic, Kinematic, Static, None), its
// velocity and acceleration (world units per second and per second squared), its angular speed in
// radians per second ("Rotation") and a stored "Drag" that no step reads. The prototype is Static at
// rest. While its object is started and visible the body registers with the physics system every frame;
// behaviours move it by writing the velocity between steps. An object's colliders are filed under its
// body's Type (Static without a body).
class RigidBody : public Component, public MovingBody
{
public:
    RigidBody();
    RigidBody(const RigidBody& other);
    RigidBody(const RigidBody& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // 0 "Type", 1 "Velocity", 2 "X", 3 "Y", 4 "Acceleration", 5 "X", 6 "Y", 7 "Rotation", 8 "Drag".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override { return new RigidBody(*this, object); }
    Component* Clone() const override { return new RigidBody(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(properties); }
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

    PropertyVariables properties;
    CollisionResolutionConversion* type;
    float* velocityX;
    float* velocityY;
    float* accelerationX;
    float* accelerationY;
    float* angularSpeed;
    float* drag;

    // Bookkeeping of the physics system (not properties, not copied): the filing the body was last
    // registered in, and the step that last integrated it.
    std::uint64_t physicsFiling = 0;
    std::uint64_t integratedStep = 0;

private:
    void BindValues();
};

} // namespace Vesk
