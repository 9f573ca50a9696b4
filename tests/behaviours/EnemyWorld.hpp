// Worlds for the enemies, built in the test through the world harness: a tile grid drawn as rows of text,
// the player group of the player's fixture room (Olvi with the lantern, the fuel bars, the fade box and
// the camera mark) and enemies on the fixture skeleton (tests/fixtures/enemies/Skeletons), whose clips
// carry the names, events and bone the behaviours look for. Header-only: test areas compile their
// *Test.cpp files alone.
#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/RoomWorld.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

using json = nlohmann::json;

inline constexpr const char* EnemySkeleton = "./tests/fixtures/enemies/Skeletons/Enemy.json";
inline constexpr const char* WormWithoutHitBone = "./tests/fixtures/enemies/Skeletons/WormWithoutHitBone.json";
inline constexpr const char* EnemyAtlas = "./tests/fixtures/enemies/Skeletons/Enemy.atlas";

// Where things stand (world units). Tile (c, r) of a grid is centred at (c * 128, -r * 128); the worlds
// put their floor on row 2, whose top is at -192.
namespace Ground
{
constexpr float Tile = 128.0f;
constexpr float Top = -192.0f;
constexpr float OlviY = Top + 99.0f;   // the player's box is 198 high
constexpr float SpiderY = Top + 50.0f; // the spider's box is 200 by 100
constexpr float SpiderWidth = 200.0f;
constexpr float X(int column) { return column * Tile; }
} // namespace Ground

// The level entry of a tile map of the stone tiles from rows of text ('#' a solid tile), row 0 the top.
inline json TileGrid(const std::vector<std::string>& rows)
{
    std::size_t columns = 0;
    for (const std::string& row : rows)
        columns = std::max(columns, row.size());
    json tiles = json::array();
    for (const std::string& row : rows)
    {
        for (std::size_t c = 0; c < columns; ++c)
            tiles.push_back(c < row.size() && row[c] == '#' ? 1 : 0);
    }
    return {{"Archetype", "CaveStone"},
            {"Columns", columns},
            {"Index", {{"Column", 0}, {"Row", 0}}},
            {"Scale", {{"Width", Ground::Tile}, {"Height", Ground::Tile}}},
            {"Tiles", tiles}};
}

// A skeletal sprite on the fixture skeleton (or another of its folder).
inline json FixtureSkeleton(const char* skeleton = EnemySkeleton, const char* layer = "Midground")
{
    return {{"SpineJSON", skeleton}, {"SpineAtlas", EnemyAtlas}, {"Scalar", 1.0},       {"MixTime", 0.0},
            {"Shader", "Texture"},   {"LayerType", layer},       {"LayerPrecedence", 4}, {"ObjectLight", 1.0}};
}

// A dirt helper archetype ("Burrow" or "Unburrow"): a sheet with the "Idle" and "Animation" sequences and
// the disabled collider that stands it on its enemy's bottom line. Always in view, so its sequences run
// without a display.
inline json DirtArchetype(const char* name, float colliderHeight)
{
    const auto sequence = [](const char* sequenceName, std::initializer_list<int> frames, bool loop) {
        json array = json::array();
        for (int frame : frames)
            array.push_back({{"Delay", 0.1}, {"Frame", frame}});
        return json{{"Sequence", {{"Array", array}, {"Loop", loop}, {"Name", sequenceName}}}};
    };
    return {{"Archetype", ""},
            {"Name", name},
            {"Override", true},
            {"Transform", {{"Width", 300}, {"Height", 200}}},
            {"SpriteSheet",
             {{"Mesh", "Square"}, {"Rows", 2}, {"Columns", 4}, {"Shader", "Texture"},
              {"Texture", "./Kolt_Assets/Art_Assets/Stone_Tiles.png"}, {"LayerType", "Background"},
              {"LayerPrecedence", 0}}},
            {"AnimationSequence",
             {{"Sequences", json::array({sequence("Idle", {0}, true), sequence("Animation", {1, 2, 3, 4}, false)})}}},
            {"Rectangle", {{"Enabled", false}, {"Width", 300}, {"Height", colliderHeight}, {"Layer", 3}}}};
}

// The enemies' archetypes, one of each kind, and a lamp (a light that is always in view).
inline json EnemyArchetypes()
{
    return json::array({
        {{"Archetype", ""},
         {"Name", "Spider"},
         {"Tag", "Spider"},
         {"Transform", {{"Width", 200}, {"Height", 100}}},
         {"RigidBody", {{"Type", "Dynamic"}}},
         {"Rectangle", {{"Width", Ground::SpiderWidth}, {"Height", 100.0}, {"Layer", 1}}},
         {"SpriteSpine", FixtureSkeleton()},
         {"AnimationSpine", json::object()},
         {"SpiderBehavior", json::object()}},
        {{"Archetype", ""},
         {"Name", "Worm"},
         {"Transform", {{"Width", 100}, {"Height", 300}}},
         {"Rectangle", {{"Width", 100.0}, {"Height", 300.0}, {"Layer", 1}}},
         {"SpriteSpine", FixtureSkeleton()},
         {"AnimationSpine", json::object()},
         {"WormBehavior", json::object()}},
        {{"Archetype", ""},
         {"Name", "Shadow"},
         {"Override", true},
         {"Transform", {{"Width", 1}, {"Height", 1}}},
         {"SpriteSpine", FixtureSkeleton(EnemySkeleton, "HUD")},
         {"AnimationSpine", json::object()},
         {"ShadowBehavior", json::object()}},
        {{"Archetype", ""},
         {"Name", "ShadowWall"},
         {"Transform", {{"Width", 1}, {"Height", 1}}},
         {"RigidBody", {{"Type", "Kinematic"}}},
         {"Rectangle", {{"Width", 200.0}, {"Height", 1200.0}, {"Layer", 2}}},
         {"SpriteSpine", FixtureSkeleton()},
         {"AnimationSpine", json::object()},
         {"ShadowWallBehavior", json::object()}},
        {{"Archetype", ""},
         {"Name", "Lamp"},
         {"Override", true},
         {"Transform", {{"Width", 64}, {"Height", 64}}},
         {"Light", {{"Strength", 100.0}, {"Texture", "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png"}}}},
        DirtArchetype("Burrow", 150.0f),
        DirtArchetype("Unburrow", 120.0f),
    });
}

// A level object of an archetype at a place, with further overrides merged in.
inline json Placed(const char* archetype, const char* name, float x, float y, const json& overrides = json::object())
{
    json object{{"Archetype", archetype}, {"Name", name}, {"Transform", {{"X", x}, {"Y", y}}}};
    object.merge_patch(overrides);
    return object;
}

// The enemies' reports (EnemyEventData) as they were delivered, from the next bus update on.
class EnemyReports
{
public:
    EnemyReports() { listeners_.Listen(MessageType::EnemyEvent, &EnemyReports::Hear); }
    std::vector<bool> hits;

private:
    static void Hear(MessageData* message, void* owner)
    {
        static_cast<EnemyReports*>(owner)->hits.push_back(static_cast<EnemyEventData*>(message)->playerHit);
    }
    ListenerList listeners_{this};
};

class EnemyWorld : public ::testing::Test
{
protected:
    void TearDown() override
    {
        reports.reset();
        world.reset();
    }

    // The world (shown as the scene of that name): the grid, the player group with Olvi at (playerX, playerY) (the level's camera there too,
    // so that it is also the respawn point), the objects given, on the player room's archetypes and the
    // enemies'. A few frames land everything and let the enemies find the shown scene.
    void Build(const std::vector<std::string>& grid, float playerX, float playerY, const json& objects,
               const json& archetypeChanges = json::object(), const std::string& sceneName = "Game_LevelOne")
    {
        json archetypes = RoomArchetypes();
        for (json enemy : EnemyArchetypes())
        {
            if (archetypeChanges.contains(enemy["Name"].get<std::string>()))
                enemy.merge_patch(archetypeChanges[enemy["Name"].get<std::string>()]);
            archetypes.push_back(enemy);
        }
        json scene = json::array({TileGrid(grid), Placed("Player", "Olvi", playerX, playerY),
                                  json{{"Archetype", "Lantern"}, {"Name", "Flame"}},
                                  json{{"Archetype", "FuelGauge"}, {"Name", "FuelGauge"}},
                                  json{{"Archetype", "FuelBarBottom"}, {"Name", "FuelBarBottom"}},
                                  json{{"Archetype", "FuelBarTop"}, {"Name", "FuelBarTop"}},
                                  Placed("CameraMark", "Camera", playerX, playerY),
                                  json{{"Archetype", "FadeBox"}, {"Name", "FadeBox"}}});
        for (const json& object : objects)
            scene.push_back(object);
        json camera{{"Border", {{"Bottom", -3000.0}, {"Left", -3000.0}, {"Right", 6000.0}, {"Top", 3000.0}}},
                    {"Height", 1080.0},
                    {"MaxShake", 0.01},
                    {"Position", {{"X", playerX}, {"Y", playerY}}},
                    {"ShakeDrain", 0.01},
                    {"Smoothfactor", 0.5},
                    {"Speed", 100.0},
                    {"Zoom", {{"Max", 10000.0}, {"Min", 200.0}}}};
        world = std::make_unique<WorldHarness>(json{{"Archetypes", archetypes}},
                                               json{{"Camera", camera}, {"Scene", scene}}, sceneName);
        ASSERT_TRUE(world->ready);
        olvi = world->Find("Olvi");
        ASSERT_NE(olvi, nullptr);
        respawn = olvi->GetComponent<RespawnBehavior>();
        for (Component* component : olvi->GetComponentsByName(Behavior::Family()))
        {
            if (auto* found = dynamic_cast<PlayerBehavior*>(component))
                player = found;
        }
        flame = world->Get<FlameBehavior>("Flame");
        ASSERT_TRUE(respawn && player && flame);
        reports = std::make_unique<EnemyReports>();
        world->Frames(3);
    }

    // The room's archetypes (the player group and the stone tiles).
    static json RoomArchetypes()
    {
        std::ifstream file("tests/fixtures/player/Data_Assets/RoomArch.json");
        return json::parse(file)["Archetypes"];
    }

    template <class T> T* Behaviour(const char* name) const
    {
        GameObject* object = world->Find(name);
        return object ? dynamic_cast<T*>(object->FindComponent(Behavior::Family())) : nullptr;
    }
    static glm::vec2 At(GameObject* object)
    {
        auto* placed = object->GetComponent<Transform>();
        placed->UpdateMatrix();
        return placed->WorldPosition();
    }
    // Puts the player at rest at (x, y), as a snap would.
    void PlacePlayer(float x, float y)
    {
        auto* placed = olvi->GetComponent<Transform>();
        placed->position = {x, y};
        placed->dirty = true;
        auto* body = olvi->GetComponent<RigidBody>();
        *body->velocityX = 0.0f;
        *body->velocityY = 0.0f;
    }
    // Kills the player as the debug key does (Control with the apostrophe), in the next frame.
    void KillPlayer()
    {
        world->Press(Keys::Apostrophe, Keys::Control);
        world->Frame();
        world->Release(Keys::Apostrophe);
    }
    // Frames until the player's death has been carried out and it stands again (at most limit).
    bool UntilRespawned(int limit = 200)
    {
        return world->FramesUntil([&] { return !respawn->dying && !respawn->fadingIn; }, limit);
    }

    std::unique_ptr<WorldHarness> world;
    std::unique_ptr<EnemyReports> reports;
    GameObject* olvi = nullptr;
    RespawnBehavior* respawn = nullptr;
    PlayerBehavior* player = nullptr;
    FlameBehavior* flame = nullptr;
};

} // namespace Vesk::Test
