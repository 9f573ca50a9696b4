#pragma once

#include <functional>
#include <optional>
#include <string>

#include <imgui.h>
#include <nlohmann/json.hpp>

#include "editor/SystemEditor.hpp"
#include "support/ImGuiHarness.hpp"
#include "support/WorldHarness.hpp"

struct ImGuiWindow;

namespace Vesk::Test
{

// The built-in editor over a running world, without a window or renderer: a headless WorldHarness with the
// scene from inline documents, a bare Dear ImGui context (ImGuiHarness) sized as a 1920 by 1080 window, and
// an editor system of its own (its state started as Init starts it, no back-ends) whose interface each
// Draw runs in one frame. The editor is open from the start; the "Camera Editor" (open at start) is
// closed so that it does not cover the object list. Mouse actions go through the ImGui harness; the
// cursor the editor reads in the world is set by the test (CursorWorldPosition, CursorScreenPosition).
// One harness at a time; it resets the process state first.
class EditorHarness
{
public:
    EditorHarness(const nlohmann::json& archetypes, const nlohmann::json& level);
    ~EditorHarness();
    EditorHarness(const EditorHarness&) = delete;
    EditorHarness& operator=(const EditorHarness&) = delete;

    // One editor frame; answers the text it drew in every window (ImGuiHarness::DrawnText).
    std::string Draw();
    // What Draw draws, for the ImGui harness's helpers.
    std::function<void()> Body();

    // A Dear ImGui window whose name starts with prefix (a child window's name starts with its
    // parent's), as the last frame left it; null when there is none.
    static ImGuiWindow* Window(const std::string& prefix);
    // Where the item labelled so in the window (found by prefix) is under the mouse, swept over the
    // window's rectangle; nothing when it is not drawn.
    std::optional<ImVec2> Locate(const std::string& window, const std::string& label);
    // The same for an item inside ID scopes of the window (a tab bar's name, then the tab's label).
    std::optional<ImVec2> Locate(const std::string& window, std::initializer_list<std::string> path);
    // The same for the item whose ID id answers for the window (for items under an ID pushed by number).
    std::optional<ImVec2> LocateId(const std::string& window, const std::function<ImGuiID(ImGuiWindow&)>& id);
    // Clicks the item (button 0 left, 1 right); answers whether it was found.
    bool Click(const std::string& window, const std::string& label, int button = 0);
    bool Click(const std::string& window, std::initializer_list<std::string> path, int button = 0);
    // Clicks the item and types the text into it (pressing Enter unless enter is false).
    bool Type(const std::string& window, const std::string& label, const std::string& text, bool enter = true);
    // Opens the combo box labelled so in the window and picks the entry.
    bool Choose(const std::string& window, const std::string& combo, const std::string& entry);
    // A point over no window: a click there reaches only what reads the mouse anywhere.
    static ImVec2 Nowhere() { return ImVec2(1000.0f, 1000.0f); }
    // Mouse actions at Nowhere.
    void ClickNowhere(int button = 0);
    void DoubleClickNowhere();
    // Ctrl and Shift as held from now on (Dear ImGui's modifier state).
    static void Modifiers(bool ctrl, bool shift);

    // The shown buffer's first object of that name, or null.
    GameObject* Find(const char* name) const { return world.Find(name); }
    SceneBuffer& Scene() const;

    struct Reset
    {
        Reset();
    } reset;
    WorldHarness world;
    ImGuiHarness gui;
    SystemEditor editor;
};

} // namespace Vesk::Test
