// The player controller and its states in the fixture room, with scripted keys: idle, the run, the jump,
// the fall and the landing, the swing, the kill requests, footsteps, and the facts taken from contacts.
#include <algorithm>
#include <cmath>

#include "render/Emitter.hpp"
#include "behaviours/RoomWorld.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

class PlayerTest : public RoomWorld
{
};

TEST_F(PlayerTest, StartsIdleFacingRightWithTheLanternOnItsHand)
{
    EXPECT_TRUE(In<PlayerStates::Idle>());
    EXPECT_TRUE(Clip() == "G1_Anim_IdleL_01");
    EXPECT_FALSE(Skeleton()->GetFlipX());
    auto* lantern = world->Get<Transform>("Flame");
    EXPECT_EQ(lantern->LiveParent(), olvi);
    // The lantern rides on the skeleton's flame bone, in the lower half of the figure.
    lantern->UpdateMatrix();
    transform->UpdateMatrix();
    const glm::vec2 offset = lantern->WorldPosition() - transform->WorldPosition();
    EXPECT_LT(offset.y, 0.0f);
    EXPECT_GT(offset.y, -99.0f);
    EXPECT_EQ(Velocity(), glm::vec2(0.0f));
}

TEST_F(PlayerTest, RunsAtItsSpeedTowardsTheHeldKeyAndStopsWhenItIsLetGo)
{
    struct Case
    {
        std::vector<int> keys;
        float vx;
        bool facingLeft;
    };
    const Case cases[] = {{{Keys::D}, 500.0f, false}, {{Keys::A}, -500.0f, true}, {{Keys::A, Keys::D}, -500.0f, true}};
    for (const Case& c : cases)
    {
        for (int key : c.keys)
            world->Press(key);
        world->Frames(2);
        EXPECT_TRUE(In<PlayerStates::Walk>());
        EXPECT_TRUE(Clip() == "G1_Anim_RunL_01");
        EXPECT_EQ(Velocity().x, c.vx) << c.keys.size();
        EXPECT_EQ(Skeleton()->GetFlipX(), c.facingLeft);
        for (int key : c.keys)
            world->Release(key);
        world->Frame();
        EXPECT_TRUE(In<PlayerStates::Idle>());
        EXPECT_EQ(Velocity().x, 0.0f);
        Place(Room::StartX, Room::StandingY);
        world->Frames(2);
    }
}

TEST_F(PlayerTest, JumpsWithSpaceFallsAndLandsWithDustAndTheLandingSound)
{
    auto* dust = olvi->GetComponent<Emitter>();
    ASSERT_NE(dust, nullptr);
    EXPECT_FALSE(dust->IsEnabled());
    world->ClearRecords();
    world->Hold(Keys::Space, 1);
    world->Frame();
    EXPECT_TRUE(In<PlayerStates::Jump>());
    EXPECT_EQ(Velocity().y, 675.0f);
    EXPECT_TRUE(Clip() == "G1_Anim_JumpL_01");
    EXPECT_EQ(world->Started("event:/SFX/player/jump"), 1);

    ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Fall>(); }, 60));
    EXPECT_GT(transform->position.y, Room::StandingY + 60.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::FallRecover>(); }, 60));
    // The fall's exit: the landing clip at twice the speed and the dust.
    EXPECT_TRUE(Clip() == "G1_Anim_LandL_01");
    EXPECT_EQ(Skeleton()->SpineSource()->timeScale, 2.0f);
    EXPECT_TRUE(dust->IsEnabled());
    EXPECT_EQ(world->Started("event:/SFX/player/Olvi_landing"), 1);
    EXPECT_TRUE(world->shakes.empty()) << "a hop lands too slowly to shake the camera";
    ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30));
    EXPECT_NEAR(transform->position.y, Room::StandingY, 0.01f);
}

TEST_F(PlayerTest, AHardLandingShakesTheCameraByTheSpeedOfTheUpdateBefore)
{
    Place(Room::StartX, 400.0f);
    world->ClearRecords();
    float before = 0.0f, last = 0.0f;
    ASSERT_TRUE(world->FramesUntil(
        [&] {
            before = last;
            last = Velocity().y;
            return In<PlayerStates::FallRecover>();
        },
        90));
    ASSERT_EQ(world->shakes.size(), 1u);
    EXPECT_LT(before, -1000.0f);
    EXPECT_FLOAT_EQ(world->shakes[0], std::fabs(before) / 800.0f);
}

TEST_F(PlayerTest, SwingsTheLanternOnlyFromIdle)
{
    world->ClearRecords();
    world->Hold(Keys::F, 1);
    world->Frame();
    EXPECT_TRUE(In<PlayerStates::Burn>());
    EXPECT_TRUE(Clip() == "G1_Anim_SwingL_01");
    EXPECT_EQ(world->Started("event:/SFX/player/Swing_torch"), 1);
    // The half-second swing ends in Idle.
    EXPECT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30));
    EXPECT_GE(world->frame, 14);

    world->Press(Keys::A);
    world->Frames(2);
    world->Hold(Keys::F, 1);
    world->Frames(2);
    EXPECT_TRUE(In<PlayerStates::Walk>());
    EXPECT_EQ(world->Started("event:/SFX/player/Swing_torch"), 1);
}

TEST_F(PlayerTest, ControlWithTheApostropheKillsOnceAndTheKeyAloneDoesNothing)
{
    world->ClearRecords();
    world->Hold(Keys::Apostrophe, 1);
    world->Frames(3);
    EXPECT_EQ(world->Started("event:/SFX/player/Gasp"), 0);
    EXPECT_FALSE(respawn->dying);

    world->Press(Keys::Apostrophe, Keys::Control);
    world->Frame();
    EXPECT_EQ(world->Started("event:/SFX/player/Gasp"), 1);
    EXPECT_TRUE(respawn->dying);
    EXPECT_FALSE(player->IsEnabled());
    // Idle was entered afresh with the kill request: the death clip, three times as fast, once.
    EXPECT_TRUE(Clip() == "G1_Anim_DeathL_01");
    EXPECT_EQ(Skeleton()->SpineSource()->timeScale, 3.0f);
    world->Frames(3);
    EXPECT_EQ(world->Started("event:/SFX/player/Gasp"), 1) << "holding the keys kills once";
}

TEST_F(PlayerTest, EnemyHitsOfOneFrameMakeOneKillAtTheNextDelivery)
{
    world->ClearRecords();
    (new EnemyEventData(false))->Post();
    world->Frame();
    EXPECT_FALSE(respawn->dying);
    (new EnemyEventData(true))->Post();
    (new EnemyEventData(true))->Post();
    world->Frame();
    EXPECT_TRUE(respawn->dying);
    EXPECT_EQ(world->Started("event:/SFX/player/Gasp"), 1);
    EXPECT_EQ(Velocity(), glm::vec2(0.0f));
}

TEST_F(PlayerTest, TheRunClipsFootfallsPlayFootstepsAndTheListenerFollows)
{
    world->ClearRecords();
    world->Press(Keys::A);
    world->Frames(37); // a little over two 0.6 s loops, with a foot down at 0.15 s and 0.45 s
    EXPECT_EQ(world->Started("event:/SFX/player/footsteps"), 4);
    EXPECT_EQ(world->Started("event:/SFX/player/On_Off_Platform_steps"), 0);
    EXPECT_TRUE(world->traces->Contains("G1_Event_Footstep_01", 3));
    const auto listener = std::find_if(world->audio.rbegin(), world->audio.rend(),
                                       [](const HeardAudio& heard) { return heard.command == 8; });
    ASSERT_NE(listener, world->audio.rend());
    // The last listener position is the one the last update saw, before this frame's last step.
    EXPECT_NEAR(listener->position.x, transform->position.x, 20.0f);
    EXPECT_EQ(listener->position.y, transform->position.y);
    EXPECT_EQ(listener->position.z, 0.0f);
}

TEST_F(PlayerTest, EveryUpdateReportsThePlayersPositionAndGround)
{
    world->ClearRecords();
    world->Frames(2);
    ASSERT_FALSE(world->playerEvents.empty());
    const HeardPlayerEvent& heard = world->playerEvents.back();
    EXPECT_FLOAT_EQ(heard.x, Room::StartX);
    EXPECT_NEAR(heard.y, Room::StandingY, 0.01f);
    EXPECT_TRUE(heard.onGround);
    EXPECT_FALSE(heard.torchLit);
    // A disabled controller (a death) reports nothing.
    player->SetEnabled(false);
    world->Frame();
    world->ClearRecords();
    world->Frames(2);
    EXPECT_TRUE(world->playerEvents.empty());
}

// The room with triggers the player touches: torches and wind.
class PlayerContactsTest : public RoomWorld
{
protected:
    // Frames until the player reports the torch (at most limit); answers whether it did.
    bool ReportsTorch(GameObject* torch, int limit)
    {
        for (int i = 0; i < limit; ++i)
        {
            world->Frame();
            for (const HeardPlayerEvent& heard : world->playerEvents)
            {
                if (heard.torchLit && heard.litTorch == torch)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(PlayerContactsTest, OnlyASwingAtAnOpenTorchLightsIt)
{
    struct Case
    {
        bool open;
        bool swing;
        bool lit;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases)
    {
        GameObject* torch = AddTrigger("Torch", "Torch", Room::StartX + 40.0f, Room::StandingY);
        torch->AddComponent(new TorchStandIn(c.open));
        world->Frame();
        world->ClearRecords();
        if (c.swing)
            world->Hold(Keys::F, 1);
        EXPECT_EQ(ReportsTorch(torch, 12), c.lit) << c.open << c.swing;
        torch->dead = true;
        world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30);
        world->Frame();
    }
}

TEST_F(PlayerContactsTest, WindBlowsTheLitLanternOut)
{
    world->Frame();
    ASSERT_TRUE(flame->IsLit());
    AddTrigger("Gust", "Wind", Room::StartX, Room::StandingY);
    world->Frames(2);
    EXPECT_TRUE(flame->machine.IsIn(FlameStates::Off::GetInstance()));
    EXPECT_GE(world->Started("event:/SFX/player/Lantern_Extinguish"), 1);
}

TEST_F(PlayerContactsTest, OnlyABodyUnderThePlayerIsGround)
{
    // A trigger under the feet (no RigidBody) holds nothing up: the player sinks through it.
    Place(Room::PitX, -100.0f);
    AddTrigger("Ledge", "", Room::PitX, -300.0f);
    world->Frames(2); // the reports of the frames before the move
    for (int i = 0; i < 12; ++i)
    {
        world->Frame();
        EXPECT_FALSE(Grounded()) << i;
    }
    // Inside the trigger the step stops the fall every frame, so the player only sinks slowly.
    const float y = transform->position.y;
    world->Frame();
    EXPECT_NEAR(transform->position.y, y - 2.75f, 0.01f);
}

} // namespace
} // namespace Vesk
