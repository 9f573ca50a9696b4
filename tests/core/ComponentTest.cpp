/*
 * Follows a component through its life: written in full or as differences, made from JSON or by
 * cloning, attached to an object, looked up by family, registered by type name and destroyed. Most
 * cases start from a ProbeComponent with its default values, change a few properties and compare
 * the resulting JSON or fields. Components made by Clone or CreateFromJson go straight into a
 * unique_ptr, while each GameObject is ended with Destroy. Where registrations matter, the case
 * steps the fixture's bus by hand with Deliver.
 */
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "support/BusFixture.hpp"
#include "support/ProbeComponent.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Test::ProbeComponent;
using ShapeLike = Test::ShapeLike;
using SheetLike = Test::SheetLike;

class ComponentTest : public Test::BusFixture
{
};

TEST_F(ComponentTest, FullFormMergesOwnPropertiesOverTheBase)
{
    ProbeComponent probe;
    probe.SetEnabled(false);
    NamedJson written = probe.Serialize();
    EXPECT_EQ(written.name.str(), "ProbeComponent");
    // Enabled comes from the base class and the other four from the probe itself, so one flat
    // object must hold both sets. Values such as 1.5 are exact in binary, so no tolerance is
    // needed.
    EXPECT_EQ(written.value, (json{{"Enabled", false},
                                   {"Speed", 1.5},
                                   {"Count", 3},
                                   {"Label", ""},
                                   {"Velocity", {{"X", 0.0}, {"Y", 0.0}}}}));
}

TEST_F(ComponentTest, OwnMemberNamedLikeABasePropertyWins)
{
    struct Shadowing : ProbeComponent
    {
        NamedJson Serialize() const override
        {
            // Takes its name from the base class's own table, so two properties compete for the
            // key "Enabled". This one holds true and the base is set to false below, which makes
            // the winner visible.
            const Property<bool> enabled(&Component::Table().Name(ComponentKey::Enabled), true);
            // Built from the address of a local property, so it is usable only until this function
            // returns; SerializeWith hands back finished JSON.
            const PropertyVariables mine{{0, &enabled}};
            return SerializeWith(mine);
        }
    };
    Shadowing component;
    component.SetEnabled(false);
    EXPECT_EQ(component.Serialize().value["Enabled"], json(true));
}

TEST_F(ComponentTest, RelativeFormHoldsOnlyDifferences)
{
    ProbeComponent archetype;
    std::unique_ptr<Component> same(archetype.Clone());
    // With no differences the name is still filled in, but the value is null rather than an empty
    // object.
    NamedJson identical = same->SerializeRelative(archetype);
    EXPECT_EQ(identical.name.str(), "ProbeComponent");
    EXPECT_TRUE(identical.value.is_null());

    auto* changed = static_cast<ProbeComponent*>(same.get());
    changed->Speed() = 4.0f;
    changed->SetEnabled(false);
    // Only the two changed properties appear; Count, Label and Velocity still match the archetype
    // and are left out.
    EXPECT_EQ(same->SerializeRelative(archetype).value, (json{{"Enabled", false}, {"Speed", 4.0}}));
}

TEST_F(ComponentTest, CreateFromJsonStartsFromThePrototype)
{
    ProbeComponent prototype;
    prototype.Speed() = 9.0f;
    // The JSON names neither Speed nor Label. Speed must therefore come out as the prototype's 9,
    // not the class default of 1.5, while Count goes from 3 to 8.
    std::unique_ptr<Component> made(prototype.CreateFromJson(json{{"Count", 8}, {"Enabled", false}}));
    auto* probe = dynamic_cast<ProbeComponent*>(made.get());
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Speed(), 9.0f);
    EXPECT_EQ(probe->properties.Get<Property<int>>(Vesk::Test::ProbeKey::Count)->value, 8);
    EXPECT_FALSE(probe->IsEnabled());
    EXPECT_EQ(probe->GetOwner(), nullptr);
    EXPECT_EQ(probe->listeners.Size(), 0u);
    // The JSON is applied to a copy: the prototype still has its own Count after the creation.
    EXPECT_EQ(prototype.properties.Get<Property<int>>(Vesk::Test::ProbeKey::Count)->value, 3);
}

TEST_F(ComponentTest, CloneKeepsValuesAndDropsOwnerAndRegistrations)
{
    ProbeComponent original;
    original.SetEnabled(false);
    original.listeners.Listen(MessageType::Input, [](MessageData*, void*) {});
    GameObject* object = new GameObject;
    original.SetOwner(object);
    std::unique_ptr<Component> clone(original.Clone());
    EXPECT_FALSE(clone->IsEnabled());
    EXPECT_EQ(clone->GetOwner(), nullptr);
    EXPECT_EQ(clone->listeners.Size(), 0u);
    EXPECT_TRUE(clone->GetName() == ProbeComponent::Family());
    clone->SetEnabled(true);
    EXPECT_FALSE(original.IsEnabled()); // "Enabled" is cloned, not shared
    object->Destroy();
}

TEST_F(ComponentTest, DestroyingAComponentWithdrawsItsRegistrations)
{
    int heard = 0;
    struct Listening : ProbeComponent
    {
        int* heard = nullptr;
    };
    // Allocated with new so that it can be deleted between two deliveries.
    auto* component = new Listening;
    // Must be set before any input is delivered, because the callback dereferences it.
    component->heard = &heard;
    component->listeners.ListenObject(MessageType::Input, [](MessageData*, void* owner) {
        ++*static_cast<Listening*>(owner)->heard;
    });
    // Makes the registration active; the press posted next would otherwise find no active
    // listener.
    Deliver();
    (new InputMessageData(65, 1, 0))->Post();
    Deliver();
    // The release posted after this must not reach the callback, which would read the deleted
    // component through its owner pointer. The count therefore stays at 1.
    delete component;
    (new InputMessageData(65, 0, 0))->Post();
    Deliver();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(bus->ObjectListenerCount(MessageType::Input), 0u);
}

TEST_F(ComponentTest, FirstOfFamilyLookups)
{
    GameObject* object = new GameObject;
    auto* shape = new ShapeLike;
    auto* sheet = new SheetLike;
    auto* probe = new ProbeComponent;
    // The order of adding matters: the shape comes before the sheet and both belong to the family
    // "Sprite", so the shape is the one a first-of-family lookup finds.
    object->AddComponent(shape);
    object->AddComponent(probe);
    object->AddComponent(sheet);

    EXPECT_EQ(object->GetComponent<ShapeLike>(), shape);
    EXPECT_EQ(object->GetComponent<SheetLike>(), nullptr); // the first sprite is not a sheet
    EXPECT_EQ(object->GetComponentsByName("Sprite"), (std::vector<Component*>{shape, sheet}));
    // The search goes by family name, "Probe", not by the type name "ProbeComponent" that is
    // written to JSON.
    EXPECT_EQ(object->FindComponent("Probe"), probe);
    EXPECT_EQ(object->FindComponent("Light"), nullptr);
    EXPECT_EQ(probe->GetComponent<ShapeLike>(), shape);
    EXPECT_EQ(probe->GetComponentsByName("Sprite").size(), 2u);

    // A component without an owner has no siblings to search: the lookups give null and an empty
    // list.
    ProbeComponent loose;
    EXPECT_EQ(loose.GetComponent<ShapeLike>(), nullptr);
    EXPECT_TRUE(loose.GetComponentsByName("Sprite").empty());
    object->Destroy();
}

TEST_F(ComponentTest, RegistryKeepsTheFirstPrototypeAndWalksInHashOrder)
{
    // The type names of the game's component classes, in the order a walk of the registry meets them.
    const std::vector<std::string> walkOrder{
        "TileMap",        "SpriteSpine",       "FallingPlatformBehavior", "FlameBehavior",
        "Rectangle",      "ShadowBehavior",    "OnOffPlatformBehavior",   "RespawnBehavior",
        "SpriteSheet",    "WindBehavior",      "MovingPlatformBehavior",  "AnimationSpine",
        "SpiderBehavior", "Transform",         "CamFollow",               "RigidBody",
        "TorchBehavior",  "Circle",            "ActionLogic",             "Emitter",
        "ButtonBehavior", "Light",             "ShadowWallBehavior",      "WebBehavior",
        "SpriteShape",    "PlayerBehavior",    "AnimationSequence",       "WormBehavior",
        "FlowerBehavior"};
    // A private registry filled in another order, with prototypes named like the real classes.
    ComponentRegistry registry;
    // The registry is given raw pointers, so this vector keeps the prototypes alive for the walk.
    // When it grows, only the unique_ptrs move; the registered addresses stay valid.
    std::vector<std::unique_ptr<ProbeComponent>> prototypes;
    // Registers from the back, FlowerBehavior first and TileMap last, so a registry that merely
    // kept insertion order would fail the comparison below.
    for (auto it = walkOrder.rbegin(); it != walkOrder.rend(); ++it)
    {
        prototypes.push_back(std::make_unique<ProbeComponent>(ProbeComponent::Family(), *it));
        EXPECT_TRUE(registry.Register(prototypes.back().get()));
    }
    // A second prototype under a taken name is refused, and Find goes on returning something other
    // than it.
    ProbeComponent second(ProbeComponent::Family(), "Transform");
    EXPECT_FALSE(registry.Register(&second));
    EXPECT_NE(registry.Find("Transform"), &second);
    EXPECT_EQ(registry.Find("NoSuchType"), nullptr);

    std::vector<std::string> walked;
    for (const auto& [type, prototype] : registry.Entries())
        walked.push_back(type.str());
    EXPECT_EQ(walked, walkOrder);
}

TEST_F(ComponentTest, GlobalRegistryCreatesByTypeName)
{
    // Static, so the prototype is made and registered once per process even if the test is
    // repeated, and is never freed while the global registry can still be asked for it.
    static ProbeComponent* prototype = [] {
        auto* made = new ProbeComponent(ProbeComponent::Family(), "ProbeForCreate");
        ComponentRegistry::Global().Register(made);
        return made;
    }();
    // The whole number 2 is accepted for a float property.
    std::unique_ptr<Component> made(CreateComponent("ProbeForCreate", json{{"Speed", 2}}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<ProbeComponent*>(made.get())->Speed(), 2.0f);
    EXPECT_EQ(prototype->Speed(), 1.5f);
    EXPECT_EQ(CreateComponent("Unregistered", json::object()), nullptr);
}

TEST_F(ComponentTest, RoundTripThroughJson)
{
    // Every fraction here is exact in a float, so reading and writing back cannot alter a digit.
    const json written{{"Enabled", false},
                       {"Speed", 0.25},
                       {"Count", -4},
                       {"Label", "Torch"},
                       {"Velocity", {{"X", 1.5}, {"Y", -2.0}}}};
    ProbeComponent prototype;
    std::unique_ptr<Component> made(prototype.CreateFromJson(written));
    EXPECT_EQ(made->Serialize().value, written);
    std::unique_ptr<Component> again(prototype.CreateFromJson(made->Serialize().value));
    EXPECT_TRUE(again->SerializeRelative(*made).value.is_null());
    // Compares the text as well, since JSON equality treats -2 and -2.0 as the same number while a
    // saved file would differ.
    EXPECT_EQ(again->Serialize().value.dump(2), written.dump(2));
}

} // namespace
} // namespace Vesk
