// A gameplay behaviour written the way every behaviour is: keys declared once, the rest from ComponentBase.
#include <gtest/gtest.h>

#include "behaviours/Behavior.hpp"
#include "core/ComponentBase.hpp"
#include "core/GameObject.hpp"
#include "core/PrototypeRegistry.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Defines a small behaviour, registers it as a prototype and follows its values through writing,
// cloning and reading. The table gives each key its JSON name and default, and the bound members
// read and write the values held by the component. A game object finds the class by its type name
// in the JSON, so registration has to come before any object is built. Values are layered: table
// defaults first, then the archetype's JSON, then the level object's.
enum class PacerKey
{
    Speed,
    Range
};

// Walks back and forth: "Speed" (2) and "Range" {"Min", "Max"} (-1, 1); the distance walked is run-time
// state.
class PacerBehavior : public ComponentBase<PacerBehavior, Behavior, PacerKey>
{
public:
    PacerBehavior() : ComponentBase(TypeName()) {}
    // Passes only the base on, so the members below run their own initialisers: the bounds attach
    // to this object's values and walked starts at 0. A defaulted copy constructor would copy the
    // bounds and the distance from the other object.
    PacerBehavior(const PacerBehavior& other) : ComponentBase(other) {}
    PacerBehavior(const PacerBehavior& prototype, const json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName()
    {
        // Built on first use, so the name is ready even when the prototype below is constructed
        // during static initialisation. The table relies on the same rule.
        static const Hash_String type("PacerBehavior");
        return type;
    }
    static const PropertyTable<PacerKey>& Table()
    {
        static const PropertyTable<PacerKey> table{
            Field(PacerKey::Speed, "Speed", 2.0f),
            FieldPair(PacerKey::Range, "Range", "Min", -1.0f, "Max", 1.0f),
        };
        return table;
    }

    void Start() override {}
    void Update(float dt) override { walked += *speed * dt; }
    void Draw() override {}
    void SpareHook() override {}

    Bound<float> speed = Bind<float>(PacerKey::Speed);
    // Binds just the second half of the pair. "Min" has no member here, yet it is still read and
    // written through the table.
    Bound<float> rangeMax = Bind(PacerKey::Range, &PropertyPair<float, float>::second);
    float walked = 0.0f;
};

// Its constructor does the registering, before the tests run.
const RegisterPrototype<Component, PacerBehavior> pacerPrototype;

class BehaviorTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        // The objects are destroyed while the bus fixture is still up.
        for (GameObject* object : made)
            object->Destroy();
        BusFixture::TearDown();
    }
    // Hands the same pointer back, so an object can be created and noted for TearDown in one
    // expression.
    GameObject* Keep(GameObject* object)
    {
        made.push_back(object);
        return object;
    }
    std::vector<GameObject*> made;
};

TEST_F(BehaviorTest, WrittenUnderItsClassNameInTheBehaviorFamily)
{
    PacerBehavior pacer;
    // GetName gives the family and GetTypeName the class; the JSON is written under the class
    // name.
    EXPECT_TRUE(pacer.GetName() == "Behavior");
    EXPECT_TRUE(pacer.GetTypeName() == "PacerBehavior");
    const NamedJson written = pacer.Serialize();
    EXPECT_EQ(written.name.str(), "PacerBehavior");
    EXPECT_EQ(written.value,
              (json{{"Enabled", true}, {"Speed", 2.0}, {"Range", {{"Min", -1.0}, {"Max", 1.0}}}}));
}

TEST_F(BehaviorTest, ACopyHasItsOwnValuesAndFreshRunTimeState)
{
    PacerBehavior prototype;
    *prototype.speed = 3.0f;
    // Walks 3 * 1 = 3, so the copy's 0 below shows that run-time state is not carried over.
    prototype.Update(1.0f);
    std::unique_ptr<Component> clone(prototype.Clone());
    auto* copy = static_cast<PacerBehavior*>(clone.get());
    EXPECT_EQ(*copy->speed, 3.0f);
    EXPECT_EQ(copy->walked, 0.0f);
    *copy->speed = 5.0f;
    *copy->rangeMax = 7.0f;
    EXPECT_EQ(*prototype.speed, 3.0f) << "the copy's values are bound to its own set";
    EXPECT_EQ(*prototype.rangeMax, 1.0f);
    EXPECT_EQ(copy->Serialize().value["Range"]["Max"], 7.0);
}

TEST_F(BehaviorTest, ReadOverThePrototypeAndWrittenBackAsDifferences)
{
    GameObject* archetype =
        Keep(new GameObject(json{{"Name", "Walker"}, {"PacerBehavior", {{"Speed", 4.0}}}}));
    GameObject* level = Keep(
        new GameObject(*archetype, json{{"Name", "W1"}, {"PacerBehavior", {{"Range", {{"Max", 9.0}}}}}}));
    auto* pacer = level->GetComponent<PacerBehavior>();
    ASSERT_NE(pacer, nullptr);
    EXPECT_EQ(*pacer->speed, 4.0f) << "a member the level does not name keeps the archetype's value";
    EXPECT_EQ(*pacer->rangeMax, 9.0f);
    // Differences are taken per key, and a pair counts as one key: only "Max" changed, but "Min"
    // is written with it. "Speed" equals the archetype's 4 and is left out.
    EXPECT_EQ(level->Serialize(archetype)["PacerBehavior"], (json{{"Range", {{"Min", -1.0}, {"Max", 9.0}}}}));

    GameObject* same = Keep(new GameObject(*archetype, json{{"Name", "W2"}}));
    const json written = same->Serialize(archetype);
    ASSERT_TRUE(written.contains("PacerBehavior"))
        << "a behaviour the archetype has is written even unchanged";
    EXPECT_TRUE(written["PacerBehavior"].is_null());
    // Null therefore reads back as "same as the archetype", giving a speed of 4 and not the
    // table's 2.
    GameObject* reread = Keep(new GameObject(*archetype, written));
    EXPECT_EQ(*reread->GetComponent<PacerBehavior>()->speed, 4.0f);

    // A value of the wrong type is not replaced by the default; the JSON library's exception
    // reaches the caller.
    EXPECT_THROW(PacerBehavior().CreateFromJson(json{{"Speed", "fast"}}), json::type_error);
}

} // namespace
} // namespace Vesk
