// How the furniture's behaviours are written to level and archetype files and read back: which always
// carry "Enabled", which always carry their own properties, and the moving platform's points, which come
// from the object's own JSON alone.
#include <memory>

#include <gtest/gtest.h>

#include "behaviours/FallingPlatformBehavior.hpp"
#include "behaviours/FlowerBehavior.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"
#include "behaviours/OnOffPlatformBehavior.hpp"
#include "behaviours/TorchBehavior.hpp"
#include "behaviours/WebBehavior.hpp"
#include "behaviours/WindBehavior.hpp"
#include "core/ComponentRegistry.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

class FurnitureFormsTest : public Vesk::Test::BusFixture
{
protected:
    // A behaviour made from its registered prototype and the JSON, as an archetype file makes it.
    static std::unique_ptr<Component> Make(const char* type, const json& object)
    {
        return std::unique_ptr<Component>(CreateComponent(Hash_String(type), object));
    }
};

TEST_F(FurnitureFormsTest, TheLevelFormsCarryWhatEachBehaviourAlwaysWrites)
{
    struct Case
    {
        const char* type;
        json archetype;
        json level;
        json relative; // the level object's form against the archetype's
    };
    const Case cases[] = {
        {"TorchBehavior", {{"FlameName", "Fire"}}, {{"FlameName", "Fire"}}, {{"Enabled", true}}},
        {"TorchBehavior", json::object(), {{"RefuelCooldown", 6.0}}, {{"Enabled", true}, {"RefuelCooldown", 6.0}}},
        {"FlowerBehavior", json::object(), {{"LeftFacing", true}}, {{"Enabled", true}, {"LeftFacing", true}}},
        {"FallingPlatformBehavior", json::object(), json::object(), {{"Enabled", true}}},
        {"WindBehavior", json::object(), {{"WaitTimer", 1.0}}, {{"Enabled", true}, {"WaitTimer", 1.0}}},
        {"WebBehavior", json::object(), json::object(), {{"Enabled", true}}},
        // "On" is written whatever it is.
        {"OnOffPlatformBehavior", json::object(), json::object(), {{"Enabled", true}, {"On", true}}},
        // Every own property, the points in full; "Enabled" only when it differs.
        {"MovingPlatformBehavior", json::object(), json::object(),
         {{"Loop", true}, {"Speed", 5.0}, {"Destinations", nullptr}}},
        {"MovingPlatformBehavior", json::object(), {{"Enabled", false}, {"Destinations", {{{"X", 1.0}, {"Y", 2.0}}}}},
         {{"Enabled", false}, {"Loop", true}, {"Speed", 5.0}, {"Destinations", {{{"X", 1.0}, {"Y", 2.0}}}}}},
    };
    for (const Case& c : cases)
    {
        const auto archetype = Make(c.type, c.archetype);
        ASSERT_NE(archetype, nullptr) << c.type;
        const auto level = std::unique_ptr<Component>(archetype->CreateFromJson(c.level));
        const NamedJson relative = level->SerializeRelative(*archetype);
        EXPECT_TRUE(relative.name == c.type);
        EXPECT_EQ(relative.value, c.relative) << c.type << " " << c.level;
        // The full form holds every own property over "Enabled" and reads back to the same form.
        const NamedJson full = level->Serialize();
        EXPECT_TRUE(full.value.contains("Enabled")) << c.type;
        const auto again = Make(c.type, full.value);
        EXPECT_EQ(again->Serialize().value, full.value) << c.type;
    }
}

TEST_F(FurnitureFormsTest, APlatformsPointsComeFromItsOwnJsonAlone)
{
    const json two = json::array({{{"X", 1.0}, {"Y", 2.0}}, {{"X", 3.0}, {"Y", 4.0}}});
    const auto archetype = Make("MovingPlatformBehavior", {{"Destinations", two}});
    auto* platform = dynamic_cast<MovingPlatformBehavior*>(archetype.get());
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(platform->Count(), 2u);

    // A level object that overrides only the speed has no points of its own.
    const auto speedOnly = std::unique_ptr<Component>(archetype->CreateFromJson({{"Speed", 9.0}}));
    EXPECT_EQ(static_cast<MovingPlatformBehavior*>(speedOnly.get())->Count(), 0u);
    // One that lists points has exactly those.
    const auto own = std::unique_ptr<Component>(
        archetype->CreateFromJson({{"Destinations", json::array({{{"X", 7.0}, {"Y", 8.0}}})}}));
    auto* ownPlatform = static_cast<MovingPlatformBehavior*>(own.get());
    ASSERT_EQ(ownPlatform->Count(), 1u);
    EXPECT_EQ(ownPlatform->PointAt(0), glm::vec2(7.0f, 8.0f));
    // A copy keeps the points, heading for the first.
    const auto copy = std::unique_ptr<Component>(archetype->Clone());
    auto* copied = static_cast<MovingPlatformBehavior*>(copy.get());
    ASSERT_EQ(copied->Count(), 2u);
    EXPECT_EQ(copied->PointAt(1), glm::vec2(3.0f, 4.0f));
    EXPECT_EQ(copied->destination, 0u);
}

TEST_F(FurnitureFormsTest, APlatformWithoutItsBodyOrTransformSaysSo)
{
    auto* object = new GameObject(json{{"Name", "Lift"}, {"MovingPlatformBehavior", json::object()}});
    Deliver();
    EXPECT_TRUE(traces->Contains("Parent of MovingPlatform Component has either no Transform or no Rigid Body.", 1));
    auto* platform = object->GetComponent<MovingPlatformBehavior>();
    ASSERT_NE(platform, nullptr);
    platform->Start();
    platform->Update(1.0f / 30.0f); // does nothing without a Transform
    EXPECT_EQ(platform->destination, 0u);
    object->Destroy();
}

} // namespace
} // namespace Vesk
