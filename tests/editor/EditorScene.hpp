// The small scene the editor tests open the editor over.
#pragma once

#include <nlohmann/json.hpp>

namespace Vesk::Test
{

// Archetypes: "Stone" (a tile: "Static Platform", a 2 by 2 midground sheet, 100 by 100), "Crate" ("Static
// Platform", a 100 by 100 box with a static body), "Ball" ("Character", a circle collider, dynamic
// body), "Lamp" ("Lighting", a 40 by 60 Transform), "Badge" ("Interface", a HUD sheet 200 by 100),
// "Rock" ("Background", no sheet), "Ghost" (no editor tags), one without a name ("Lighting") and
// "Switch" ("Interface", an ActionLogic with a key-press cause).
inline nlohmann::json EditorArchetypes()
{
    using json = nlohmann::json;
    auto transform = [](double width, double height) {
        return json{{"X", 0.0}, {"Y", 0.0}, {"Width", width}, {"Height", height}};
    };
    auto sheet = [](const char* layer) {
        return json{{"LayerType", layer}, {"Rows", 2}, {"Columns", 2}, {"Mesh", "Square"}, {"Shader", "Texture"},
                    {"Texture", "./Kolt_Assets/Debug/Default_Texture.png"}};
    };
    auto tags = [](std::initializer_list<const char*> types) {
        json list = json::array();
        for (const char* type : types)
            list.push_back({{"Type", type}});
        return list;
    };
    json archetypes = json::array({
        {{"Name", "Stone"}, {"EditorType", tags({"Static Platform"})}, {"Transform", transform(100, 100)},
         {"SpriteSheet", sheet("Midground")}},
        {{"Name", "Crate"}, {"EditorType", tags({"Static Platform", "Foreground"})}, {"Transform", transform(100, 100)},
         {"Rectangle", {{"Width", 100.0}, {"Height", 100.0}}}, {"RigidBody", {{"Type", "Static"}}}},
        {{"Name", "Ball"}, {"EditorType", tags({"Character"})}, {"Transform", transform(50, 50)},
         {"Circle", {{"Radius", 25.0}}}, {"RigidBody", {{"Type", "Kinematic"}}}},
        {{"Name", "Lamp"}, {"EditorType", tags({"Lighting"})}, {"Transform", transform(40, 60)}},
        {{"Name", "Badge"}, {"EditorType", tags({"Interface"})}, {"Transform", transform(200, 100)},
         {"SpriteSheet", sheet("HUD")}},
        {{"Name", "Rock"}, {"EditorType", tags({"Background"})}, {"Transform", transform(80, 80)}},
        {{"Name", "Ghost"}, {"Transform", transform(10, 10)}},
        {{"Name", ""}, {"EditorType", tags({"Lighting"})}, {"Transform", transform(10, 10)}},
        {{"Name", "Switch"}, {"EditorType", tags({"Interface"})}, {"Transform", transform(20, 20)},
         {"ActionLogic", json::array({{{"Enabled", true}, {"Cause", {{"Type", "OnKeyPress"}, {"KeyPrompt", 69}}}}})}},
    });
    // As an archetype file written by the game has it: an archetype names no archetype of its own.
    for (json& archetype : archetypes)
        archetype["Archetype"] = "";
    return archetypes;
}

// The level: "Crate" at (0, 0), "Crate2" at (300, 0), "Ball" at (-300, 200), "Lamp" at (500, 500), "Badge"
// (HUD) at (-600, 300), "Rock" at (0, -400), "Ghost" at (0, 0), "Switch" at (-500, -500), and a one-row map
// of "Stone" of three cells
// from column 2 (cells 100 by 100, so its tiles stand at x 200, 300 and 400 on y 0; the middle cell is
// empty).
inline nlohmann::json EditorLevel()
{
    using json = nlohmann::json;
    auto at = [](const char* archetype, const char* name, double x, double y) {
        return json{{"Archetype", archetype}, {"Name", name}, {"Transform", {{"X", x}, {"Y", y}}}};
    };
    return json{{"Scene", json::array({at("Crate", "Crate", 0, 0), at("Crate", "Crate2", 300, 0),
                                       at("Ball", "Ball", -300, 200), at("Lamp", "Lamp", 500, 500),
                                       at("Badge", "Badge", -600, 300), at("Rock", "Rock", 0, -400),
                                       at("Ghost", "Ghost", 0, 0), at("Switch", "Switch", -500, -500),
                                       {{"Archetype", "Stone"},
                                        {"Columns", 3},
                                        {"Index", {{"Column", 2}, {"Row", 0}}},
                                        {"Scale", {{"Width", 100.0}, {"Height", 100.0}}},
                                        {"Tiles", {1, 0, 2}}}})}};
}

} // namespace Vesk::Test
