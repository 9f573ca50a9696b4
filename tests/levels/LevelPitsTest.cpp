// The shipped levels' pits: a fall into one after a checkpoint ends in its kill zone, and Olvi comes back
// at that checkpoint, standing, with the lantern lit.
#include <gtest/gtest.h>

#include "levels/LevelRoute.hpp"
#include "triggers/FrontEndWorld.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

struct PitCase
{
    const char* scene;
    float checkpointX; // a checkpoint's x, on the usual floor
    float pastPitX;    // a point beyond the pit after it
};

void PrintTo(const PitCase& pit, std::ostream* out) { *out << pit.scene; }

class LevelPitsTest : public ::testing::TestWithParam<PitCase>
{
};

TEST_P(LevelPitsTest, AFallEndsInTheKillZoneAndOlviComesBackAtTheCheckpoint)
{
    const PitCase& pit = GetParam();
    WorldHarness world(ShippedPack, pit.scene);
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    world.PlacePlayer(pit.checkpointX);
    world.Frames(10);
    RouteRunner route(world);
    // Running on without a jump: the walk ends in the pit.
    world.Press(Key::D);
    EXPECT_TRUE(world.FramesUntil([&] { return route.Dying(); }, 240));
    world.Release(Key::D);
    EXPECT_LT(route.X(), pit.pastPitX);
    // Caught by the pit's kill zone, above the level's lower border (where leaving the level kills).
    EXPECT_GT(route.Y(), -700.0f);
    EXPECT_FALSE(route.Play({Stand()}, 240)) << "no way out was reached";
    EXPECT_EQ(route.deaths, 1) << "the one under way, and no other";
    EXPECT_NEAR(route.X(), pit.checkpointX, 64.0f);
    EXPECT_TRUE(route.OnGround());
    EXPECT_TRUE(route.LanternLit());
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPitsTest,
                         ::testing::Values(PitCase{"Game_LevelOne", 128.0f * 62.0f, 128.0f * 76.0f},
                                           PitCase{"Game_LevelTwo", 128.0f * 13.0f, 128.0f * 27.0f},
                                           PitCase{"Game_LevelThree", 128.0f * 57.0f, 128.0f * 70.0f}),
                         [](const ::testing::TestParamInfo<PitCase>& info) {
                             return std::string(info.param.scene).substr(5);
                         });

} // namespace
} // namespace Vesk
