/*
 * Drives the editor from a test by simulated mouse and keyboard, one whole editor frame at a time.
 * An action first locates its item: LocateId draws a frame to refresh the window's rectangle, then
 * has the mouse swept over it until the wanted ID is hovered, and the click or text goes to the
 * point found. Body supplies the same frame function to the ImGui helpers, so state carries from
 * one action to the next in editor, gui and world.
 */
#include "support/EditorHarness.hpp"

#include <imgui_internal.h>

#include <vector>

#include "core/ProgramFlags.hpp"
#include "core/WindowSystem.hpp"
#include "editor/Gui_Window.hpp"
#include "support/ProcessState.hpp"

namespace Vesk::Test
{

// The reset member is declared ahead of the others and so is constructed first: the process state
// is reset before world, gui and editor are built.
EditorHarness::Reset::Reset() { ResetProcessState(); }

EditorHarness::EditorHarness(const nlohmann::json& archetypes, const nlohmann::json& level)
    : world(archetypes, level)
{
    ScreenWidth() = 1920;
    ScreenHeight() = 1080;
    ImGui::GetIO().DisplaySize = ImVec2(1920, 1080);
    Gui_Window::GetRegistry().at("Camera Editor")->open = false;
    editor.InitState();
    EditorOpen() = true;
}

// Components the editor retired and the bus has not deleted yet go with the bus when the world shuts down.
EditorHarness::~EditorHarness() { EditorOpen() = false; }

std::function<void()> EditorHarness::Body()
{
    return [this] { editor.DrawEditorFrame(static_cast<float>(FramePeriod)); };
}

std::string EditorHarness::Draw()
{
    gui.Frame(Body());
    return ImGuiHarness::DrawnText();
}

ImGuiWindow* EditorHarness::Window(const std::string& prefix)
{
    for (ImGuiWindow* window : GImGui->Windows)
    {
        if (window->Active && std::string(window->Name).rfind(prefix, 0) == 0)
            return window;
    }
    return nullptr;
}

std::optional<ImVec2> EditorHarness::Locate(const std::string& window, const std::string& label)
{
    return Locate(window, {label});
}

std::optional<ImVec2> EditorHarness::Locate(const std::string& window, std::initializer_list<std::string> path)
{
    const std::vector<std::string> labels(path);
    if (labels.empty())
        return std::nullopt;
    return LocateId(window, [&](ImGuiWindow& inFrame) {
        // Each label is hashed with the ID before it as seed, the way nested ID scopes build
        // theirs; the first uses the window's own ID stack.
        ImGuiID id = inFrame.GetID(labels[0].c_str());
        for (std::size_t i = 1; i < labels.size(); ++i)
            id = ImHashStr(labels[i].c_str(), 0, id);
        return id;
    });
}

std::optional<ImVec2> EditorHarness::LocateId(const std::string& window,
                                              const std::function<ImGuiID(ImGuiWindow&)>& id)
{
    // Without this frame, a window opened by the last action might not be found or might still
    // have an old rectangle.
    Draw();
    ImGuiWindow* found = Window(window);
    if (!found)
        return std::nullopt;
    const ImVec2 min = found->Pos;
    const ImVec2 max(found->Pos.x + found->Size.x, found->Pos.y + found->Size.y);
    return gui.FindHoveredIn(
        [&] {
            // Looked up again in each frame, as the window may close during the sweep; 0 is no
            // item's ID.
            ImGuiWindow* inFrame = Window(window);
            return inFrame ? id(*inFrame) : 0u;
        },
        Body(), min, max);
}

bool EditorHarness::Click(const std::string& window, const std::string& label, int button)
{
    const std::optional<ImVec2> at = Locate(window, label);
    if (at)
        gui.Click(at->x, at->y, Body(), button);
    return at.has_value();
}

bool EditorHarness::Click(const std::string& window, std::initializer_list<std::string> path, int button)
{
    const std::optional<ImVec2> at = Locate(window, path);
    if (at)
        gui.Click(at->x, at->y, Body(), button);
    return at.has_value();
}

bool EditorHarness::Type(const std::string& window, const std::string& label, const std::string& text, bool enter)
{
    const std::optional<ImVec2> at = Locate(window, label);
    if (at)
        gui.TypeInto(*at, text, Body(), enter);
    return at.has_value();
}

bool EditorHarness::Choose(const std::string& window, const std::string& combo, const std::string& entry)
{
    if (!Click(window, combo))
        return false;
    // The list is a popup window of its own, there only after the click above has opened it.
    const std::optional<ImVec2> item = Locate("##Combo_00", entry);
    if (item)
        gui.Click(item->x, item->y, Body());
    return item.has_value();
}

void EditorHarness::ClickNowhere(int button) { gui.Click(Nowhere().x, Nowhere().y, Body(), button); }

void EditorHarness::DoubleClickNowhere() { gui.DoubleClick(Nowhere().x, Nowhere().y, Body()); }

void EditorHarness::Modifiers(bool ctrl, bool shift)
{
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = ctrl;
    io.KeyShift = shift;
}

SceneBuffer& EditorHarness::Scene() const { return world.Logic().FrontBuffer(); }

} // namespace Vesk::Test
