// The shipped front end, played headless through the world harness on the shipped asset pack: the splash
// screen, the main menu's items, options, quit question, credits and controls tutorial, the opening
// animatic into the first level, and the pause menu of a level.
#include <gtest/gtest.h>

#include "support/WorldHarness.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::WorldHarness;

const WorldHarness::Folder ShippedPack{"./Kolt_Assets/Data_Assets/"};

TEST(FrontEnd, TheSplashScreenGoesOnToTheMainMenuAfterAFewSeconds)
{
    WorldHarness world(ShippedPack, "Game_SplashScreen");
    ASSERT_TRUE(world.ready);
    const Hash_String menu("Game_MainMenu");
    world.FramesUntil([&] { return world.Logic().Scenes().Current() == menu; }, 400);
    std::cout << "frame " << world.frame << " pending " << world.Logic().Serial().LoadPending() << "\n";
    world.Frames(60);
    std::cout << "start? " << (world.Find("StartButton") != nullptr) << "\n";
    EXPECT_TRUE(world.Logic().Scenes().Current() == menu);
}

} // namespace
} // namespace Vesk
