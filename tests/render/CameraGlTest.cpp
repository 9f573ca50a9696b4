// The camera seen on the screen: HUD sprites stay put while the view moves, zooms and shakes, and the
// view follows its targets without leaving the level's borders.
#include <gtest/gtest.h>

#include "core/GameLogicSystem.hpp"

#include "core/CameraShakeSettings.hpp"
#include "core/MessageData.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Image;
using Vesk::Test::Rgb;
using Vesk::Test::Shape;
using Vesk::Test::SpriteObject;
using json = nlohmann::json;

// The first and last column on a row whose red channel is lit, or {-1, -1}.
std::array<int, 2> RedSpan(const Image& image, int row)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
    {
        if (image.At(x, row)[0] > 128)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// The same for the green channel.
std::array<int, 2> GreenSpan(const Image& image, int row)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
    {
        if (image.At(x, row)[1] > 128)
        {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

void SendOptions(const std::function<void(CamOptionsMessageData&)>& fill)
{
    auto* options = new CamOptionsMessageData;
    fill(*options);
    options->Send();
}

class CameraGlTest : public Vesk::Test::RenderFixture
{
};

TEST_F(CameraGlTest, HudSpritesStayFixedWhileTheViewMovesAndZooms)
{
    // Red in the world at the origin, green on the HUD at (600, 300) HUD units.
    Spawn(SpriteObject("World", 0, 0, 200, 200, "SpriteShape", Shape("Midground", 0, {1, 0, 0, 1})));
    Spawn(SpriteObject("Hud", 600, 300, 100, 100, "SpriteShape", Shape("HUD", 0, {0, 1, 0, 1})));

    auto image = StepFrames(2, "camera-hud-start");
    EXPECT_EQ(RedSpan(image, 540), (std::array<int, 2>{860, 1059}));
    EXPECT_EQ(GreenSpan(image, 240), (std::array<int, 2>{1510, 1609}));

    SendOptions([](CamOptionsMessageData& o) {
        o.usePosition = true;
        o.positionX = 300;
        o.positionY = 100;
    });
    image = StepFrames(2, "camera-hud-moved");
    EXPECT_EQ(RedSpan(image, 640), (std::array<int, 2>{560, 759}));
    EXPECT_EQ(GreenSpan(image, 240), (std::array<int, 2>{1510, 1609}));

    // Twice the height in view: the world halves, the HUD does not.
    SendOptions([](CamOptionsMessageData& o) {
        o.usePosition = true;
        o.positionX = 0;
        o.positionY = 0;
        o.useHeight = true;
        o.viewHeight = 2160;
    });
    image = StepFrames(2, "camera-hud-zoomed");
    EXPECT_EQ(RedSpan(image, 540), (std::array<int, 2>{910, 1009}));
    EXPECT_EQ(GreenSpan(image, 240), (std::array<int, 2>{1510, 1609}));
}

TEST_F(CameraGlTest, TheViewFollowsItsTargetButNotPastTheBorders)
{
    SendOptions([](CamOptionsMessageData& o) {
        o.useBorder = true;
        o.borderLeft = -2000;
        o.borderRight = 2500;
        o.borderBottom = -1000;
        o.borderTop = 1000;
    });
    // The player asks for the view height it already has, so only the position changes.
    json player = SpriteObject("Olvi", 3000, 200, 50, 50, "SpriteShape", Shape("Midground", 0, {0, 0, 1, 1}));
    player["CamFollow"] = {{"Size", 1080.0}, {"Weight", 1.0}};
    Spawn(player);
    // Red just inside the right border, green just beyond it.
    Spawn(SpriteObject("Inside", 2450, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {1, 0, 0, 1})));
    Spawn(SpriteObject("Beyond", 2600, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {0, 1, 0, 1})));

    float last = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        Step();
        const float x = CameraManager()->Position().x;
        EXPECT_GT(x, last) << "frame " << i;
        last = x;
    }
    for (int i = 0; i < 80; ++i)
    {
        const Image image = StepWithReadback(i == 79 ? "camera-follow-border" : "");
        const glm::vec3 camera = CameraManager()->Position();
        // The target is held where the view's right edge meets the border (2500 - 1920 / 2), and the
        // view runs straight towards it.
        ASSERT_LE(camera.x, 1540.0f) << "frame " << i;
        EXPECT_NEAR(camera.y, camera.x * 200.0f / 1540.0f, 0.5f) << "frame " << i;
        if (i % 20 != 19 || 960.0f + 2400.0f - camera.x > 1900.0f)
            continue;
        const int row = static_cast<int>(540.0f + camera.y - 0.5f);
        EXPECT_NEAR(RedSpan(image, row)[0], 960.0f + 2400.0f - camera.x, 1.5f) << "frame " << i;
        EXPECT_EQ(GreenSpan(image, row)[0], -1) << "nothing beyond the border shows, frame " << i;
    }
    EXPECT_GT(CameraManager()->Position().x, 1400.0f);
}

TEST_F(CameraGlTest, TwoTargetsZoomTheViewToTheMeanOfTheirSizes)
{
    // Open borders, so that only the targets decide.
    SendOptions([](CamOptionsMessageData& o) {
        o.useBorder = true;
        o.borderLeft = -100000;
        o.borderRight = 100000;
        o.borderBottom = -100000;
        o.borderTop = 100000;
    });
    json near = SpriteObject("Near", -100, 0, 200, 200, "SpriteShape", Shape("Midground", 0, {1, 0, 0, 1}));
    near["CamFollow"] = {{"Size", 1000.0}, {"Weight", 1.0}};
    json far = SpriteObject("Far", 100, 0, 10, 10, "SpriteShape", Shape("Midground", 0, {0, 0, 1, 1}));
    far["CamFollow"] = {{"Size", 3000.0}, {"Weight", 1.0}};
    Spawn(near);
    Spawn(far);

    // The zoom closes a twelfth of the last gap per frame.
    const Image image = StepFrames(100, "camera-zoom");
    EXPECT_NEAR(CameraManager()->Height(), 2000.0f, 0.5f);
    EXPECT_NEAR(CameraManager()->Position().x, 0.0f, 0.01f);
    // 200 world units at 1080 pixels for 2000 units of height.
    const std::array<int, 2> span = RedSpan(image, 540);
    EXPECT_NEAR(span[1] - span[0] + 1, 108, 1);
    EXPECT_NEAR((span[0] + span[1]) / 2.0, 960.0 - 100.0 * 1080.0 / 2000.0, 1.0);
}

TEST_F(CameraGlTest, AShakeMovesTheWorldAndLeavesTheHudAlone)
{
    CameraShakeSettings::Change([](CameraShakeSettings& shake) {
        shake.drain = 0.0f;
        shake.maximum = 100.0f;
        shake.blend = 0.0f;
    });
    Spawn(SpriteObject("World", 0, 0, 200, 200, "SpriteShape", Shape("Midground", 0, {1, 0, 0, 1})));
    Spawn(SpriteObject("Hud", 600, 300, 100, 100, "SpriteShape", Shape("HUD", 0, {0, 1, 0, 1})));
    StepFrames(2);

    (new CamShakeMessageData(60.0f))->Send();
    std::set<int> worldEdges;
    for (int i = 0; i < 6; ++i)
    {
        const Image image = StepWithReadback(i == 0 ? "camera-shake" : "");
        const glm::vec2 offset = CameraManager()->ShakeOffset();
        const std::array<int, 2> world = RedSpan(image, 540 + static_cast<int>(offset.y));
        // The view centre is the position plus the shake offset.
        EXPECT_NEAR(world[0], 860.0f - offset.x, 1.5f) << "frame " << i;
        worldEdges.insert(world[0]);
        EXPECT_EQ(GreenSpan(image, 240), (std::array<int, 2>{1510, 1609})) << "frame " << i;
    }
    EXPECT_GT(worldEdges.size(), 2u);
}

} // namespace
} // namespace Vesk
