// ChangeLevel and Destroy in a running world.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/ChangeLevelEffect.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::RecordingEffect;
using Vesk::Test::WorldHarness;

// One object "Thing" whose triggers are the given elements, and a bystander "Other".
WorldHarness World(const json& elements)
{
    // The elements become the whole "ActionLogic" list, so a position in that list is also the
    // index into Logics.
    const json archetypes = json::array(
        {{{"Name", "Thing"}, {"Override", true}, {"Transform", json::object()}, {"ActionLogic", elements}},
         {{"Name", "Other"}, {"Override", true}, {"Transform", json::object()}}});
    return WorldHarness(archetypes, {{"Scene", json::array({{{"Name", "Thing"}, {"Archetype", "Thing"}},
                                                            {{"Name", "Other"}, {"Archetype", "Other"}}})}});
}

// The tests rely on this firing in the third frame: nothing has happened after two.
const json InThirdFrame{{"Type", "Timer"}, {"Timer", 0.05}};

// The object must not be null. The order is that of the JSON list.
std::vector<ActionLogic*> Logics(GameObject* object)
{
    std::vector<ActionLogic*> logics;
    for (Component* component : object->GetComponentsByName(ActionLogic::Family()))
        logics.push_back(static_cast<ActionLogic*>(component));
    return logics;
}

// No frame runs in this test, so the requests come from the direct calls alone. The first effect
// has "DoOnce" set and still records its scene on both of its activations.
TEST(ChangeLevelEffect, TheSceneManagerHoldsTheRequestWhenActivateReturns)
{
    WorldHarness world = World(json::array(
        {{{"Effect", {{"Type", "ChangeLevel"}, {"Level", "Game_SplashScreen"}, {"DoOnce", true}}}},
         {{"Effect", {{"Type", "ChangeLevel"}, {"Level", "Game_Loading"}}}}}));
    ASSERT_TRUE(world.ready);
    std::vector<ActionLogic*> logics = Logics(world.Find("Thing"));
    SceneManager& scenes = world.Logic().Scenes();

    // Sent, not posted: recorded at once, by every activation; a later one replaces it.
    logics[0]->effect->Activate();
    EXPECT_TRUE(scenes.Next() == "Game_SplashScreen");
    logics[1]->effect->Activate();
    EXPECT_TRUE(scenes.Next() == "Game_Loading");
    logics[0]->effect->Activate();
    EXPECT_TRUE(scenes.Next() == "Game_SplashScreen");
    // The request only names the next scene; the current one stays until the game logic is
    // updated.
    EXPECT_TRUE(scenes.Current() == "Game_LevelOne");
    // The flag stays clear after a direct activation, so no work is left for later updates.
    EXPECT_FALSE(logics[0]->effect->activated);
}

// The order of the list decides: the second trigger's request replaces the first one's before the
// scene is switched, so "Game_Loading" never becomes current here.
TEST(ChangeLevelEffect, TwoFiringInOneFrameLoadTheSecondOnesScene)
{
    WorldHarness world = World(json::array(
        {{{"Cause", InThirdFrame}, {"Effect", {{"Type", "ChangeLevel"}, {"Level", "Game_Loading"}}}},
         {{"Cause", InThirdFrame}, {"Effect", {{"Type", "ChangeLevel"}, {"Level", "Game_SplashScreen"}}}}}));
    ASSERT_TRUE(world.ready);
    SceneManager& scenes = world.Logic().Scenes();
    world.Frames(2);
    EXPECT_TRUE(scenes.Current() == "Game_LevelOne");
    world.Frame(); // both fire; the switch ends this frame's game logic update
    EXPECT_TRUE(scenes.Current() == "Game_SplashScreen");
    // The new scene is already current, but the old objects may need further frames to go, hence
    // the wait.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Find("Thing") == nullptr; }));
}

// "Restart" is a command and not the name of a scene, so the current scene keeps its own name
// afterwards.
TEST(ChangeLevelEffect, RestartReloadsTheCurrentScene)
{
    WorldHarness world = World(json::array(
        {{{"Cause", InThirdFrame}, {"Effect", {{"Type", "ChangeLevel"}, {"Level", "Restart"}}}}}));
    ASSERT_TRUE(world.ready);
    GameObject* first = world.Find("Thing");
    // The shared flag outlives the object. A pointer comparison would not do, since the reloaded
    // object may be given the old address, and the old pointer must not be followed after the
    // reload.
    const std::shared_ptr<bool> firstAlive = first->alive;
    world.Frames(3);
    // Both halves are needed: the old object has to be gone and its successor has to be there.
    ASSERT_TRUE(world.FramesUntil([&] { return !*firstAlive && world.Find("Thing") != nullptr; }));
    EXPECT_TRUE(world.Logic().Scenes().Current() == "Game_LevelOne");
}

TEST(DestroyEffect, MarksItsObjectWhichTheNextWalkReaps)
{
    // The recorder comes after the destroying trigger. Its count of 3 shows that later triggers
    // still run in the frame in which the object is marked.
    WorldHarness world =
        World(json::array({{{"Cause", InThirdFrame}, {"Effect", {{"Type", "Destroy"}}}},
                           {{"Cause", {{"Type", "Timer"}}}, {"Effect", {{"Type", "RecordingEffect"}}}}}));
    ASSERT_TRUE(world.ready);
    GameObject* thing = world.Find("Thing");
    auto* counter = static_cast<RecordingEffect*>(Logics(thing)[1]->effect);
    const std::shared_ptr<bool> alive = thing->alive;
    world.Frames(3);
    // Marked in the third frame: the object, its triggers and the effect are all still there.
    EXPECT_TRUE(thing->dead);
    EXPECT_TRUE(*alive);
    EXPECT_EQ(world.Find("Thing"), thing);
    EXPECT_EQ(counter->activations, 3);
    Logics(thing)[0]->effect->Activate(); // again: no further effect
    // This frame frees the object together with its triggers, so thing and counter must not be
    // used from here on. The alive flag is held separately and can still be read.
    world.Frame();
    EXPECT_FALSE(*alive);
    EXPECT_EQ(world.Find("Thing"), nullptr);
    EXPECT_NE(world.Find("Other"), nullptr);

    // Without an owner it does nothing.
    std::unique_ptr<ActionLogic> loose(static_cast<ActionLogic*>(
        CreateComponent(Hash_String("ActionLogic"), json{{"Effect", {{"Type", "Destroy"}}}})));
    // No object took this trigger over, so the unique_ptr frees it. The check is simply that the
    // call returns.
    loose->effect->Activate();
}

} // namespace
} // namespace Vesk
