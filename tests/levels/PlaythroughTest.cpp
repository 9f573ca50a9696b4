// The shipped game played through without a display: the splash screen, the main menu, the opening
// animatic, the three levels and the closing animatic, back to the main menu. Each level is walked by its
// route (Routes.hpp); the test checks the scenes in order and that Olvi reaches each way out alive. The
// same run, recorded in the game's replay format (tests/fixtures/replays/Playthrough.replay), is played
// back through the replay feed with the same checks. With RECORD_PLAYTHROUGH set the route's run writes a
// new recording into tests/fixtures/replays/ (to be renamed Playthrough.replay after a change to a level).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "behaviours/RespawnBehavior.hpp"
#include "editor/ReplayFeed.hpp"
#include "render/AnimationSpine.hpp"
#include "levels/Routes.hpp"
#include "triggers/FrontEndWorld.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

bool Showing(WorldHarness& world, const char* scene)
{
    return world.Logic().Scenes().Current() == Hash_String(scene) && !world.Logic().Serial().LoadPending() &&
           world.Find("Olvi") != nullptr;
}

bool MenuShown(WorldHarness& world)
{
    return world.Logic().Scenes().Current() == Hash_String("Game_MainMenu") && !world.Logic().Serial().LoadPending();
}

// Plays one level's route; the level after it (or the animatic) must follow without a death on the way.
void PlayLevel(WorldHarness& world, RouteRunner& route, const std::vector<RouteStep>& steps, const char* level)
{
    SCOPED_TRACE(level);
    ASSERT_TRUE(world.FramesUntil([&] { return Showing(world, level); }, 300));
    world.Frames(3);
    route.deaths = 0;
    const int first = world.frame;
    const bool finished = route.Play(steps);
    std::printf("%s: %d frames\n", level, world.frame - first);
    EXPECT_TRUE(finished) << "stuck at step " << route.stuckAt << " at x " << route.X();
    EXPECT_EQ(route.deaths, 0);
}

TEST(PlaythroughTest, FromTheSplashScreenThroughTheThreeLevelsBackToTheMainMenu)
{
    WorldHarness world(ShippedPack, "Game_SplashScreen");
    ASSERT_TRUE(world.ready);
    std::unique_ptr<ReplayRecorder> recorder;
    if (std::getenv("RECORD_PLAYTHROUGH"))
        recorder = std::make_unique<ReplayRecorder>("tests/fixtures/replays/");
    world.Frames(30);
    Tap(world, Key::Space, 1);
    ASSERT_TRUE(world.FramesUntil([&] { return MenuShown(world); }, 120));
    world.Frames(20);
    Tap(world, Key::E, 40); // Start: the opening animatic
    ASSERT_NE(world.Find("Animatic"), nullptr);
    EXPECT_TRUE(world.Find("Animatic")->started);
    Tap(world, Key::Space, 1); // skipped after its first second

    // The webs across the first level's tunnels block the way until they burn, so reaching the next level
    // is the proof that the swings burnt them.
    RouteRunner route(world);
    route.trace = getenv("ROUTE_TRACE") != nullptr;
    bool torchLit = false;
    PlayLevel(world, route, LevelOneRoute(), "Game_LevelOne");
    for (const HeardPlayerEvent& event : world.playerEvents)
        torchLit = torchLit || event.torchLit;
    EXPECT_TRUE(torchLit) << "the swing at the first torch took its fire";
    PlayLevel(world, route, LevelTwoRoute(route), "Game_LevelTwo");
    PlayLevel(world, route, LevelThreeRoute(), "Game_LevelThree");
    // The shadow wall woke at the chase's mark and followed Olvi to the way out.
    EXPECT_GT(route.XOf("Shadow Wall"), 128.0f * 120.0f);

    // The way out plays the closing animatic over the cave, and its end goes back to the main menu.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Find("Animatic") && world.Find("Animatic")->started; }, 60));
    EXPECT_FALSE(world.Find("Olvi")->started);
    EXPECT_EQ(world.Started("event:/Music/End_Animatic"), 1);
    auto* clip = world.Get<AnimationSpine>("Animatic");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->GetAnimationName() == Hash_String("Closing_Animatic_Anim_01"));
    // Its eleven seconds played to the end, the main menu follows.
    EXPECT_TRUE(world.FramesUntil([&] { return MenuShown(world); }, 420));
    if (recorder)
        std::printf("recorded %s\n", recorder->Save().c_str());
}

// What a replayed run went through: the scenes in the order they were shown, and the deaths in each.
struct SceneLog
{
    std::vector<std::string> scenes;
    std::vector<int> deaths;
    bool dying = false;

    void Watch(WorldHarness& world)
    {
        if (world.Logic().Serial().LoadPending())
            return;
        const std::string current = world.Logic().Scenes().Current().str();
        if (scenes.empty() || scenes.back() != current)
        {
            scenes.push_back(current);
            deaths.push_back(0);
            dying = false;
        }
        GameObject* olvi = world.Find("Olvi");
        auto* respawn = olvi ? dynamic_cast<RespawnBehavior*>(olvi->FindComponent(Behavior::Family())) : nullptr;
        const bool now = respawn && respawn->dying;
        if (now && !dying)
            ++deaths.back();
        dying = now;
    }
};

TEST(PlaythroughTest, TheRecordedPlaythroughReplaysFromTheSplashScreenToTheMainMenu)
{
    WorldHarness world(ShippedPack, "Game_SplashScreen");
    ASSERT_TRUE(world.ready);
    ReplayFeed feed("tests/fixtures/replays/Playthrough.replay");
    ASSERT_GT(feed.Length(), 3000);
    SceneLog log;
    ASSERT_TRUE(world.FramesUntil(
        [&] {
            log.Watch(world);
            return feed.Done() && MenuShown(world) && log.scenes.size() > 1;
        },
        feed.Length() + 900));
    const std::vector<std::string> expected{"Game_SplashScreen", "Game_MainMenu", "Game_LevelOne", "Game_LevelTwo",
                                            "Game_LevelThree", "Game_MainMenu"};
    EXPECT_EQ(log.scenes, expected);
    for (size_t i = 2; i < 5 && i < log.deaths.size(); ++i)
        EXPECT_EQ(log.deaths[i], 0) << log.scenes[i];
}

TEST(PlaythroughTest, AKeyAfterTheClosingAnimaticsFirstSecondGoesToTheMainMenu)
{
    WorldHarness world(ShippedPack, "Game_LevelThree");
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    world.PlacePlayer(128.0f * 151.0f); // before the way out
    world.Frames(5);
    world.Press(Key::D);
    ASSERT_TRUE(world.FramesUntil([&] { return world.Find("Animatic")->started; }, 90));
    world.Release(Key::D);
    Tap(world, Key::Space, 20); // in its first second: taken by nothing
    EXPECT_FALSE(MenuShown(world));
    EXPECT_TRUE(world.Find("Animatic")->started);
    world.Frames(10);
    Tap(world, Key::Space, 1);
    EXPECT_TRUE(world.FramesUntil([&] { return MenuShown(world); }, 60));
}

} // namespace
} // namespace Vesk
