#pragma once

#include "core/Component.hpp"
#include "core/Property.hpp"
#include "core/PropertyPair.hpp"

namespace Vesk::Test
{

// A concrete component with properties of its own, for exercising the component machinery before the
// real components exist: 0 "Speed" (float 1.5), 1 "Count" (int 3), 2 "Label" (Hash_String), 3 "Velocity"
// {"X", "Y"} (float pair 0, 0). Its family and type names are chosen by the test.
class ProbeComponent : public Component
{
public:
    explicit ProbeComponent(const Hash_String& family = Family(), const Hash_String& type = "ProbeComponent");
    ProbeComponent(const ProbeComponent& other);
    ProbeComponent(const ProbeComponent& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    static const std::string* PropertyNames(int key);

    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new ProbeComponent(*this, object);
    }
    Component* Clone() const override { return new ProbeComponent(*this); }
    nlohmann::json SerializeDiff(const Component& other) const override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(own); }
    const Hash_String& GetTypeName() const override { return typeName; }
    void Start() override { ++starts; }
    void Update(float) override { ++updates; }
    void Draw() override { ++draws; }
    void SpareHook() override {}

    float& Speed() { return own.Get<Property<float>>(0)->value; }

    PropertyVariables own;
    Hash_String typeName;
    int starts = 0, updates = 0, draws = 0;
};

// Components of one family with different classes, for the first-of-family lookup rule.
template <int Which> class SpriteKind : public ProbeComponent
{
public:
    SpriteKind() : ProbeComponent(Family(), Which == 0 ? "SpriteShape" : "SpriteSheet") {}
    static const Hash_String& Family()
    {
        static const Hash_String family("Sprite");
        return family;
    }
};
using ShapeLike = SpriteKind<0>;
using SheetLike = SpriteKind<1>;

} // namespace Vesk::Test
