// Shadow walls through the world harness: placed behind the player, waiting "Delay", advancing, kept within
// "MaxDistance" of the player, killing on contact and waiting again.
#include <algorithm>

#include "behaviours/EnemyWorld.hpp"
#include "behaviours/ShadowWallBehavior.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

const std::vector<std::string> FlatFloor{"", "", "##############################"};
constexpr float PlayerX = Ground::X(10);
constexpr float WallY = 300.0f; // the wall's own height, kept whatever the player's

class ShadowWallTest : public EnemyWorld
{
protected:
    void BuildWith(const json& properties)
    {
        Build(FlatFloor, PlayerX, Ground::OlviY,
              json::array({Placed("ShadowWall", "Shadow Wall", 0.0f, WallY, {{"ShadowWallBehavior", properties}})}));
        wallObject = world->Find("Shadow Wall");
        ASSERT_NE(wallObject, nullptr);
        wall = dynamic_cast<ShadowWallBehavior*>(wallObject->FindComponent(Behavior::Family()));
        ASSERT_NE(wall, nullptr);
        body = wallObject->GetComponent<RigidBody>();
    }
    void PlaceWall(float x)
    {
        auto* placed = wallObject->GetComponent<Transform>();
        placed->position = {x, WallY};
        placed->dirty = true;
    }

    GameObject* wallObject = nullptr;
    ShadowWallBehavior* wall = nullptr;
    RigidBody* body = nullptr;
};

TEST_F(ShadowWallTest, ItStandsDistanceBehindThePlayerWaitsItsDelayThenAdvancesWithItsSound)
{
    BuildWith({{"Distance", 600.0}, {"Speed", 200.0}, {"Delay", 1.0}, {"MaxDistance", 900.0}});
    // Three frames have run since the scene was shown.
    EXPECT_EQ(At(wallObject), glm::vec2(PlayerX - 600.0f, WallY));
    EXPECT_EQ(wallObject->GetComponent<AnimationSpine>()->GetAnimationName(), Hash_String("Ene_DarkWall_Anim_Idle_01"));
    const std::vector<HeardAudio>& audio = world->audio;
    EXPECT_EQ(std::count_if(audio.begin(), audio.end(),
                            [](const HeardAudio& heard) {
                                return heard.command == 11 && heard.name == "event:/SFX/enemy/End_Whispers" &&
                                    heard.instance == "event:/SFX/enemy/End_Whispers0";
                            }),
              1);

    world->Frames(24);
    EXPECT_EQ(At(wallObject).x, PlayerX - 600.0f) << "waiting";
    EXPECT_EQ(*body->velocityX, 0.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return *body->velocityX == 200.0f; }, 8));
    const float setOff = At(wallObject).x;
    world->ClearRecords();
    world->Frames(15);
    EXPECT_NEAR(At(wallObject).x - setOff, 100.0f * 0.99f, 0.5f) << "half a second at 200, damped";
    EXPECT_EQ(At(wallObject).y, WallY);
    const HeardAudio& followed = world->audio.back();
    EXPECT_EQ(followed.command, 9);
    EXPECT_EQ(followed.name, "event:/SFX/enemy/End_Whispers0");
    EXPECT_EQ(followed.position, glm::vec3(At(wallObject), 0.0f));
}

TEST_F(ShadowWallTest, AdvancingItIsPulledToMaxDistanceFromThePlayerOnEitherSide)
{
    struct Case
    {
        float from; // the wall's x relative to the player
        float to;
    };
    // Standing still (no speed), so only the pull moves it.
    BuildWith({{"Distance", 500.0}, {"Speed", 0.0}, {"Delay", 0.0}, {"MaxDistance", 800.0}});
    for (const Case& c : {Case{-800.0f, -800.0f}, Case{-800.5f, -800.0f}, Case{-1500.0f, -800.0f},
                          Case{-300.0f, -300.0f}, Case{900.0f, -800.0f}})
    {
        PlaceWall(PlayerX + c.from);
        world->Frame();
        EXPECT_FLOAT_EQ(At(wallObject).x, PlayerX + c.to) << c.from;
        EXPECT_EQ(At(wallObject).y, WallY) << c.from;
    }
}

TEST_F(ShadowWallTest, TouchingThePlayerKillsItStopsItAndItWaitsItsDelayBehindTheRespawnedPlayer)
{
    BuildWith({{"Distance", 400.0}, {"Speed", 1200.0}, {"Delay", 2.0}, {"MaxDistance", 1000.0}});
    respawn->respawnPoint = glm::vec3(PlayerX + 300.0f, Ground::OlviY, 0.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 120));
    EXPECT_EQ(*body->velocityX, 0.0f);
    EXPECT_GT(wall->countdown, 1.9f) << "the touch restarted it in this frame's step";

    // While the dead player stands in it every touch restarts the countdown. At the teleport the wall
    // stands Distance behind the respawned player, and waits its Delay from the last touch.
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    const int teleported = world->frame;
    EXPECT_FLOAT_EQ(At(wallObject).x, PlayerX + 300.0f - 400.0f);
    ASSERT_TRUE(world->FramesUntil([&] { return *body->velocityX > 0.0f; }, 90));
    EXPECT_NEAR(world->frame - teleported, 61, 2) << "two seconds";
    EXPECT_FALSE(respawn->dying);
}

} // namespace
} // namespace Vesk
