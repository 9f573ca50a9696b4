// The three shipped levels in the game's window: a picture at the start of each and one in its middle
// (Olvi put there as a respawn would put her), each lit around the lantern, the HUD's gauge drawn, the
// middle unlike the start. The pictures are saved under build/test-screenshots (look at them).
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "triggers/FrontEndWorld.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

struct LevelShot
{
    const char* scene;
    const char* name;
    float middleX; // a floor column's centre in the middle of the level
};

void PrintTo(const LevelShot& level, std::ostream* out) { *out << level.scene; }

// The lantern's glow around Olvi against the dark edges of the view, and the fuel gauge in its corner.
void ExpectLitWithGauge(const Image& image, const std::string& what)
{
    ASSERT_EQ(image.width, 1920) << what;
    const double aroundOlvi = image.Brightness(760, 340, 1160, 740);
    EXPECT_GT(aroundOlvi, 25.0) << what;
    EXPECT_GT(aroundOlvi, 1.5 * image.Brightness(0, 900, 1920, 1080)) << what << ": the floor's depths stay dark";
    EXPECT_GT(image.Brightness(140, 60, 540, 80), 60.0) << what << ": the gauge";
}

class LevelsGlTest : public ::testing::TestWithParam<LevelShot>
{
};

TEST_P(LevelsGlTest, TheStartAndTheMiddleAreLitAroundTheLantern)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    const LevelShot& level = GetParam();
    WorldHarness world(ShippedPack, level.scene, WorldHarness::Output::Window);
    ASSERT_TRUE(world.ready);
    world.Frames(20);
    const Image start = world.FrameWithReadback(std::string(level.name) + "-start");
    ExpectLitWithGauge(start, "start");

    world.PlacePlayer(level.middleX);
    world.Frames(30);
    const Image middle = world.FrameWithReadback(std::string(level.name) + "-middle");
    ExpectLitWithGauge(middle, "middle");
    EXPECT_GT(middle.DifferenceFrom(start, 0, 0, 1920, 1080), 5.0) << "another part of the cave";
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsGlTest,
                         ::testing::Values(LevelShot{"Game_LevelOne", "level-one", 128.0f * 51.0f},
                                           LevelShot{"Game_LevelTwo", "level-two", 128.0f * 73.0f},
                                           LevelShot{"Game_LevelThree", "level-three", 128.0f * 92.0f}),
                         [](const ::testing::TestParamInfo<LevelShot>& info) {
                             return std::string(info.param.scene).substr(5);
                         });

} // namespace
} // namespace Vesk
