// The distance causes in a running world: the frames at which they fire while the other object moves,
// the lantern that "FuelNeeded" asks, and objects destroyed while a cause keeps them.
#include <gtest/gtest.h>

#include "behaviours/FlameBehavior.hpp"
#include "core/Transform.hpp"
#include "render/Sprite.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/CauseEnterDistance.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::RecordingEffect;
using Vesk::Test::WorldHarness;

// The watcher at the origin carries the cause; "Walker" is moved along the x axis by the test.
json Archetypes(const json& cause, bool withLantern = false)
{
    json archetypes{
        {{"Name", "Watcher"},
         {"Override", true},
         {"Transform", {{"X", 0.0}, {"Y", 0.0}, {"Width", 10.0}, {"Height", 10.0}}},
         {"SpriteSheet", json::object()},
         {"ActionLogic", json::array({{{"Cause", cause}, {"Effect", {{"Type", "RecordingEffect"}}}}})}},
        {{"Name", "Walker"}, {"Override", true}, {"Transform", {{"X", 0.0}, {"Y", 0.0}}}}};
    if (withLantern)
        archetypes.push_back({{"Name", "Lantern"},
                              {"Override", true},
                              {"Transform", json::object()},
                              {"FlameBehavior", json::object()}});
    return archetypes;
}

json Level(bool withLantern = false)
{
    json scene = json::array(
        {{{"Name", "Watcher"}, {"Archetype", "Watcher"}}, {{"Name", "Walker"}, {"Archetype", "Walker"}}});
    if (withLantern)
        scene.push_back({{"Name", "Flame"}, {"Archetype", "Lantern"}});
    return {{"Scene", scene}};
}

// A world holding one distance cause, run frame by frame with the walker placed before each frame.
class DistanceWorld
{
public:
    explicit DistanceWorld(const json& cause, bool withLantern = false)
        : world(Archetypes(cause, withLantern), Level(withLantern))
    {
    }

    bool Ready() { return world.ready && Recorder() && world.Find("Walker"); }
    RecordingEffect* Recorder()
    {
        GameObject* watcher = world.Find("Watcher");
        auto* logic = watcher ? watcher->GetComponent<ActionLogic>() : nullptr;
        return logic ? dynamic_cast<RecordingEffect*>(logic->effect) : nullptr;
    }
    void Place(const char* name, float x)
    {
        auto* transform = world.Get<Transform>(name);
        ASSERT_NE(transform, nullptr);
        transform->position = {x, 0.0f};
        transform->dirty = true;
    }
    // Runs one frame per distance (the walker placed at that x first); answers the frames (counted from
    // 0) in which the effect was activated.
    std::vector<int> Run(const std::vector<float>& distances)
    {
        std::vector<int> fired;
        for (std::size_t i = 0; i < distances.size(); ++i)
        {
            Place("Walker", distances[i]);
            const int before = Recorder()->activations;
            world.Frame();
            for (int n = before; n < Recorder()->activations; ++n)
                fired.push_back(static_cast<int>(i));
        }
        return fired;
    }

    WorldHarness world;
};

// n frames at the distance d.
std::vector<float> At(float d, int n)
{
    return std::vector<float>(static_cast<std::size_t>(n), d);
}
std::vector<float> operator+(std::vector<float> a, const std::vector<float>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<int> Range(int from, int to)
{
    std::vector<int> frames;
    for (int i = from; i < to; ++i)
        frames.push_back(i);
    return frames;
}
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct FiringCase
{
    const char* what;
    json cause;
    std::vector<float> distances;
    std::vector<int> fired;
};

TEST(DistanceCauses, FireAtTheFramesTheirConditionAndCountdownGive)
{
    const FiringCase cases[] = {
        {"greater, defaults: every frame at any distinct position",
         {{"Type", "DistanceGreater"}, {"Name", "Walker"}},
         At(50, 3) + At(0, 2) + At(5, 2),
         Range(0, 3) + Range(5, 7)},
        {"greater: strictly farther; equal fires nothing",
         {{"Type", "DistanceGreater"}, {"Name", "Walker"}, {"Distance", 100.0}},
         At(150, 2) + At(100, 3) + At(50, 2) + At(101, 1),
         Range(0, 2) + std::vector<int>{7}},
        {"greater, DoOnce: only the first qualifying frame",
         {{"Type", "DistanceGreater"}, {"Name", "Walker"}, {"Distance", 100.0}, {"DoOnce", true}},
         At(50, 3) + At(150, 4),
         {3}},
        {"enter, Timer -1: every frame inside",
         {{"Type", "DistanceEnter"}, {"Name", "Walker"}, {"Distance", 100.0}},
         At(150, 2) + At(50, 3) + At(100, 2) + At(99, 1),
         Range(2, 5) + std::vector<int>{7}},
        {"enter, Timer 1: the 30th frame inside; frames outside neither advance nor reset the countdown",
         {{"Type", "DistanceEnter"}, {"Name", "Walker"}, {"Distance", 100.0}, {"Timer", 1.0}},
         At(50, 20) + At(200, 20) + At(50, 45),
         {49, 79}},
        {"enter, DoOnce with a Timer above one step: latched at once, never fires",
         {{"Type", "DistanceEnter"},
          {"Name", "Walker"},
          {"Distance", 100.0},
          {"Timer", 1.0},
          {"DoOnce", true}},
         At(50, 40),
         {}},
        {"exit: fires on leaving after having been inside, once per visit",
         {{"Type", "DistanceExit"}, {"Name", "Walker"}, {"Distance", 100.0}},
         At(150, 3) + At(50, 2) + At(150, 3) + At(100, 1) + At(50, 1) + At(100, 1) + At(150, 1),
         {5, 11}},
        {"exit: equal neither arms nor fires",
         {{"Type", "DistanceExit"}, {"Name", "Walker"}, {"Distance", 100.0}},
         At(100, 3) + At(150, 3),
         {}},
        {"exit, Timer 0.1: the pending countdown keeps it armed outside",
         {{"Type", "DistanceExit"}, {"Name", "Walker"}, {"Distance", 100.0}, {"Timer", 0.1}},
         At(50, 1) + At(150, 6),
         {3}},
        {"no object of that name: nothing", {{"Type", "DistanceGreater"}, {"Name", "Nobody"}}, At(50, 3), {}},
    };
    for (const FiringCase& c : cases)
    {
        DistanceWorld world(c.cause);
        ASSERT_TRUE(world.Ready()) << c.what;
        EXPECT_EQ(world.Run(c.distances), c.fired) << c.what;
    }
}

TEST(DistanceCauses, FuelNeededHidesTheOwnersSpriteWhileTheLanternIsOut)
{
    DistanceWorld world(
        {{"Type", "DistanceEnter"}, {"Name", "Walker"}, {"Distance", 100.0}, {"FuelNeeded", true}}, true);
    ASSERT_TRUE(world.Ready());
    auto* flame = dynamic_cast<FlameBehavior*>(world.world.Find("Flame")->FindComponent(Behavior::Family()));
    ASSERT_NE(flame, nullptr);
    Component* sprite = world.world.Find("Watcher")->FindComponent(Sprite::Family());
    ASSERT_NE(sprite, nullptr);

    ASSERT_TRUE(flame->IsLit());
    EXPECT_EQ(world.Run(At(50, 2)), (std::vector<int>{0, 1}));
    EXPECT_TRUE(sprite->IsEnabled());

    flame->machine.ChangeState(FlameStates::Off::GetInstance());
    EXPECT_EQ(world.Run(At(50, 3)), std::vector<int>{});
    EXPECT_FALSE(sprite->IsEnabled());

    // Lit again, it measures as before; the sprite stays hidden, since the cause never shows it.
    flame->machine.ChangeState(FlameStates::On::GetInstance());
    EXPECT_EQ(world.Run(At(50, 2)), (std::vector<int>{0, 1}));
    EXPECT_FALSE(sprite->IsEnabled());
}

TEST(DistanceCauses, AKeptObjectThatIsDestroyedIsLookedUpAgainNeverUsed)
{
    DistanceWorld world(
        {{"Type", "DistanceEnter"}, {"Name", "Walker"}, {"Distance", 100.0}, {"FuelNeeded", true}}, true);
    ASSERT_TRUE(world.Ready());
    auto* cause =
        dynamic_cast<CauseEnterDistance*>(world.world.Find("Watcher")->GetComponent<ActionLogic>()->cause);
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(world.Run(At(50, 1)), std::vector<int>{0});
    ASSERT_EQ(cause->target.Get(), world.world.Find("Walker"));
    ASSERT_NE(cause->Flame(), nullptr);

    // The walker and the lantern go: the cause lets go of both and finds nothing while they are gone.
    world.world.Find("Walker")->dead = true;
    world.world.Find("Flame")->dead = true;
    world.world.Frames(
        2); // reaps them (the second one moves into the first one's slot and goes a frame later)
    EXPECT_EQ(cause->target.Get(), nullptr);
    EXPECT_EQ(cause->Flame(), nullptr);
    const int before = world.Recorder()->activations;
    world.world.Frames(3);
    EXPECT_EQ(world.Recorder()->activations, before);

    // New ones under the same names are found again: the lantern first (an update that finds it does
    // nothing more), then the walker (likewise), then it measures.
    SceneBuffer& scene = world.world.Logic().FrontBuffer();
    for (const char* name : {"Flame", "Walker"})
    {
        GameObject* archetype = nullptr;
        for (GameObject* candidate : scene.archetypes)
        {
            if (candidate->Name() == (std::string(name) == "Flame" ? "Lantern" : "Walker"))
                archetype = candidate;
        }
        ASSERT_NE(archetype, nullptr);
        auto* copy = new GameObject(*archetype);
        copy->SetName(name);
        ASSERT_TRUE(scene.AddObject(copy, true));
        copy->Start();
    }
    EXPECT_EQ(world.Run(At(50, 3)), (std::vector<int>{2}));
    EXPECT_EQ(cause->target.Get(), world.world.Find("Walker"));
    EXPECT_EQ(cause->Flame(), world.world.Find("Flame")->FindComponent(Behavior::Family()));
}

} // namespace
} // namespace Vesk
