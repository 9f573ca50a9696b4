#pragma once

#include "core/Component.hpp"
#include "core/Property.hpp"
#include "physics/CollisionResolution.hpp"

namespace Vesk
{

// The family of collision shapes: "Collider", with the shape's text as the type name ("Circle",
// "Rectangle", "TileMap"). Every collider has a "Layer"; while its object is started and visible it
// registers with the physics system every frame.
class Collider : public Component
{
public:
    explicit Collider(ColliderShape shape);
    Collider(const Collider& other);
    Collider(const Collider& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // 0 "Layer".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(properties); }
    const Hash_String& GetTypeName() const override { return shapeName; }
    void Start() override {}
    // Registers the collider for this frame's physics step.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}

    const ColliderShapeConversion& GetShape() const { return shape; }

    PropertyVariables properties;
    unsigned* layer;
    ColliderShapeConversion shape;
    Hash_String shapeName;
};

} // namespace Vesk
