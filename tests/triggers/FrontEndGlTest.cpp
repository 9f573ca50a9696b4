// The shipped front end drawn in the game's window: the main menu with its highlight, the options panel,
// the credits, the controls screen in the middle of its tutorial, the opening animatic, the pause menu over
// a level and the closing animatic at the end of the last level. Run
// under Xvfb at 1920 by 1080 and at 1280 by 720 (the window takes the screen's size); the screenshots are
// named with the size.
#include <gtest/gtest.h>

#include "triggers/FrontEndWorld.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// Mean brightness (of red, green and blue) of a rectangle given in the 1920 by 1080 view (top row 0),
// scaled to the image's size.
double Brightness(const Image& image, int x0, int y0, int x1, int y1)
{
    const double sx = image.width / 1920.0, sy = image.height / 1080.0;
    double sum = 0.0;
    int count = 0;
    for (int y = static_cast<int>(y0 * sy); y < static_cast<int>(y1 * sy); ++y)
    {
        for (int x = static_cast<int>(x0 * sx); x < static_cast<int>(x1 * sx); ++x)
        {
            const auto p = image.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    }
    return count ? sum / count : 0.0;
}

// The box of a HUD point (view units, origin at the centre, y up) of the given half size, in the 1920 by
// 1080 view with its top row 0.
struct Box
{
    int x0, y0, x1, y1;
};
Box Around(float x, float y, float halfWidth, float halfHeight)
{
    return {static_cast<int>(960.0f + x - halfWidth), static_cast<int>(540.0f - y - halfHeight),
            static_cast<int>(960.0f + x + halfWidth), static_cast<int>(540.0f - y + halfHeight)};
}
double Brightness(const Image& image, const Box& box) { return Brightness(image, box.x0, box.y0, box.x1, box.y1); }

std::string Named(const std::string& what, const Image& image)
{
    return "frontend-" + what + "-" + std::to_string(image.width) + "x" + std::to_string(image.height);
}

class FrontEndGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }

    Image Shot(WorldHarness& world, const std::string& what)
    {
        const Image probe = world.FrameWithReadback();
        return world.FrameWithReadback(Named(what, probe));
    }
};

TEST_F(FrontEndGlTest, TheMainMenuItsOptionsTheCreditsAndTheControlsScreen)
{
    WorldHarness world(ShippedPack, "Game_MainMenu", WorldHarness::Output::Window);
    ASSERT_TRUE(world.ready);
    world.Frames(30);
    const Image menu = Shot(world, "main-menu");
    ASSERT_GT(menu.width, 0);
    // The highlighted item (START, y 110) glows well above the items at rest.
    const double start = Brightness(menu, Around(-450.0f, 110.0f, 120.0f, 30.0f));
    const double controls = Brightness(menu, Around(-450.0f, 10.0f, 120.0f, 30.0f));
    EXPECT_GT(start, controls * 1.4) << "the highlight is visible";
    EXPECT_GT(controls, 30.0) << "an item at rest is still readable";

    // Down to the options and into them.
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::E);
    world.Frames(10);
    const Image options = Shot(world, "options");
    EXPECT_GT(Brightness(options, Around(-450.0f, -110.0f, 70.0f, 28.0f)), 60.0) << "MUTE, highlighted";
    EXPECT_GT(Brightness(options, Around(-362.0f, -267.0f, 100.0f, 4.0f)), 80.0) << "the brightness bar";
    Tap(world, MenuKey::W); // to the back item
    Tap(world, MenuKey::E);

    // The credits.
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::E);
    world.Frames(90); // the list has faded in
    const Image credits = Shot(world, "credits");
    EXPECT_GT(Brightness(credits, Around(300.0f, 460.0f, 260.0f, 40.0f)), 40.0) << "the title of the list";
    EXPECT_LT(Brightness(credits, Around(-450.0f, -190.0f, 120.0f, 30.0f)), 25.0) << "the menu is covered";
    Tap(world, MenuKey::E);

    // The controls screen, in the middle of its tutorial.
    Tap(world, MenuKey::W);
    Tap(world, MenuKey::W);
    ASSERT_TRUE(Highlighted(world, "ControlsButton"));
    Tap(world, MenuKey::E);
    world.Frames(40);
    const Image controlsScreen = Shot(world, "controls");
    EXPECT_GT(Brightness(controlsScreen, Around(384.0f, 320.0f, 120.0f, 40.0f)), 10.0) << "the space key tip";

    // Back, up to the start item and into the opening animatic.
    Tap(world, MenuKey::E);
    Tap(world, MenuKey::W);
    ASSERT_TRUE(Highlighted(world, "StartButton"));
    Tap(world, MenuKey::E);
    world.Frames(100);
    const Image animatic = Shot(world, "animatic");
    EXPECT_GT(Brightness(animatic, Around(-520.0f, 300.0f, 30.0f, 30.0f)), 100.0) << "the moon";
}

TEST_F(FrontEndGlTest, ThePauseMenuOverALevel)
{
    const RoomWithPauseMenu room = MakeRoomWithPauseMenu();
    WorldHarness world(room.archetypes, room.level, "Game_LevelOne", WorldHarness::Output::Window);
    ASSERT_TRUE(world.ready);
    world.Frames(20);
    const Image playing = Shot(world, "level");
    (void)playing;
    // The web over the panel, woven in parts: where each part's silk must show once woven (at least that
    // bright), the hubs of the three corner webs and the middles of the two loose strands (the panel's 560 by
    // 720 art drawn 620 wide around (-546, 60)).
    struct WebSpot
    {
        const char* what;
        Box box;
        double woven;
    };
    const WebSpot spots[] = {
        {"the top left web", Around(-836.0f, 402.0f, 5.0f, 5.0f), 60.0},
        {"the top right web", Around(-256.0f, 402.0f, 5.0f, 5.0f), 60.0},
        {"the bottom right web", Around(-256.0f, -282.0f, 5.0f, 5.0f), 60.0},
        {"the left strand", Around(-818.0f, 50.0f, 5.0f, 20.0f), 25.0},
        {"the right strand", Around(-269.0f, 170.0f, 5.0f, 20.0f), 25.0},
    };
    // Escape, then the first frame of the pause (the web just begun) and one after the weave.
    const auto pauseAndWeave = [&](const std::string& name) {
        Tap(world, MenuKey::Escape, 0);
        world.Frames(1);
        const Image weaving = Shot(world, name + "-weaving");
        EXPECT_GT(Brightness(weaving, spots[2].box), 60.0) << "the first radials meet, " << name;
        EXPECT_LT(Brightness(weaving, spots[1].box), 50.0) << "the top right web starts later, " << name;
        for (const WebSpot& spot : {spots[3], spots[4]})
            EXPECT_LT(Brightness(weaving, spot.box), 15.0) << spot.what << " not come down yet, " << name;
        world.Frames(20);
        const Image woven = Shot(world, name);
        for (const WebSpot& spot : spots)
            EXPECT_GT(Brightness(woven, spot.box), spot.woven) << spot.what << ", " << name;
        return woven;
    };
    const Image paused = pauseAndWeave("pause-menu");
    EXPECT_GT(Brightness(paused, Around(-556.0f, 220.0f, 110.0f, 28.0f)), 60.0) << "RESUME, highlighted";
    // The panel's iron rim runs down its left edge unbroken through the panel's three bands (its top with
    // the title, the stretched middle, the bottom), with the cave outside it.
    for (const float y : {280.0f, 34.0f, -200.0f})
    {
        EXPECT_GT(Brightness(paused, Around(-836.0f, y, 1.5f, 5.0f)), 60.0) << "the rim at y " << y;
        EXPECT_LT(Brightness(paused, Around(-862.0f, y, 1.5f, 5.0f)), 20.0) << "outside the panel at y " << y;
    }
    // Resumed and paused again, every part weaves again.
    Tap(world, MenuKey::Escape);
    pauseAndWeave("pause-menu-again");

    // The options inside the pause panel, then the question of the main menu item.
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::E);
    world.Frames(5);
    const Image options = Shot(world, "pause-options");
    EXPECT_GT(Brightness(options, Around(-596.0f, 110.0f, 70.0f, 28.0f)), 60.0) << "MUTE, highlighted";
    EXPECT_GT(Brightness(options, Around(-500.0f, -47.0f, 30.0f, 3.0f)), 80.0) << "the brightness bar";
    Tap(world, MenuKey::W);
    Tap(world, MenuKey::E);
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::S);
    Tap(world, MenuKey::E);
    world.Frames(5);
    const Image question = Shot(world, "pause-question");
    EXPECT_GT(Brightness(question, Around(-446.0f, -80.0f, 60.0f, 28.0f)), 60.0) << "NO, highlighted";
}

TEST_F(FrontEndGlTest, TheClosingAnimaticAtDawn)
{
    WorldHarness world(ShippedPack, "Game_LevelThree", WorldHarness::Output::Window);
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    GameFunctionTable().at(Hash_String("EndAnimatic"))();
    world.Frames(255); // 8.5 s: the dawn is up and the fires are lit
    const Image closing = Shot(world, "closing-animatic");
    EXPECT_GT(Brightness(closing, Around(-395.0f, -262.0f, 6.0f, 10.0f)), 120.0) << "a fire on the hills";
    EXPECT_GT(Brightness(closing, Around(0.0f, 300.0f, 400.0f, 20.0f)), 40.0) << "the dawn sky";
}

} // namespace
} // namespace Vesk
