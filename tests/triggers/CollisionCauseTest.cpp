// The collision cause in a running world: crates fall onto a floor whose trigger looks for them by name
// or by tag.
#include <gtest/gtest.h>

#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "physics/RigidBody.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::RecordingEffect;
using Vesk::Test::WorldHarness;

json Archetypes(const json& cause)
{
    return json::array(
        {{{"Name", "Floor"},
          {"Override", true},
          {"Transform", {{"X", 0.0}, {"Y", 0.0}, {"Width", 400.0}, {"Height", 40.0}}},
          {"RigidBody", {{"Type", "Static"}}},
          {"Rectangle", {{"Width", 400.0}, {"Height", 40.0}, {"Layer", 2}}},
          {"ActionLogic", json::array({{{"Cause", cause}, {"Effect", {{"Type", "RecordingEffect"}}}}})}},
         {{"Name", "Crate"},
          {"Tag", "Box"},
          {"Override", true},
          {"Transform", {{"X", 0.0}, {"Y", 100.0}, {"Width", 20.0}, {"Height", 20.0}}},
          {"RigidBody", {{"Type", "Dynamic"}}},
          {"Rectangle", {{"Width", 20.0}, {"Height", 20.0}, {"Layer", 1}}}}});
}

// A floor with one collision trigger, the crate "Crate" (tag "Box") falling onto it from 100 units up
// (it lands in its 8th frame and rests there), and optionally a second crate "Other" resting beside it.
class CollisionWorld
{
public:
    CollisionWorld(const json& cause, bool withOther, const char* otherTag = "Rock")
        : world(Archetypes(cause), Level(withOther, otherTag))
    {
    }
    static json Level(bool withOther, const char* otherTag)
    {
        json scene = json::array(
            {{{"Name", "Floor"}, {"Archetype", "Floor"}}, {{"Name", "Crate"}, {"Archetype", "Crate"}}});
        if (withOther)
            scene.push_back({{"Name", "Other"},
                             {"Archetype", "Crate"},
                             {"Tag", otherTag},
                             {"Transform", {{"X", 150.0}}}});
        return {{"Scene", scene}};
    }

    bool Ready() { return world.ready && Recorder(); }
    RecordingEffect* Recorder()
    {
        GameObject* floor = world.Find("Floor");
        auto* logic = floor ? floor->GetComponent<ActionLogic>() : nullptr;
        return logic ? dynamic_cast<RecordingEffect*>(logic->effect) : nullptr;
    }
    // Activations during n frames.
    int Activations(int n)
    {
        const int before = Recorder()->activations;
        world.Frames(n);
        return Recorder()->activations - before;
    }
    // Puts the crate 100 units up again, at rest.
    void Lift(const char* name)
    {
        auto* transform = world.Get<Transform>(name);
        auto* body = world.Get<RigidBody>(name);
        ASSERT_TRUE(transform && body);
        transform->position.y = 100.0f;
        transform->dirty = true;
        *body->velocityY = 0.0f;
    }

    WorldHarness world;
};

constexpr int Falling = 7; // frames before the crate touches the floor

TEST(CollisionCause, FiresAtEveryFrameOfAMatchingContactByNameOrByTag)
{
    struct Case
    {
        const char* what;
        json cause;
        bool fires;
    };
    const Case cases[] = {
        {"by tag", {{"Type", "Collision"}, {"Tag", "Box"}}, true},
        {"by name", {{"Type", "Collision"}, {"Name", "Crate"}}, true},
        {"either of both", {{"Type", "Collision"}, {"Name", "Nobody"}, {"Tag", "Box"}}, true},
        {"another name", {{"Type", "Collision"}, {"Name", "Other"}}, false},
        {"the name is not the tag", {{"Type", "Collision"}, {"Name", "Box"}}, false},
        {"neither name nor tag", {{"Type", "Collision"}}, false},
    };
    for (const Case& c : cases)
    {
        CollisionWorld world(c.cause, false);
        ASSERT_TRUE(world.Ready()) << c.what;
        EXPECT_EQ(world.Activations(Falling), 0) << c.what;
        EXPECT_EQ(world.Activations(10), c.fires ? 10 : 0) << c.what;
    }
}

TEST(CollisionCause, OncePerFiresOncePerStretchOfContact)
{
    CollisionWorld world({{"Type", "Collision"}, {"Name", "Crate"}, {"OncePer", true}}, false);
    ASSERT_TRUE(world.Ready());
    EXPECT_EQ(world.Activations(Falling + 10), 1);
    world.Lift("Crate"); // a fall without any contact ends the stretch
    EXPECT_EQ(world.Activations(Falling + 10), 1);
}

TEST(CollisionCause, OncePerStretchLastsWhileAnyOtherObjectTouches)
{
    CollisionWorld crowded({{"Type", "Collision"}, {"Name", "Crate"}, {"OncePer", true}}, true);
    ASSERT_TRUE(crowded.Ready());
    EXPECT_EQ(crowded.Activations(Falling + 10), 1);
    crowded.Lift("Crate");
    EXPECT_EQ(crowded.Activations(Falling + 10), 0);
    crowded.Lift("Crate");
    crowded.Lift("Other");
    EXPECT_EQ(crowded.Activations(Falling + 10), 1);
}

TEST(CollisionCause, DoOnceStopsItForGoodAfterTheFirstMatchingFrame)
{
    // Both crates are tagged "Box" and land in the same frame: two matching contacts, one activation.
    CollisionWorld world({{"Type", "Collision"}, {"Tag", "Box"}, {"DoOnce", true}}, true, "Box");
    ASSERT_TRUE(world.Ready());
    EXPECT_EQ(world.Activations(Falling + 10), 1);
    world.Lift("Crate");
    world.Lift("Other");
    EXPECT_EQ(world.Activations(Falling + 10), 0);
}

TEST(CollisionCause, AContactWhoseObjectIsGoneMatchesNothing)
{
    CollisionWorld world({{"Type", "Collision"}, {"Name", "Crate"}}, false);
    ASSERT_TRUE(world.Ready());
    EXPECT_EQ(world.Activations(Falling + 2), 2);
    // Hidden, the floor stops registering and keeps its last contacts; the crate goes meanwhile.
    GameObject* floor = world.world.Find("Floor");
    auto* collider = dynamic_cast<Collider*>(floor->FindComponent(Collider::Family()));
    floor->started = false;
    world.world.Find("Crate")->dead = true;
    world.world.Frames(2);
    ASSERT_FALSE(collider->contacts.empty());
    ASSERT_FALSE(collider->contacts.front().OtherAlive());
    // Shown again, its first update reads the old list before the physics step refills it.
    floor->started = true;
    EXPECT_EQ(world.Activations(3), 0);
}

} // namespace
} // namespace Vesk
