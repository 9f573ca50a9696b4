#pragma once

#include "core/ComponentBase.hpp"

namespace Vesk::Test
{

enum class ProbeKey
{
    Speed,
    Count,
    Label,
    Velocity
};

// A concrete component with properties of its own, for exercising the component machinery before the
// real components exist: "Speed" (float 1.5), "Count" (int 3), "Label" (Hash_String), "Velocity"
// {"X", "Y"} (float pair 0, 0). Its family and type names are chosen by the test.
class ProbeComponent : public ComponentBase<ProbeComponent, Component, ProbeKey>
{
public:
    explicit ProbeComponent(const Hash_String& family = Family(), const Hash_String& type = "ProbeComponent")
        : ComponentBase(family), typeName(type)
    {
    }
    ProbeComponent(const ProbeComponent& other) : ComponentBase(other), typeName(other.typeName) {}
    ProbeComponent(const ProbeComponent& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object), typeName(prototype.typeName)
    {
    }

    static const Hash_String& Family();
    static const PropertyTable<ProbeKey>& Table();

    const Hash_String& GetTypeName() const override { return typeName; }
    void Start() override { ++starts; }
    void Update(float) override { ++updates; }
    void Draw() override { ++draws; }
    void SpareHook() override {}

    float& Speed() { return *speed; }

    Bound<float> speed = Bind<float>(ProbeKey::Speed);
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
