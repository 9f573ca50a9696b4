// The furniture's fixture cave in the game's window: each piece in its states as Olvi meets it, with the
// lantern's light and the pieces' own. Screenshots under build/test-screenshots/cave-*.
#include <algorithm>
#include <cmath>

#include "behaviours/CaveWorld.hpp"
#include "behaviours/FallingPlatformBehavior.hpp"
#include "behaviours/FlowerBehavior.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"
#include "behaviours/OnOffPlatformBehavior.hpp"
#include "behaviours/TorchBehavior.hpp"
#include "behaviours/WebBehavior.hpp"
#include "behaviours/WindBehavior.hpp"
#include "physics/Collider.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// A screen rectangle, pixels, top row 0.
struct Box
{
    int x0, y0, x1, y1;
};

// Mean brightness (of red, green and blue) of the box.
double Brightness(const Image& image, const Box& box)
{
    double sum = 0.0;
    int count = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, image.height); ++y)
    {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, image.width); ++x)
        {
            const auto p = image.At(x, y);
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    }
    return count ? sum / count : 0.0;
}

// Pixels of the box that differ clearly between the two images.
int Changed(const Image& a, const Image& b, const Box& box)
{
    int count = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, a.height); ++y)
    {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, a.width); ++x)
        {
            const auto p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40)
                ++count;
        }
    }
    return count;
}

// Where a world point shows in the 1920 by 1080 window, top row 0.
std::pair<int, int> OnScreen(glm::vec2 world)
{
    const glm::vec3 camera = CameraManager()->ViewCentre();
    const float scale = 1080.0f / CameraManager()->Height();
    return {static_cast<int>(960.0f + (world.x - camera.x) * scale),
            static_cast<int>(540.0f - (world.y - camera.y) * scale)};
}

// The screen box around a world point, half extents in world units.
Box Around(glm::vec2 world, float halfWidth, float halfHeight)
{
    const auto [x0, y0] = OnScreen(world + glm::vec2(-halfWidth, halfHeight));
    const auto [x1, y1] = OnScreen(world + glm::vec2(halfWidth, -halfHeight));
    return {x0, y0, x1, y1};
}

class CaveGlTest : public CaveWorld
{
protected:
    CaveGlTest() : CaveWorld(WorldHarness::Output::Window) {}
};

TEST_F(CaveGlTest, EachPieceInItsStates)
{
    // The flower, closed, then open once Olvi has walked into it.
    world->Frames(20);
    const Image budding = world->FrameWithReadback("cave-flower-closed");
    ASSERT_EQ(budding.width, 1920);
    const Box flowerBox = Around(At("Flower") + glm::vec2(0.0f, 30.0f), 90.0f, 110.0f);
    auto* flower = Piece<FlowerBehavior>("Flower");
    world->Press(CaveKeys::D);
    ASSERT_TRUE(world->FramesUntil([&] { return flower->touched; }, 60));
    world->Release(CaveKeys::D);
    ASSERT_TRUE(world->FramesUntil([&] { return flower->machine.IsIn(FlowerStates::Open::GetInstance()); }, 90));
    world->Frames(10);
    const Image bloomed = world->FrameWithReadback("cave-flower-open");
    const Box flowerNow = Around(At("Flower") + glm::vec2(0.0f, 30.0f), 90.0f, 110.0f);
    EXPECT_GT(Changed(budding, bloomed, flowerNow), 600) << "the bloom differs from the bud";
    (void)flowerBox;

    // The torch burning, out after the swing, and lit again after its cooldown.
    auto* torch = Piece<TorchBehavior>("Torch");
    StandAt(Cave::TorchX);
    world->Frames(10);
    const Image burning = world->FrameWithReadback("cave-torch-open");
    const Box torchBox = Around(At("Torch") + glm::vec2(0.0f, 120.0f), 160.0f, 160.0f);
    Swing();
    ASSERT_TRUE(world->FramesUntil([&] { return torch->machine.IsIn(TorchStates::Closing::GetInstance()); }, 20));
    world->Frames(8);
    world->FrameWithReadback("cave-torch-closing");
    ASSERT_TRUE(world->FramesUntil([&] { return torch->machine.IsIn(TorchStates::Closed::GetInstance()); }, 40));
    // Olvi steps back with the lantern out, so only the torch could light it.
    StandAt(Cave::TorchX - 500.0f);
    flame->machine.ChangeState(FlameStates::Off::GetInstance());
    world->Frames(12);
    const Image dark = world->FrameWithReadback("cave-torch-out");
    const Box torchOut = Around(At("Torch") + glm::vec2(0.0f, 120.0f), 160.0f, 160.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return torch->machine.IsIn(TorchStates::Opening::GetInstance()); }, 150));
    ASSERT_TRUE(world->FramesUntil([&] { return torch->machine.IsIn(TorchStates::Open::GetInstance()); }, 40));
    world->Frames(6);
    const Image relit = world->FrameWithReadback("cave-torch-relit");
    EXPECT_GT(Brightness(burning, torchBox), 2.0 * Brightness(dark, torchOut));
    EXPECT_GT(Brightness(relit, torchOut), 2.0 * Brightness(dark, torchOut));
    KeepLanternLit();

    // The web, whole, burning and gone.
    auto* web = Piece<WebBehavior>("Web");
    StandAt(Cave::WebX - 140.0f);
    world->Frames(6);
    const Image whole = world->FrameWithReadback("cave-web-whole");
    const Box webBox = Around(At("Web"), 110.0f, 110.0f);
    Swing();
    ASSERT_TRUE(world->FramesUntil([&] { return !web->GetComponent<Collider>()->IsEnabled(); }, 10));
    world->Frames(20);
    const Image burningWeb = world->FrameWithReadback("cave-web-burning");
    world->Frames(30);
    const Image gone = world->FrameWithReadback("cave-web-gone");
    EXPECT_GT(Changed(whole, burningWeb, webBox), 400);
    EXPECT_LT(Brightness(gone, webBox), Brightness(whole, webBox)) << "the threads are gone";

    // A gust over the wind zone, seen from beside it, then blowing the lantern out of Olvi's hand.
    auto* wind = Piece<WindBehavior>("Wind");
    StandAt(Cave::WindX - 470.0f);
    KeepLanternLit();
    const Image calm = world->FrameWithReadback("cave-wind-calm");
    ASSERT_TRUE(world->FramesUntil([&] { return wind->machine.IsIn(WindStates::Gust::GetInstance()); }, 150));
    world->Frames(14);
    const Image gust = world->FrameWithReadback("cave-wind-gust");
    const Box windBox = Around(At("Wind"), 400.0f, 100.0f);
    EXPECT_GT(Changed(calm, gust, windBox), 1500) << "the gust shows over the zone";
    EXPECT_TRUE(flame->IsLit()) << "beside the zone the lantern burns on";
    ASSERT_TRUE(world->FramesUntil([&] { return wind->machine.IsIn(WindStates::Wait::GetInstance()); }, 60));
    StandAt(Cave::WindX);
    KeepLanternLit();
    ASSERT_TRUE(world->FramesUntil([&] { return !flame->IsLit(); }, 150));
    world->Frames(6);
    world->FrameWithReadback("cave-wind-blown-out");

    // Olvi rides the moving platform over the pit.
    auto* lift = Piece<MovingPlatformBehavior>("MovingPlatform");
    ASSERT_TRUE(world->FramesUntil([&] { return At("MovingPlatform").x == Cave::PlatformAX; }, 240));
    StandAt(Cave::PlatformAX, Cave::StandingY + 2.0f);
    KeepLanternLit();
    world->Frames(4);
    world->FrameWithReadback("cave-platform-near");
    const float boarded = At("Olvi").x;
    world->Frames(70);
    const Image far = world->FrameWithReadback("cave-platform-across");
    EXPECT_GT(At("Olvi").x - boarded, 250.0f) << "carried over the pit";
    EXPECT_GT(*lift->body->velocityX, 0.0f);
    const Box platformBox = Around(At("MovingPlatform"), 124.0f, 20.0f);
    EXPECT_GT(Brightness(far, platformBox), 25.0) << "lit by the lantern";

    // The falling platform warns under Olvi, crumbles once Olvi has stepped off, and grows back.
    auto* falling = Piece<FallingPlatformBehavior>("FallingPlatform");
    StandAt(Cave::FallingX, Cave::StandingY + 2.0f);
    ASSERT_TRUE(falling->machine.IsIn(FallingPlatStates::Activated::GetInstance()));
    world->Frames(12);
    const Image warning = world->FrameWithReadback("cave-falling-warning");
    const Box fallingBox = Around(At("FallingPlatform"), 128.0f, 40.0f);
    StandAt(Cave::FallingX + 230.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return falling->machine.IsIn(FallingPlatStates::Crumble::GetInstance()); }, 90));
    world->Frames(30);
    const Image crumbled = world->FrameWithReadback("cave-falling-crumbled");
    const Box crumbledBox = Around(At("FallingPlatform"), 128.0f, 40.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return falling->machine.IsIn(FallingPlatStates::Idle::GetInstance()); }, 150));
    world->Frames(4);
    const Image regrown = world->FrameWithReadback("cave-falling-regrown");
    const Box regrownBox = Around(At("FallingPlatform"), 128.0f, 40.0f);
    // Seen from the same place, the fallen ledge and the regrown one differ over most of the ledge.
    ASSERT_EQ(crumbledBox.x0, regrownBox.x0);
    const int area = (regrownBox.x1 - regrownBox.x0) * (regrownBox.y1 - regrownBox.y0);
    EXPECT_GT(Changed(crumbled, regrown, regrownBox), area / 3) << "the ledge fell and grew back";
    EXPECT_GT(Brightness(warning, fallingBox), 40.0) << "the warning ledge is lit by the lantern";

    // The on-off platform: open in the lantern's light, closed when the lantern goes out; the inverse
    // ledge beyond shows the other way round.
    auto* onOff = Piece<OnOffPlatformBehavior>("OnOffLight");
    auto* inverse = Piece<OnOffPlatformBehavior>("OnOffDark");
    KeepLanternLit();
    StandAt(Cave::OnOffLightX - 300.0f);
    world->Frames(20);
    ASSERT_EQ(onOff->state, OnOffPlatformBehavior::Open);
    ASSERT_EQ(inverse->state, OnOffPlatformBehavior::Open);
    const Image open = world->FrameWithReadback("cave-onoff-open");
    const Box onOffBox = Around(At("OnOffLight"), 190.0f, 32.0f);
    world->Hold(CaveKeys::Q, 1);
    world->Frames(24);
    ASSERT_EQ(onOff->state, OnOffPlatformBehavior::Closed);
    const Image closed = world->FrameWithReadback("cave-onoff-closed");
    EXPECT_GT(Changed(open, closed, onOffBox), 2000) << "the closed platform looks otherwise";
    world->Hold(CaveKeys::Q, 1);
    world->Frames(4);
    StandAt(Cave::OnOffDarkX);
    world->Frames(20);
    ASSERT_EQ(inverse->state, OnOffPlatformBehavior::Closed);
    world->FrameWithReadback("cave-onoff-inverse-closed");
}

} // namespace
} // namespace Vesk
