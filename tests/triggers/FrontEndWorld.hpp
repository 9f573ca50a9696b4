// What the front end's tests share: the shipped pack in the world harness, the menu keys, and a way to
// press one and let the menu's cooldown run out.
#pragma once

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "behaviours/ButtonBehavior.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

namespace MenuKey
{
constexpr int W = 87, S = 83, D = 68, A = 65, E = 69, Space = 32, Escape = 256;
} // namespace MenuKey

inline const WorldHarness::Folder ShippedPack{"./Kolt_Assets/Data_Assets/"};

// A key pressed and released, then enough frames for the message to arrive and the 0.5 s menu cooldown
// to run out (17 button updates of 1/30 s).
inline void Tap(WorldHarness& world, int key, int settle = 20)
{
    world.Press(key);
    world.Frame();
    world.Release(key);
    world.Frames(settle);
}

inline ButtonBehavior* ButtonIn(const WorldHarness& world, const char* name)
{
    GameObject* object = world.Find(name);
    return object ? object->GetComponent<ButtonBehavior>() : nullptr;
}

inline bool Highlighted(const WorldHarness& world, const char* name)
{
    ButtonBehavior* button = ButtonIn(world, name);
    return button && button->selected;
}

inline bool Shown(const WorldHarness& world, const char* name)
{
    GameObject* object = world.Find(name);
    return object && object->started;
}

inline nlohmann::json ReadJson(const std::string& path)
{
    std::ifstream file(path);
    return nlohmann::json::parse(file);
}

// The player's fixture room with the shipped front-end objects of a level (the pause menu, and in the
// last level the closing animatic): their archetypes and objects added to the room's.
struct RoomWithPauseMenu
{
    nlohmann::json archetypes;
    nlohmann::json level;
};

inline RoomWithPauseMenu MakeRoomWithPauseMenu(const std::string& level = "LevelOne")
{
    const std::string room = "tests/fixtures/player/Data_Assets/";
    const std::string shipped = ShippedPack.path;
    RoomWithPauseMenu world{ReadJson(room + "RoomArch.json"), ReadJson(room + "Room.json")};
    const nlohmann::json pauseArchetypes = ReadJson(shipped + level + "Arch.json");
    const nlohmann::json pauseObjects = ReadJson(shipped + level + ".json");
    // Only the front end's own pieces (filed under "Pause" and "Animatic"): the level's cave stays out.
    std::set<std::string> pausePieces;
    for (const nlohmann::json& entry : pauseArchetypes["Archetypes"])
    {
        const std::string kinds = entry.value("EditorType", nlohmann::json::array()).dump();
        if (kinds.find("\"Pause\"") == std::string::npos && kinds.find("\"Animatic\"") == std::string::npos)
            continue;
        pausePieces.insert(entry["Name"].get<std::string>());
        world.archetypes["Archetypes"].push_back(entry);
    }
    for (const nlohmann::json& entry : pauseObjects["Scene"])
        if (pausePieces.count(entry.value("Archetype", "")))
            world.level["Scene"].push_back(entry);
    return world;
}

} // namespace Vesk::Test
