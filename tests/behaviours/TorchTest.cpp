// Torches in the fixture cave: the swing refuels the lantern once and puts the torch out, the flame and
// its light follow the torch's states, and the torch lights again after "RefuelCooldown".
#include "behaviours/CaveWorld.hpp"
#include "behaviours/TorchBehavior.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"
#include "render/Light.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// Works on the cave's own torch. The flame is a separate object in the world, found by name, so
// its sequence and light can be watched without going through the torch, even after the torch has
// lost track of it.
class TorchTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        torch = Piece<TorchBehavior>("Torch");
        ASSERT_NE(torch, nullptr);
        fire = world->Get<AnimationSequence>("TorchFlame");
        glow = world->Get<Light>("TorchFlame");
        // The tests read both without checking again, so the setup stops here if one is missing.
        ASSERT_TRUE(fire && glow);
    }
    template <class S> bool TorchIn() const { return torch->machine.IsIn(S::GetInstance()); }
    const Hash_String& Clip() const { return torch->Animation()->GetAnimationName(); }
    // Returned as a string, so that a failing comparison prints the sequence's name.
    std::string FlameShows() const { return fire->Current()->name.str(); }

    TorchBehavior* torch = nullptr;
    AnimationSequence* fire = nullptr;
    Light* glow = nullptr;
};

TEST_F(TorchTest, BurnsOpenWithItsFlameLit)
{
    EXPECT_TRUE(TorchIn<TorchStates::Open>());
    EXPECT_TRUE(torch->IsOpen());
    EXPECT_TRUE(Clip() == "La1_Anim_IdleOpen_01");
    EXPECT_EQ(FlameShows(), "Flicker");
    EXPECT_TRUE(glow->IsEnabled());
    EXPECT_EQ(torch->flame.Get(), world->Find("TorchFlame"));
}

TEST_F(TorchTest, ASwingRefuelsOnceAndTheTorchRelightsAfterTheCooldown)
{
    StandAt(Cave::TorchX);
    // 40 leaves room for the whole refuel of 30, so the gain can be read off as 70.
    flame->gauge.level = 40.0f;
    world->ClearRecords();
    Swing();
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Closing>(); }, 10));
    // The cooldown is measured from this frame, the one the torch went out in, and not from the
    // end of the closing clip.
    const int wentOut = world->frame;
    // One refuel of 30 % (less what the lantern burnt meanwhile), one extinguish sound, the burst.
    EXPECT_NEAR(flame->gauge.level, 70.0f, 0.5f);
    EXPECT_EQ(world->Started("event:/SFX/enemy/torch_extinguish"), 1);
    EXPECT_TRUE(Clip() == "La1_Anim_Close_01");
    EXPECT_EQ(FlameShows(), "Extinguish");
    EXPECT_FALSE(glow->IsEnabled()) << "the torch's light goes out with it";
    // The burst comes from the torch's own emitter, not from the flame object.
    EXPECT_TRUE(world->Find("Torch")->GetComponent<Emitter>()->IsEnabled());
    EXPECT_FALSE(torch->IsOpen());

    // The closing clip ends in the closed idle loop.
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Closed>(); }, 40));
    EXPECT_TRUE(Clip() == "La1_Anim_IdleClosed_01");

    // Swinging at the dark torch gives nothing.
    ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30));
    // Taken once the player is idle again, so that the next swing starts from rest.
    const float before = flame->gauge.level;
    Swing();
    world->Frames(12);
    // The lantern keeps burning, so without a refuel the level has to fall; a gain of any size
    // would show here.
    EXPECT_LT(flame->gauge.level, before);
    EXPECT_EQ(world->Started("event:/SFX/enemy/torch_extinguish"), 1);

    // "RefuelCooldown" (4 s) of updates after it went out it lights again, and is open once the clip ends.
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Opening>(); }, 200));
    // 4 seconds at 30 updates each make 120 frames, with 2 to spare on either side.
    EXPECT_NEAR(world->frame - wentOut, 4.0 * 30, 2);
    EXPECT_TRUE(Clip() == "La1_Anim_Open_1");
    EXPECT_EQ(FlameShows(), "Alight");
    EXPECT_TRUE(glow->IsEnabled());
    // The countdown is filled again on relighting, so the next time the torch goes out it waits
    // the full cooldown.
    EXPECT_EQ(torch->countdown, *torch->refuelCooldown);
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Open>(); }, 40));
    EXPECT_TRUE(Clip() == "La1_Anim_IdleOpen_01");
    EXPECT_EQ(FlameShows(), "Flicker");

    // Open again: the next swing refuels again.
    ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30));
    flame->gauge.level = 20.0f;
    Swing();
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Closing>(); }, 10));
    // 20 plus the 30 of one refuel. A torch that had kept its used mark would have left the level
    // near 20.
    EXPECT_NEAR(flame->gauge.level, 50.0f, 0.5f);
}

TEST_F(TorchTest, AReportOfAnotherTorchChangesNothing)
{
    world->ClearRecords();
    (new PlayerEventData(0.0f, 0.0f, true, world->Find("Flower"), true))->Post();
    (new PlayerEventData(0.0f, 0.0f, false, world->Find("Torch"), true))->Post();
    // Each of the two reports has one thing wrong: the first names another object, the second
    // names the torch but carries false. Both have to match before the torch goes out.
    world->Frames(3);
    EXPECT_TRUE(TorchIn<TorchStates::Open>());
    EXPECT_FALSE(torch->used);
    EXPECT_EQ(world->Started("event:/SFX/enemy/torch_extinguish"), 0);
}

TEST_F(TorchTest, WithoutACooldownItGoesOutAndLightsAgainInOneUpdate)
{
    *torch->refuelCooldown = 0.0f;
    // The running countdown is a value of its own, filled from the property beforehand, so
    // changing the property alone would still leave a wait.
    torch->countdown = 0.0f;
    world->ClearRecords();
    (new PlayerEventData(0.0f, 0.0f, true, world->Find("Torch"), true))->Post();
    world->Frame();
    EXPECT_EQ(world->Started("event:/SFX/enemy/torch_extinguish"), 1);
    EXPECT_TRUE(TorchIn<TorchStates::Opening>());
    // The previous state shows that it did pass through closing, although both changes fall into a
    // single update.
    EXPECT_TRUE(torch->machine.previous == TorchStates::Closing::GetInstance());
    EXPECT_TRUE(glow->IsEnabled());
    // Cleared again by the relighting, so the torch is ready for another swing.
    EXPECT_FALSE(torch->used);
}

TEST_F(TorchTest, ATorchWithoutAFlameStillGoesOutAndRelights)
{
    *torch->flameName = Hash_String("NoSuchFlame");
    torch->flame.Reset();
    // Started again with a name nothing in the cave has, after the known flame was dropped, so the
    // look-up leaves the torch without one.
    torch->Start();
    world->ClearRecords();
    (new PlayerEventData(0.0f, 0.0f, true, world->Find("Torch"), true))->Post();
    world->Frame();
    EXPECT_TRUE(TorchIn<TorchStates::Closing>());
    EXPECT_TRUE(glow->IsEnabled()) << "the flame it does not know keeps burning";
    // 200 frames cover the cooldown of 120 and the opening clip after it.
    ASSERT_TRUE(world->FramesUntil([&] { return TorchIn<TorchStates::Open>(); }, 200));
    EXPECT_EQ(world->Started("event:/SFX/enemy/torch_extinguish"), 1);
}

} // namespace
} // namespace Vesk
