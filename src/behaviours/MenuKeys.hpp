#pragma once

#include <string>
#include <vector>

#include "core/PropertyTable.hpp"

namespace Vesk
{

enum class MenuKey
{
    LeftKey,
    RightKey,
    UpKey,
    DownKey,
    SelectKey
};

// The keys the menu buttons answer to: five lists of GLFW key codes, tried in this order. Each list may
// hold any number of codes. The defaults are "LeftKey" {68} (D), "RightKey" {65} (A), "UpKey" {87} (W),
// "DownKey" {83} (S) and "SelectKey" {69} (E); the menu key file may replace them. Process-wide, made on
// first use; the lists stay where they are for the process's life, so the pointers below never dangle.
// Main thread only.
struct MenuKeyLists
{
    // "LeftKey" {68}, "RightKey" {65}, "UpKey" {87}, "DownKey" {83}, "SelectKey" {69}.
    static const PropertyTable<MenuKey>& Table();

    PropertySet<MenuKey> lists{Table()};
    Bound<std::vector<int>> left = lists.Bind<std::vector<int>>(MenuKey::LeftKey);
    Bound<std::vector<int>> right = lists.Bind<std::vector<int>>(MenuKey::RightKey);
    Bound<std::vector<int>> up = lists.Bind<std::vector<int>>(MenuKey::UpKey);
    Bound<std::vector<int>> down = lists.Bind<std::vector<int>>(MenuKey::DownKey);
    Bound<std::vector<int>> select = lists.Bind<std::vector<int>>(MenuKey::SelectKey);
};
MenuKeyLists& MenuKeys();

// The menu cooldown in seconds, shared by every button: keys are taken only while it is exactly 0. Set by
// a button that moves the highlight or is pressed, lowered by every button update; 0 at program start
// and never reset by a scene change.
float& MenuCooldown();

// The folder of the menu key file, "./Kolt_Assets/Data_Assets/".
const std::string& SelectKeysFolder();

// Reads the optional menu key file "SelectKeys.json" of the folder: {"Keys": {"LeftKey": [codes], ...}}.
// Each list named in "Keys" replaces its whole list; lists it does not name, other members and a missing
// file leave the lists as they are. Answers whether the file could be opened. Called once at program
// start, after the engine is built and before the first frame.
//
// A file that is not JSON, a "Keys" that is not an object, or a list that is not an array of integers
// changes nothing that it cannot read: each such fault sends a level-1 trace (and a line on std::cerr)
// naming the file and what was kept, and the lists it could read still take effect.
bool LoadSelectKeys(const std::string& folder = SelectKeysFolder());

// Puts the lists back to their defaults and the cooldown to 0, as at program start (for tests).
void ResetMenuKeys();

} // namespace Vesk
