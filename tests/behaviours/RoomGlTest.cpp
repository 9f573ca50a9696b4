// The player's fixture room in the game's window: Olvi runs and jumps carrying the lit lantern, whose
// light and bloom pick the cave out of the dark, while the HUD's fuel bars burn down.
#include <algorithm>

#include "behaviours/RoomWorld.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// The right end of the lit part of the fuel bar, along its middle row: the last amber pixel.
int BarEnd(const Image& image)
{
    int end = -1;
    for (int x = 100; x < 700; ++x)
    {
        const auto p = image.At(x, 70);
        if (p[0] > 150 && p[0] > p[2] + 80 && p[1] > p[2])
            end = x;
    }
    return end;
}

class RoomGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        world = std::make_unique<WorldHarness>(WorldHarness::Folder{RoomData}, "Game_LevelOne",
                                               WorldHarness::Output::Window);
        ASSERT_TRUE(world->ready);
        olvi = world->Find("Olvi");
        ASSERT_NE(olvi, nullptr);
    }
    void TearDown() override { world.reset(); }

    glm::vec2 OlviAt() const
    {
        auto* transform = olvi->GetComponent<Transform>();
        transform->UpdateMatrix();
        return transform->WorldPosition();
    }

    std::unique_ptr<WorldHarness> world;
    GameObject* olvi = nullptr;
};

TEST_F(RoomGlTest, OlviRunsAndJumpsWithTheLanternLightingTheCave)
{
    world->Frames(20);
    const Image standing = world->FrameWithReadback("room-standing");
    ASSERT_EQ(standing.width, 1920);
    const auto [sx, sy] = WorldHarness::OnScreen(OlviAt());
    // Light pools around Olvi's lantern; the far corner of the room stays dark.
    const double lantern = standing.Brightness(sx - 60, sy - 40, sx + 60, sy + 60);
    const double corner = standing.Brightness(1500, 60, 1900, 300);
    EXPECT_GT(lantern, 60.0);
    EXPECT_LT(corner, 25.0);
    EXPECT_GT(lantern, corner + 40.0);
    const int fullBar = BarEnd(standing);
    EXPECT_GT(fullBar, 450) << "the fuel bar shows in the HUD";

    // Run left along the floor (away from the pit), then jump.
    world->At(world->frame, Keys::A, 1);
    world->Frames(14);
    const Image running = world->FrameWithReadback("room-running");
    world->Hold(Keys::Space, 1);
    world->Frames(6);
    const Image jumping = world->FrameWithReadback("room-jumping");
    world->Release(Keys::A);
    EXPECT_GT(OlviAt().y, Room::StandingY + 40.0f) << "in the air";
    const auto [jx, jy] = WorldHarness::OnScreen(OlviAt());
    EXPECT_GT(jumping.Brightness(jx - 60, jy - 40, jx + 60, jy + 60), 60.0) << "the light goes with the lantern";
    (void)running;

    // The landing raises dust at Olvi's feet.
    auto* player = dynamic_cast<PlayerBehavior*>(olvi->GetComponentsByName(Behavior::Family()).back());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(world->FramesUntil([&] { return player->machine.IsIn(PlayerStates::FallRecover::GetInstance()); }, 60));
    world->Frames(2);
    const Image landing = world->FrameWithReadback("room-landing");
    const auto [lx, ly] = WorldHarness::OnScreen(OlviAt());
    EXPECT_GT(landing.Brightness(lx - 90, ly + 70, lx + 90, ly + 110), standing.Brightness(sx - 90, sy + 70, sx + 90, sy + 110))
        << "dust over the floor at the feet";

    // Later the bar has burnt down a little.
    world->Frames(60);
    const Image later = world->FrameWithReadback("room-later");
    const int drained = BarEnd(later);
    EXPECT_LT(drained, fullBar);
    EXPECT_GT(drained, fullBar - 30);

    // Q puts the lantern out: the cave around Olvi goes dark.
    const auto [ox, oy] = WorldHarness::OnScreen(OlviAt());
    const double lit = later.Brightness(ox - 150, oy - 150, ox + 150, oy + 100);
    world->Hold(Keys::Q, 1);
    world->Frames(20);
    const Image dark = world->FrameWithReadback("room-lantern-out");
    EXPECT_LT(dark.Brightness(ox - 150, oy - 150, ox + 150, oy + 100), lit / 2.0);

    // Lit again for 20 %: the level bar drops at once, the trailing red bar holds behind it for a second.
    world->Hold(Keys::Q, 1);
    world->Frames(12);
    const Image relit = world->FrameWithReadback("room-relit");
    const int level = BarEnd(relit);
    EXPECT_LT(level, drained - 60);
    int trailing = 0;
    for (int x = level + 2; x < drained; ++x)
    {
        const auto p = relit.At(x, 70);
        trailing += p[0] > 60 && p[0] > 2 * p[1] ? 1 : 0;
    }
    EXPECT_GT(trailing, 50) << "the red bar shows the fuel just paid";
    EXPECT_GT(relit.Brightness(ox - 150, oy - 150, ox + 150, oy + 100), lit * 0.8);
}

} // namespace
} // namespace Vesk
