// The player's fixture room (tests/fixtures/player) run through the world harness: a cave room with a
// floor, a ledge, a pit with a kill zone ("Respawn") at its bottom, a checkpoint on the right, Olvi with
// the lantern, the two fuel bars in their slot, the fade box and the camera mark. Header-only: test areas
// compile their *Test.cpp files alone.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/PlayerParts.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/PlayerStates.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "behaviours/TorchContact.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSpine.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

inline constexpr const char* RoomData = "tests/fixtures/player/Data_Assets/";

// GLFW key codes and modifier bits the player uses.
namespace Keys
{
constexpr int A = 65, D = 68, Space = 32, F = 70, Q = 81, Apostrophe = 39;
constexpr int Control = 2;
} // namespace Keys

// Where the room puts things (world units).
namespace Room
{
constexpr float StartX = -640.0f, StandingY = -93.0f; // Olvi on the floor (its top is at -192)
constexpr float CheckpointX = 400.0f, CheckpointY = -82.0f;
constexpr float PitX = -256.0f; // the middle of the pit, above the kill zone
constexpr float FullBar = 400.0f;
} // namespace Room

// A torch's side of the swing, standing in for the torches: open or not, never filed as a prototype.
class TorchStandIn : public ComponentBase<TorchStandIn, Behavior>, public TorchContact
{
public:
    explicit TorchStandIn(bool open = true) : ComponentBase(TypeName()), open(open) {}
    TorchStandIn(const TorchStandIn& other) : ComponentBase(other), open(other.open) {}
    TorchStandIn(const TorchStandIn& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}
    static const Hash_String& TypeName()
    {
        static const Hash_String name("TorchBehavior");
        return name;
    }
    void Start() override {}
    void Update(float) override {}
    bool IsOpen() const override { return open; }
    bool open = true;
};

class RoomWorld : public ::testing::Test, protected PlayerParts
{
protected:
    void SetUp() override
    {
        world = std::make_unique<WorldHarness>(WorldHarness::Folder{RoomData}, "Game_LevelOne");
        ASSERT_TRUE(world->ready);
        ASSERT_TRUE(FindPlayer(*world));
        fade = world->Get<SpriteShape>("FadeBox");
        ASSERT_NE(fade, nullptr);
        // Two steps land the player on the floor it was placed on.
        world->Frames(3);
        ASSERT_TRUE(Grounded());
    }
    void TearDown() override { world.reset(); }

    // Whether the player's last report (delivered this frame) said it stood on a body.
    bool Grounded() const { return !world->playerEvents.empty() && world->playerEvents.back().onGround; }
    template <class S> bool In() const { return player->machine.IsIn(S::GetInstance()); }
    glm::vec2 Velocity() const { return {*body->velocityX, *body->velocityY}; }
    SpriteSpine* Skeleton() const { return player->Skeleton(); }
    const Hash_String& Clip() const { return player->Animation()->GetAnimationName(); }
    float Fade() const { return fade->color[3]; }
    // Puts the player at rest at (x, y), as a snap would (live position only).
    void Place(float x, float y)
    {
        transform->position = {x, y};
        transform->dirty = true;
        *body->velocityX = 0.0f;
        *body->velocityY = 0.0f;
    }
    // A started trigger box (80 by 200, layer 2, no body) added to the shown room.
    GameObject* AddTrigger(const char* name, const char* tag, float x, float y)
    {
        auto* object = new GameObject;
        object->SetName(Hash_String(name));
        object->properties.Get<Property<Hash_String>>(GameObjectKey::Tag)->value = Hash_String(tag);
        object->AddComponent(CreateComponent(Hash_String("Transform"), {{"X", x}, {"Y", y}}));
        object->AddComponent(
            CreateComponent(Hash_String("Rectangle"), {{"Width", 80.0}, {"Height", 200.0}, {"Layer", 2}}));
        world->Logic().FrontBuffer().AddObject(object, false);
        object->Start();
        return object;
    }
    // Frames until the player stands again (at most limit).
    bool Land(int limit = 120)
    {
        world->Frame();
        return world->FramesUntil([&] { return In<PlayerStates::Idle>() && Grounded(); }, limit);
    }

    std::unique_ptr<WorldHarness> world;
    SpriteShape* fade = nullptr;
};

} // namespace Vesk::Test
