// The enemies' fixture level (tests/fixtures/enemies) in the game's window, on the shipped art: the worm
// lunging out of its mound at Olvi, the spider coming up, chasing, digging in and swiping, the shadow wall
// advancing, the shadow closing in on the dark lantern and opening again, and everything put back after
// each death.
#include "behaviours/EnemyWorld.hpp"
#include "behaviours/ShadowBehavior.hpp"
#include "behaviours/ShadowWallBehavior.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "behaviours/SpiderStates.hpp"
#include "behaviours/WormBehavior.hpp"
#include "core/MessageData.hpp"
#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

inline constexpr const char* CaveData = "tests/fixtures/enemies/Data_Assets/";
// Where the level puts things.
constexpr float StartX = 640.0f, WormX = 1700.0f, SpiderX = 3300.0f;

class EnemiesGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        world = std::make_unique<WorldHarness>(WorldHarness::Folder{CaveData}, "Game_LevelOne", WorldHarness::Output::Window);
        ASSERT_TRUE(world->ready);
        olvi = world->Find("Olvi");
        ASSERT_NE(olvi, nullptr);
        respawn = olvi->GetComponent<RespawnBehavior>();
        world->Frames(15);
    }
    void TearDown() override { world.reset(); }

    template <class T> T* Enemy(const char* name) const
    {
        return dynamic_cast<T*>(world->Find(name)->FindComponent(Behavior::Family()));
    }
    glm::vec2 At(const char* name) const
    {
        auto* placed = world->Find(name)->GetComponent<Transform>();
        placed->UpdateMatrix();
        return placed->WorldPosition();
    }
    Image Shot(const std::string& name) { return world->FrameWithReadback("enemies-" + name); }
    // Puts Olvi at x on the floor and the camera over it at once.
    void Teleport(float x)
    {
        auto* placed = olvi->GetComponent<Transform>();
        placed->position = {x, -93.0f};
        placed->dirty = true;
        auto* options = new CamOptionsMessageData;
        options->usePosition = true;
        options->positionX = x;
        options->positionY = 0.0f;
        options->Send();
        world->Frames(5);
    }
    // Walks right (D held) until Olvi is past x.
    void WalkRightTo(float x)
    {
        world->At(world->frame, Keys::D, 1);
        ASSERT_TRUE(world->FramesUntil([&] { return At("Olvi").x > x; }, 240));
        world->Release(Keys::D);
    }
    void SwitchLantern()
    {
        world->Hold(Keys::Q, 1);
        world->Frame();
    }
    // Mean brightness of a box of the given half size around a world point.
    static double Around(const Image& image, glm::vec2 point, int halfWidth, int halfHeight)
    {
        const auto [x, y] = WorldHarness::OnScreen(point);
        return image.Brightness(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    }
    // How much two frames differ in a box of the given half size around a world point (same camera).
    static double ChangeAround(const Image& before, const Image& after, glm::vec2 point, int halfWidth, int halfHeight)
    {
        const auto [x, y] = WorldHarness::OnScreen(point);
        return after.DifferenceFrom(before, x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight);
    }
    // The share of the window the shadow's masses cover: their dark blue against the cave's warm dark.
    static double ShadowCover(const Image& image)
    {
        long covered = 0;
        for (int y = 0; y < image.height; y += 4)
        {
            for (int x = 0; x < image.width; x += 4)
            {
                const auto p = image.At(x, y);
                covered += p[2] > p[0] + 3 && p[2] < 90 ? 1 : 0;
            }
        }
        return covered / ((image.width / 4.0) * (image.height / 4.0));
    }

    std::unique_ptr<WorldHarness> world;
    GameObject* olvi = nullptr;
    RespawnBehavior* respawn = nullptr;
};

TEST_F(EnemiesGlTest, TheWormBurstsFromItsMoundAndStrikesOlviOnItsLeft)
{
    auto* worm = Enemy<WormBehavior>("Worm");
    WalkRightTo(WormX - 290.0f);
    world->Frames(2);
    const Image idle = Shot("worm-idle");
    // The head peeks out of the mound; above it there is only the dark cave.
    const glm::vec2 above = At("Worm") + glm::vec2(0.0f, 300.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return worm->machine.IsIn(WormStates::Attack::GetInstance()); }, 30));
    ASSERT_FALSE(world->shakes.empty());

    // The emerge (0.3 s): the companion's dirt bursts and the worm rears up (0.55 s).
    world->Frames(16);
    const Image rearing = Shot("worm-rearing");
    // The worm's dark body against the lit cave: a change where there was none before.
    const glm::vec2 ceiling = At("Worm") + glm::vec2(-600.0f, 500.0f);
    EXPECT_GT(ChangeAround(idle, rearing, above, 60, 120), 3.0 * ChangeAround(idle, rearing, ceiling, 60, 60) + 2.0)
        << "the worm stands high over the mound";
    const auto& dirt = worm->companion->GetComponent<AnimationSequence>()->Current()->name;
    EXPECT_EQ(dirt, Hash_String("Animation"));

    // The strike (0.8 s) comes down on Olvi: a hit, and the death begins.
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 30));
    Shot("worm-strike");
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    EXPECT_TRUE(worm->machine.IsIn(WormStates::Idle::GetInstance())) << "put back";
    world->Frames(30);
    Shot("worm-respawned");
    EXPECT_NEAR(At("Olvi").x, StartX, 1.0f);
}

TEST_F(EnemiesGlTest, TheSpiderComesUpChasesDigsInComesUpLeftOfOlviAndSwipes)
{
    auto* spider = Enemy<SpiderBehavior>("Spider");
    Teleport(SpiderX - 700.0f);
    const Image before = Shot("spider-hidden");
    EXPECT_TRUE(spider->machine.IsIn(SpiderStates::Wait::GetInstance()));
    const glm::vec2 hole = At("Spider");

    WalkRightTo(SpiderX - 500.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Unburrow::GetInstance()); }, 10));
    world->Frames(12);
    const Image rising = Shot("spider-resurface");
    EXPECT_GT(ChangeAround(before, rising, hole, 120, 70), 8.0) << "the spider rises in its spout of dirt";

    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Chase::GetInstance()); }, 40));
    world->Frames(8);
    Shot("spider-chase");
    EXPECT_LT(At("Spider").x, hole.x - 20.0f);

    // Olvi gets away as it swipes: it digs in.
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Attack::GetInstance()); }, 60));
    Teleport(At("Olvi").x - 300.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Burrow::GetInstance()); }, 40));
    EXPECT_FALSE(respawn->dying);
    world->Frames(10);
    Shot("spider-dig");

    // After its three seconds it comes up "DistanceToChase" less half its width left of Olvi, and swipes.
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Wait::GetInstance()); }, 150));
    EXPECT_NEAR(At("Spider").x, At("Olvi").x - 520.0f + 120.0f, 2.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Unburrow::GetInstance()); }, 10));
    world->Frames(15);
    Shot("spider-resurface-left");
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Attack::GetInstance()); }, 90));
    world->Frames(14);
    Shot("spider-swipe");
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 10));
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    EXPECT_TRUE(spider->machine.IsIn(SpiderStates::Wait::GetInstance()));
    EXPECT_EQ(At("Spider"), glm::vec2(SpiderX, -112.0f)) << "back in its hole";
}

TEST_F(EnemiesGlTest, TheShadowWallAdvancesOnOlviAndKills)
{
    auto* wall = Enemy<ShadowWallBehavior>("Shadow Wall");
    EXPECT_FLOAT_EQ(At("Shadow Wall").x, StartX - 1100.0f);
    WalkRightTo(StartX + 600.0f);
    world->Frames(10);
    const Image clear = Shot("wall-waiting");
    const glm::vec2 olviAt = At("Olvi");
    const glm::vec2 behind = olviAt + glm::vec2(-300.0f, 150.0f);

    // Its delay cut short, it comes on from the left.
    wall->countdown = 0.0f;
    *wall->speed = 450.0f;
    ASSERT_TRUE(world->FramesUntil([&] { return At("Shadow Wall").x > olviAt.x - 500.0f; }, 120));
    const Image coming = Shot("wall-advancing");
    EXPECT_LT(Around(coming, behind, 80, 80), Around(clear, behind, 80, 80) - 3.0) << "darkness fills the cave behind Olvi";
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 60));
    Shot("wall-touch");
    EXPECT_EQ(*world->Find("Shadow Wall")->GetComponent<RigidBody>()->velocityX, 0.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    EXPECT_FLOAT_EQ(At("Shadow Wall").x, At("Olvi").x - 1100.0f) << "behind the respawned Olvi";
}

TEST_F(EnemiesGlTest, TheShadowClosesOnTheDarkLanternOpensInItsLightAndKillsWhenClosed)
{
    auto* shadow = Enemy<ShadowBehavior>("Shadow");
    const Image lit = Shot("shadow-lit");
    SwitchLantern();
    ASSERT_TRUE(world->FramesUntil([&] { return shadow->closedState == 1; }, 80));
    world->Frames(90);
    const Image creeping = Shot("shadow-creeping");
    world->Frames(120);
    const Image closing = Shot("shadow-closing");
    // The masses close in from the edges towards Olvi.
    EXPECT_LT(ShadowCover(lit), 0.02);
    EXPECT_GT(ShadowCover(closing), ShadowCover(creeping) + 0.2);

    SwitchLantern();
    world->Frames(45);
    const Image opening = Shot("shadow-opening");
    EXPECT_EQ(shadow->closedState, 0);
    EXPECT_GT(Around(opening, At("Olvi"), 200, 150), Around(closing, At("Olvi"), 200, 150) + 10.0) << "the lantern's light";
    EXPECT_LT(ShadowCover(opening), ShadowCover(closing)) << "going back the way it came";

    // Out again, and left out: the close runs to its end (ten seconds at three times the speed).
    SwitchLantern();
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 450));
    EXPECT_EQ(shadow->closedState, 0) << "it springs open";
    EXPECT_EQ(world->Get<AnimationSpine>("Shadow")->GetAnimationName(), Hash_String("Shdw_Anim_Open"));
    Shot("shadow-kill");
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    world->Frames(40);
    const Image after = Shot("shadow-respawned");
    EXPECT_GT(Around(after, At("Olvi"), 200, 150), 0.8 * Around(lit, At("Olvi"), 200, 150)) << "lit and open again";
    EXPECT_LT(ShadowCover(after), 0.02);
}

} // namespace
} // namespace Vesk
