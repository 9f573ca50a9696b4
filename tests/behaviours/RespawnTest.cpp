// Death and respawn in the fixture room: kill zones and the level bounds start a death, the fade box
// darkens, the player reappears at the last checkpoint with the lantern refuelled and lit, and the fade
// lifts only while the player stands on ground. The enemy resets are called through what the enemy
// classes file.
#include "behaviours/EnemyReset.hpp"
#include "behaviours/RoomWorld.hpp"
#include "render/CamFollow.hpp"
#include "support/BusFixture.hpp"
#include "support/Recorders.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

// An enemy of the tests' own, reset through the registry like the game's enemies.
class ResetProbeBehavior : public ComponentBase<ResetProbeBehavior, Behavior>
{
public:
    ResetProbeBehavior() : ComponentBase(TypeName()) {}
    ResetProbeBehavior(const ResetProbeBehavior& other) : ComponentBase(other) {}
    ResetProbeBehavior(const ResetProbeBehavior& prototype, const json& object) : ComponentBase(prototype, object) {}
    static const Hash_String& TypeName()
    {
        static const Hash_String name("ResetProbeBehavior");
        return name;
    }
    void Start() override {}
    void Update(float) override {}
    int resets = 0;
};

const bool probeResetFiled = RegisterEnemyReset(
    {100, true, "TestEnemy", "ResetProbeBehavior", true, [](Behavior& b) { ++static_cast<ResetProbeBehavior&>(b).resets; }});

class RespawnTest : public RoomWorld
{
protected:
    void Kill()
    {
        world->Frame();
        world->Press(Keys::Apostrophe, Keys::Control);
        world->Frame();
        world->Release(Keys::Apostrophe);
    }
    // Frames until the teleport (at most limit); answers how many it took.
    int UntilTeleport(int limit = 60)
    {
        int frames = 0;
        while (respawn->dying && frames < limit)
        {
            world->Frame();
            ++frames;
        }
        return frames;
    }
    int Gasps() const { return world->Started("event:/SFX/player/Gasp"); }
};

TEST_F(RespawnTest, TheFirstRespawnPointIsTheLevelsCameraAndTheBoundsItsBorders)
{
    EXPECT_EQ(respawn->respawnPoint, glm::vec3(Room::StartX, 0.0f, 0.0f));
    EXPECT_EQ(respawn->levelBounds, (std::array<float, 4>{-1344.0f, 1216.0f, -640.0f, 576.0f}));
    EXPECT_FALSE(respawn->dying);
    EXPECT_EQ(Fade(), 0.0f);
}

TEST_F(RespawnTest, AKillZoneFadesOutWithinASecondAndTheFadeLiftsOnlyOnGround)
{
    flame->gauge.level = 40.0f;
    Place(Room::PitX, -250.0f);
    world->ClearRecords();
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 20));
    const int died = world->frame - 1; // the update that started the death has already faded once
    EXPECT_GE(Gasps(), 1);
    EXPECT_FALSE(player->IsEnabled());
    EXPECT_FALSE(olvi->GetComponent<CamFollow>()->IsEnabled());
    EXPECT_EQ(world->AudioCount(4, "snapshot:/StateFlow"), Gasps());

    // The fade darkens by the step every update and the camera holds at the death point.
    const float first = Fade();
    world->Frame();
    EXPECT_NEAR(Fade() - first, 1.0f / 30.0f, 1e-4f);
    const auto& held = world->cameraOptions->options.back();
    EXPECT_TRUE(held.usePosition && !held.useBorder && !held.useZoom);
    EXPECT_EQ(glm::vec2(held.positionX, held.positionY), respawn->deathPoint);
    UntilTeleport();
    // Thirty steps of 1/30 to black, and the teleport in the update that finds it black.
    EXPECT_GE(world->frame - died, 30);
    EXPECT_LE(world->frame - died, 32);

    // Black: the player is at the respawn point, handed back, the lantern refuelled and lit.
    EXPECT_EQ(Fade(), 1.0f);
    EXPECT_EQ(transform->position, glm::vec2(respawn->respawnPoint));
    EXPECT_TRUE(player->IsEnabled());
    EXPECT_TRUE(olvi->GetComponent<CamFollow>()->IsEnabled());
    EXPECT_TRUE(flame->IsLit());
    EXPECT_NEAR(flame->gauge.level, 75.0f, 1.5f); // 40 + 35, less what burnt during the fade
    EXPECT_FALSE(Skeleton()->GetFlipX());
    EXPECT_TRUE(respawn->fadingIn);

    // It falls to the floor under the black screen; the fade lifts one step per grounded frame.
    int airborne = 0;
    while (transform->position.y > Room::StandingY + 0.01f && airborne < 30)
    {
        EXPECT_EQ(Fade(), 1.0f) << airborne;
        world->Frame();
        ++airborne;
    }
    EXPECT_GT(airborne, 3);
    ASSERT_TRUE(world->FramesUntil([&] { return !respawn->fadingIn; }, 40));
    EXPECT_EQ(Fade(), 0.0f);
    EXPECT_TRUE(player->IsEnabled());
}

TEST_F(RespawnTest, ACheckpointBecomesTheRespawnPointOnceAndStops)
{
    GameObject* checkpoint = world->Find("Checkpoint");
    Place(Room::CheckpointX, Room::StandingY);
    world->Frames(3);
    EXPECT_EQ(respawn->respawnPoint, glm::vec3(Room::CheckpointX, Room::CheckpointY, 0.0f));
    EXPECT_FALSE(checkpoint->started);

    respawn->respawnPoint = glm::vec3(1.0f, 2.0f, 0.0f);
    world->Frames(3);
    EXPECT_EQ(respawn->respawnPoint, glm::vec3(1.0f, 2.0f, 0.0f)) << "a stopped checkpoint is touched no more";

    respawn->respawnPoint = glm::vec3(Room::CheckpointX, Room::CheckpointY, 0.0f);
    Place(Room::StartX, Room::StandingY);
    Kill();
    UntilTeleport();
    EXPECT_EQ(transform->position, glm::vec2(Room::CheckpointX, Room::CheckpointY));
}

TEST_F(RespawnTest, LeavingTheBoundsStartsADeathOncePerBorderCrossed)
{
    struct Case
    {
        float x, y;
        int gasps;
    };
    for (const Case& c : {Case{-1400.0f, 0.0f, 1}, Case{1300.0f, 0.0f, 1}, Case{0.0f, 700.0f, 1},
                          Case{Room::StartX, -700.0f, 1}, Case{-1400.0f, -700.0f, 2}})
    {
        world->ClearRecords();
        Place(c.x, c.y);
        world->Frame();
        EXPECT_EQ(Gasps(), c.gasps) << c.x << " " << c.y;
        EXPECT_TRUE(respawn->dying);
        EXPECT_EQ(respawn->deathPoint, transform->position);
        UntilTeleport();
        world->FramesUntil([&] { return !respawn->fadingIn; }, 80);
    }
}

TEST_F(RespawnTest, FallingOnBeyondTheBorderGaspsEveryUpdateButKeepsTheFirstDeathPoint)
{
    Place(Room::StartX, -700.0f);
    world->ClearRecords();
    world->Frame();
    const glm::vec2 death = respawn->deathPoint;
    world->Frames(4);
    EXPECT_EQ(Gasps(), 5);
    EXPECT_EQ(respawn->deathPoint, death);
    EXPECT_LT(transform->position.y, death.y - 20.0f) << "a falling player keeps falling under the fade";
    EXPECT_EQ(Velocity().x, 0.0f);
}

TEST_F(RespawnTest, TheRespawnedPlayerKeepsTheFacingTheFlowersSetStandingAtIdle)
{
    for (bool left : {true, false})
    {
        respawn->respawnFacingLeft = left;
        player->FaceLeft(!left);
        Kill();
        EXPECT_TRUE(Clip() == "G1_Anim_DeathL_01");
        UntilTeleport();
        EXPECT_EQ(Skeleton()->GetFlipX(), left);
        // Not in the collapsed, faded pose of the death clip.
        EXPECT_TRUE(In<PlayerStates::Idle>());
        EXPECT_TRUE(Clip() == "G1_Anim_IdleL_01");
        EXPECT_EQ(Skeleton()->SpineSource()->timeScale, 1.0f);
        world->FramesUntil([&] { return !respawn->fadingIn; }, 80);
    }
}

TEST_F(RespawnTest, RespawningWithTheLanternOutRefuelsThenPaysForLightingIt)
{
    world->Frame();
    world->Hold(Keys::Q, 1);
    world->Frames(2);
    ASSERT_FALSE(flame->IsLit());
    flame->gauge.level = 10.0f;
    Kill();
    UntilTeleport();
    EXPECT_TRUE(flame->IsLit());
    EXPECT_FLOAT_EQ(flame->gauge.level, 25.0f); // +35 %, then 20 % for leaving Off
}

TEST_F(RespawnTest, WithoutAFadeBoxADeathTeleportsAtTheNextUpdate)
{
    // No fade box, then one without a shape sprite.
    for (GameObject* box : {static_cast<GameObject*>(nullptr), world->Find("Camera")})
    {
        respawn->fadeBox.Reset(box);
        Kill();
        ASSERT_TRUE(respawn->dying);
        world->Frame();
        EXPECT_FALSE(respawn->dying);
        EXPECT_FALSE(respawn->fadingIn);
        EXPECT_TRUE(player->IsEnabled());
        EXPECT_EQ(transform->position, glm::vec2(respawn->respawnPoint));
        world->Frames(10);
        EXPECT_TRUE(player->IsEnabled());
    }
}

TEST_F(RespawnTest, ADeathDuringTheFadeInKeepsThePlayerFrozenUntilItsOwnTeleport)
{
    Kill();
    UntilTeleport();
    ASSERT_TRUE(respawn->fadingIn);
    ASSERT_EQ(Fade(), 1.0f);
    // Killed again while the fade is still dark.
    Kill();
    ASSERT_TRUE(respawn->dying);
    EXPECT_FALSE(respawn->fadingIn);
    int frames = 0;
    while (respawn->dying && frames < 40)
    {
        EXPECT_FALSE(player->IsEnabled()) << frames;
        world->Frame();
        ++frames;
    }
    EXPECT_FALSE(respawn->dying);
    EXPECT_TRUE(player->IsEnabled());
    ASSERT_TRUE(world->FramesUntil([&] { return !respawn->fadingIn; }, 80));
    EXPECT_EQ(Fade(), 0.0f);
}

TEST_F(RespawnTest, TheTeleportMovesTheLivePositionAndTheSavedOneStaysTheLevels)
{
    Kill();
    UntilTeleport();
    EXPECT_EQ(transform->position, glm::vec2(Room::StartX, 0.0f));
    EXPECT_EQ(*transform->x, Room::StartX);
    EXPECT_EQ(*transform->y, Room::StandingY);
    const GameObject* archetype = nullptr;
    for (const GameObject* candidate : world->Logic().FrontBuffer().archetypes)
        archetype = candidate->Name() == olvi->ArchetypeName() ? candidate : archetype;
    ASSERT_NE(archetype, nullptr);
    EXPECT_EQ(olvi->Serialize(archetype)["Transform"], (json{{"X", Room::StartX}, {"Y", Room::StandingY}}));
}

TEST_F(RespawnTest, TheTeleportResetsTheEnemiesTheirClassesFiled)
{
    auto enemy = [&](const char* name, bool transformed, std::vector<Component*> behaviours) {
        auto* object = new GameObject;
        object->SetName(Hash_String(name));
        object->properties.Get<Property<Hash_String>>(GameObjectKey::Tag)->value = Hash_String("TestEnemy");
        if (transformed)
            object->AddComponent(CreateComponent(Hash_String("Transform"), json::object()));
        for (Component* behaviour : behaviours)
            object->AddComponent(behaviour);
        world->Logic().FrontBuffer().AddObject(object, false);
        return object;
    };
    auto* reset = new ResetProbeBehavior;
    auto* hidden = new ResetProbeBehavior;
    auto* loose = new ResetProbeBehavior;
    enemy("Filed", true, {reset});
    enemy("Other", true, {new TorchStandIn, hidden}); // its first behaviour is of another class
    enemy("Loose", false, {loose});                   // no Transform
    Kill();
    EXPECT_EQ(reset->resets, 0) << "enemies are put back at the teleport";
    UntilTeleport();
    EXPECT_EQ(reset->resets, 1);
    EXPECT_EQ(hidden->resets, 0);
    EXPECT_EQ(loose->resets, 0);
}

// The respawn outside the room: an owner without its body, and a level whose camera starts at the origin.
class RespawnPartsTest : public Vesk::Test::BusFixture
{
};

TEST_F(RespawnPartsTest, WithoutABodyEveryDeathIsTracedAndOnlyTheSnapshotStops)
{
    AudioRecorder audio;
    Deliver();
    auto* object = new GameObject;
    object->SetName(Hash_String("Olvi"));
    object->AddComponent(CreateComponent(Hash_String("Transform"), json::object()));
    auto* respawn = new RespawnBehavior;
    object->AddComponent(respawn);
    const char* const missing = "Parent of Respawn Component has either no Transform or no Rigid Body.";
    EXPECT_TRUE(traces->Contains(missing, 1));
    traces->Clear();
    respawn->Respawn();
    EXPECT_EQ(traces->Count(missing), 1);
    EXPECT_FALSE(respawn->dying);
    EXPECT_EQ(audio.commands, (std::vector<AudioRecorder::Command>{{4, "snapshot:/StateFlow", -1.0f}}));
    object->Destroy();
}

TEST(RespawnWorldTest, ACameraStartingAtTheOriginLeavesThePlayersOwnPosition)
{
    const json archetypes = json::array({{{"Archetype", ""},
                                          {"Name", "Player"},
                                          {"Override", true},
                                          {"Transform", json::object()},
                                          {"RigidBody", {{"Type", "Dynamic"}}},
                                          {"RespawnBehavior", json::object()}}});
    const json level{{"Scene", json::array({{{"Archetype", "Player"}, {"Name", "Olvi"}, {"Transform", {{"X", 300}, {"Y", 50}}}}})}};
    WorldHarness world(archetypes, level);
    ASSERT_TRUE(world.ready);
    auto* respawn = world.Get<RespawnBehavior>("Olvi");
    ASSERT_NE(respawn, nullptr);
    EXPECT_EQ(respawn->respawnPoint, glm::vec3(300.0f, 50.0f, 0.0f));
    EXPECT_EQ(respawn->levelBounds, (std::array<float, 4>{-10000.0f, 10000.0f, -10000.0f, 10000.0f}));
}

} // namespace
} // namespace Vesk
