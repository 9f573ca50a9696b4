// Each shipped level played from recorded keys alone: the key events its route pressed, frame by frame
// from the level's start (tests/fixtures/playthrough/<scene>.keys, "frame key action" a line), take Olvi
// to the way out without a death, so the levels and the game's steps stay frame-exact for recordings.
// With RECORD_KEYS set the test walks each level's route instead and writes its keys there (after a change
// to a level or its route).
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "levels/Routes.hpp"
#include "triggers/FrontEndWorld.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

class RecordedKeysTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(RecordedKeysTest, TakeOlviToTheWayOutWithoutADeath)
{
    const std::string scene = GetParam();
    const std::string path = "tests/fixtures/playthrough/" + scene + ".keys";
    WorldHarness world(ShippedPack, scene);
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    RouteRunner route(world);
    if (std::getenv("RECORD_KEYS"))
    {
        const std::vector<RouteStep> steps = scene == "Game_LevelOne"   ? LevelOneRoute()
                                             : scene == "Game_LevelTwo" ? LevelTwoRoute(route)
                                                                        : LevelThreeRoute();
        ASSERT_TRUE(route.Play(steps));
        std::ofstream out(path);
        for (const RouteRunner::KeyEvent& event : route.timeline)
            out << event.frame << ' ' << event.key << ' ' << event.action << '\n';
        return;
    }
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    int frame = 0, key = 0, action = 0, last = 0, events = 0;
    const int start = world.frame;
    while (file >> frame >> key >> action)
    {
        world.At(start + frame, key, action);
        last = frame;
        ++events;
    }
    ASSERT_GT(events, 10);
    // No steps: the runner only watches, for the deaths and the way out.
    route.Play({Pause(last + 90)});
    EXPECT_EQ(route.stuckAt, -1) << "the way out was reached";
    EXPECT_EQ(route.deaths, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RecordedKeysTest,
                         ::testing::Values("Game_LevelOne", "Game_LevelTwo", "Game_LevelThree"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(5);
                         });

} // namespace
} // namespace Vesk
