#pragma once

#include "core/Component.hpp"
#include "core/PropertyPair.hpp"
#include "physics/CollisionResolution.hpp"

namespace Vesk
{

// A body the physics step moves: its resolution ("Type"), velocity, acceleration, angular speed and drag.
// While its object is started and visible it registers with the physics system every frame.
class RigidBody : public Component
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
    // Registers the body for this frame's physics step.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    PropertyVariables properties;
    CollisionResolutionConversion* type;
    PropertyPair<float, float>* velocity;
    PropertyPair<float, float>* acceleration;
    float* angularSpeed;
    float* drag;

private:
    void BindValues();
};

} // namespace Vesk
