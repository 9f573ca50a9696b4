// The rigid-body component: its prototype, JSON forms, body types and per-frame registration.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "physics/RigidBody.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Tests the component by itself, without a physics step. Read() goes through the component factory
// as a level's JSON would, and the fixture's bus and trace record show what the component posts
// and reports.
class RigidBodyTest : public Vesk::Test::BusFixture
{
protected:
    // The caller owns the result. The cast gives null if the factory returns another type, and the
    // tests below use the pointer without checking it.
    std::unique_ptr<RigidBody> Read(const json& object)
    {
        return std::unique_ptr<RigidBody>(
            dynamic_cast<RigidBody*>(CreateComponent(Hash_String("RigidBody"), object)));
    }
};

TEST_F(RigidBodyTest, PrototypeIsAStaticBodyAtRest)
{
    auto* prototype = dynamic_cast<RigidBody*>(ComponentRegistry::Global().Find(Hash_String("RigidBody")));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetName(), "RigidBody");
    EXPECT_EQ(prototype->GetTypeName(), "RigidBody");
    EXPECT_EQ(prototype->Resolution(), CollisionResolution::Static);
    EXPECT_EQ(prototype->type->text, "Static");
    // Serialize() writes every member, defaults included, unlike SerializeRelative() further down.
    // Comparing parsed JSON makes the order of the members irrelevant.
    EXPECT_EQ(prototype->Serialize().value,
              json::parse(R"({"Acceleration": {"X": 0.0, "Y": 0.0}, "Drag": 0.0, "Enabled": true,
                              "Rotation": 0.0, "Type": "Static", "Velocity": {"X": 0.0, "Y": 0.0}})"));
    // The answer must not depend on the argument, which is null here.
    EXPECT_TRUE(prototype->IsInView(nullptr));
}

// One spelling of a body type, the value it must resolve to, and whether reading it has to leave a
// trace.
struct TypeCase
{
    const char* text;
    CollisionResolution value;
    bool traced;
};

class BodyTypeTest : public RigidBodyTest, public testing::WithParamInterface<TypeCase>
{
};

TEST_P(BodyTypeTest, ReadsItsTextAndWritesItBackUnchanged)
{
    const TypeCase& c = GetParam();
    auto body = Read({{"Type", c.text}});
    EXPECT_EQ(body->Resolution(), c.value);
    const std::string trace = std::string("No corresponding CollisionResolution found for: \"") + c.text +
                              "\". Check spelling. Returning Static as default.";
    // Checked in both directions: an unknown text must be reported, and a known one must not be.
    EXPECT_EQ(traces->Contains(trace, 1), c.traced);
    // The text is kept as it was read, even when it resolves to the default. A misspelled
    // "Dyanamic" behaves as Static but is saved as "Dyanamic", so loading and saving does not
    // alter the data.
    EXPECT_EQ(body->Serialize().value["Type"], c.text);
}

// "dynamic" shows that matching depends on case. The suffix makes the test names of "Dynamic" and
// "dynamic" differ by more than their case.
INSTANTIATE_TEST_SUITE_P(Types, BodyTypeTest,
                         testing::Values(TypeCase{"Dynamic", CollisionResolution::Dynamic, false},
                                         TypeCase{"Kinematic", CollisionResolution::Kinematic, false},
                                         TypeCase{"Static", CollisionResolution::Static, false},
                                         TypeCase{"None", CollisionResolution::None, false},
                                         TypeCase{"dynamic", CollisionResolution::Static, true},
                                         TypeCase{"Dyanamic", CollisionResolution::Static, true}),
                         [](const auto& info) {
                             return std::string(info.param.text) + (info.param.traced ? "Traced" : "");
                         });

TEST_F(RigidBodyTest, ValuesOfEveryBodyTypeHaveATextAndOthersTrace)
{
    EXPECT_EQ(ResolutionTypeString(CollisionResolution::Dynamic), "Dynamic");
    EXPECT_EQ(ResolutionTypeString(CollisionResolution::Kinematic), "Kinematic");
    EXPECT_EQ(ResolutionTypeString(CollisionResolution::Static), "Static");
    EXPECT_EQ(ResolutionTypeString(CollisionResolution::None), "None");
    // Has to come before the next call, which traces on purpose.
    EXPECT_TRUE(traces->Traces().empty());
    // 4 is none of the four values checked above, so this reaches the fallback.
    EXPECT_EQ(ResolutionTypeString(static_cast<CollisionResolution>(4)), "Static");
    EXPECT_TRUE(traces->Contains(
        "No corresponding string found given CollisionResolution Enum. Returning Static as default.", 1));

    // A None body set from its value writes "None".
    auto body = Read(json::object());
    // Serialize() writes the stored text, so the setter has to replace that text along with the
    // value; otherwise the default "Static" would be written here.
    body->SetResolution(CollisionResolution::None);
    EXPECT_EQ(body->Serialize().value["Type"], "None");
}

TEST_F(RigidBodyTest, JsonFormsCarryTheOwnValuesAndMissingMembersKeepTheirDefaults)
{
    // Leaves out Acceleration, Drag and Enabled, which must then keep the prototype's values.
    auto body = Read(json::parse(R"({"Type": "Dynamic", "Velocity": {"X": 3, "Y": -4}, "Rotation": 1.5})"));
    EXPECT_EQ(*body->velocityX, 3.0f);
    EXPECT_EQ(*body->velocityY, -4.0f);
    EXPECT_EQ(*body->angularSpeed, 1.5f);
    EXPECT_EQ(*body->accelerationY, 0.0f);
    EXPECT_EQ(*body->drag, 0.0f);

    const Component* prototype = ComponentRegistry::Global().Find(Hash_String("RigidBody"));
    // Writes just the members that differ from the prototype, so the three that were left out of
    // the input are missing here too.
    const NamedJson relative = body->SerializeRelative(*prototype);
    EXPECT_EQ(relative.name, "RigidBody");
    EXPECT_EQ(relative.value,
              json::parse(R"({"Rotation": 1.5, "Type": "Dynamic", "Velocity": {"X": 3.0, "Y": -4.0}})"));

    std::unique_ptr<Component> copy(body->Clone());
    auto* cloned = dynamic_cast<RigidBody*>(copy.get());
    *body->velocityX = 10.0f;
    // The fields are reached through a dereference, so a clone that shared them with its source
    // would show 10 here.
    EXPECT_EQ(*cloned->velocityX, 3.0f) << "the clone has values of its own";
    EXPECT_EQ(cloned->Resolution(), CollisionResolution::Dynamic);
}

TEST_F(RigidBodyTest, RegistersEveryFrameOnlyWhileItsObjectIsVisible)
{
    int heard = 0;
    // The address of the counter is the listener's owner and comes back as the callback's void
    // pointer, because a lambda used this way cannot capture it.
    ListenerList listener(&heard);
    listener.Listen(MessageType::ComponentHandle, [](MessageData* m, void* owner) {
        // The same message type carries other components as well, so the name is compared before
        // counting.
        if (static_cast<ComponentHandleMessageData*>(m)->component->GetName() == RigidBody::Family())
            ++*static_cast<int*>(owner);
    });
    Deliver();

    auto* object = new GameObject;
    object->AddComponent(CreateComponent(Hash_String("Transform"), json::object()));
    object->AddComponent(CreateComponent(Hash_String("RigidBody"), json::object()));
    object->Start();
    object->Update(1.0f / 30.0f); // only a Transform: never visible
    Deliver();
    EXPECT_EQ(heard, 0);

    // The override makes the object visible without anything to draw, which its transform alone
    // did not.
    object->SetOverride(true);
    object->Update(1.0f / 30.0f);
    object->Update(1.0f / 30.0f);
    Deliver();
    // Two updates before one delivery give two messages: registrations of the same body are not
    // merged on the bus.
    EXPECT_EQ(heard, 2);
    object->Destroy();
}

} // namespace
} // namespace Vesk
