// The furniture's fixture cave (tests/fixtures/furniture) run through the world harness: a long cave with
// the player and lantern of the player's room, and, from left to right, a checkpoint flower, a torch with
// its flame, a web, a wind zone, a moving platform over a pit, a falling platform bridging a gap, an
// on-off platform ("On") bridging another and an inverse one ("On" clear) as a ledge. Header-only: test
// areas compile their *Test.cpp files alone.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "behaviours/PlayerParts.hpp"
#include "behaviours/PlayerStates.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

inline constexpr const char* CaveData = "tests/fixtures/furniture/Data_Assets/";

namespace CaveKeys
{
constexpr int A = 65, D = 68, Space = 32, F = 70, Q = 81;
} // namespace CaveKeys

// Where the cave puts things (world units); the floor's top is at y = -192.
namespace Cave
{
constexpr float StandingY = -93.0f; // Olvi on the floor
constexpr float StartX = -1700.0f;
constexpr float FlowerX = -1380.0f;
constexpr float TorchX = -1000.0f;
constexpr float WebX = -560.0f, WebY = -72.0f;
constexpr float WindX = -20.0f, WindY = -92.0f;
constexpr float PlatformAX = 572.0f, PlatformBX = 1092.0f, PlatformY = -212.0f; // the moving platform's ends
constexpr float FallingX = 1472.0f;
constexpr float OnOffLightX = 2176.0f, OnOffDarkX = 2624.0f;
constexpr float LightRadius = 400.0f; // the cave's lantern reaches farther than the default
} // namespace Cave

// The cave's archetype document, for inline scenes built from the same pieces.
inline nlohmann::json CaveArchetypes()
{
    std::ifstream file(std::string(CaveData) + "CaveArch.json");
    return nlohmann::json::parse(file);
}

class CaveWorld : public ::testing::Test, protected PlayerParts
{
protected:
    // Headless, or in the game's window (the test is skipped without a display).
    explicit CaveWorld(WorldHarness::Output output = WorldHarness::Output::Headless) : output_(output) {}

    void SetUp() override
    {
        const bool window = output_ == WorldHarness::Output::Window;
        if (window && !HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        world = std::make_unique<WorldHarness>(WorldHarness::Folder{CaveData}, "Game_LevelOne", output_);
        ASSERT_TRUE(world->ready);
        ASSERT_TRUE(FindPlayer(*world));
        // Without GL a frame sheet never passes the view test, so the pieces drawn by sheets are held in
        // view here; the skeletons' pieces are seen through their colliders and emitters.
        for (const char* sheetDrawn : {"Web", "Wind", "MovingPlatform", "TorchFlame"})
        {
            GameObject* piece = world->Find(sheetDrawn);
            ASSERT_NE(piece, nullptr) << sheetDrawn;
            if (!window)
                piece->SetOverride(true);
        }
        world->Frames(3);
        ASSERT_TRUE(Grounded());
    }
    void TearDown() override { world.reset(); }

    bool Grounded() const { return !world->playerEvents.empty() && world->playerEvents.back().onGround; }
    template <class S> bool In() const { return player->machine.IsIn(S::GetInstance()); }
    // Puts the player at rest at (x, y) and the camera over it, as a respawn would.
    void Place(float x, float y = Cave::StandingY) { world->PlacePlayer(x, y); }
    // Places the player and runs frames until it stands again.
    void StandAt(float x, float y = Cave::StandingY)
    {
        Place(x, y);
        world->Frames(3);
        ASSERT_TRUE(world->FramesUntil([&] { return Grounded() && In<PlayerStates::Idle>(); }, 60)) << x;
    }
    // The lantern full and lit.
    void KeepLanternLit()
    {
        flame->gauge.level = flame->gauge.maximum;
        if (!flame->IsLit())
            flame->machine.ChangeState(FlameStates::On::GetInstance());
    }
    // The world position of the named object.
    glm::vec2 At(const char* name) const
    {
        auto* placed = world->Get<Transform>(name);
        placed->UpdateMatrix();
        return placed->WorldPosition();
    }
    // The lantern's world position.
    glm::vec2 LanternAt() const { return At("Flame"); }
    // The first "Behavior" component of the object as a T.
    template <class T> T* Piece(const char* name) const
    {
        GameObject* object = world->Find(name);
        return object ? dynamic_cast<T*>(object->FindComponent(Behavior::Family())) : nullptr;
    }
    // Swings the lantern once (F for one update).
    void Swing() { world->Hold(CaveKeys::F, 1); }
    // Switches the lantern with Q and runs the update that reads it.
    void ToggleLantern()
    {
        world->Hold(CaveKeys::Q, 1);
        world->Frame();
    }

    std::unique_ptr<WorldHarness> world;

private:
    WorldHarness::Output output_;
};

} // namespace Vesk::Test
