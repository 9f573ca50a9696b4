/*
 * Draws the editor section of one player controller. The number fields edit the bound properties
 * in place, while the five key codes pass through combos that are loaded from the behaviour and
 * stored back into it.
 */
#include <string>

#include <imgui.h>

#include "behaviours/KeyBinding.hpp"
#include "behaviours/PlayerBehavior.hpp"

namespace Vesk
{
namespace
{

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);

// The panel's five bindings, one set for the program, and the behaviour they were last loaded from.
struct PanelBindings
{
    KeyBinding keys[5] = {{"Left"}, {"Right"}, {"Jump"}, {"Burn"}, {"On/Off"}};
    const PlayerBehavior* loadedFrom = nullptr;
};

PanelBindings& Bindings()
{
    static auto* bindings = new PanelBindings;
    return *bindings;
}

} // namespace

void PlayerBehavior::EditorWindow(unsigned index)
{
    const std::string header = std::to_string(index) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(header.c_str()))
        return;
    ImGui::TextColored(Yellow, "%s", "Player Behavior: ");
    ImGui::InputFloat("##Speed: ", speed, 1.0f, 100.0f, "%.32f");
    ImGui::InputFloat("##Jump: ", jump, 1.0f, 100.0f, "%.32f");

    // The order must match the labels in PanelBindings, since index i pairs a key with its combo.
    int* keys[5] = {leftKey, rightKey, jumpKey, burnKey, onOffKey};
    PanelBindings& bindings = Bindings();
    // Reloading here keeps the store below from writing the previous behaviour's keys into this
    // one.
    if (bindings.loadedFrom != this)
    {
        for (int i = 0; i < 5; ++i)
            bindings.keys[i].Load(*keys[i]);
        bindings.loadedFrom = this;
    }
    for (KeyBinding& binding : bindings.keys)
        binding.DrawCombo();
    for (int i = 0; i < 5; ++i)
        bindings.keys[i].Store(*keys[i]);
}

} // namespace Vesk
