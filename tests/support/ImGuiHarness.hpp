#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <imgui.h>

namespace Vesk::Test
{

// A bare Dear ImGui context without a renderer or window, for drawing panels in tests: frames are run
// by hand, the text a frame shows is captured through ImGui's logging, and the mouse is scripted.
// One harness at a time (it owns the current context).
class ImGuiHarness
{
public:
    ImGuiHarness();
    ~ImGuiHarness();
    ImGuiHarness(const ImGuiHarness&) = delete;
    ImGuiHarness& operator=(const ImGuiHarness&) = delete;

    // Runs one frame with body drawn inside a full-size window; answers the text the frame showed, one
    // line per row of widgets.
    std::string Frame(const std::function<void()>& body);

    // Clicks at a point over three frames (hover, press, release), drawing body in each.
    void Click(float x, float y, const std::function<void()>& body);

    // The ID an item labelled so gets in the test window (call inside a body, or outside any frame for
    // items drawn straight in the test window).
    static ImGuiID IdOf(const char* label);
    // Sweeps the mouse over the top of the window until the item with that ID is hovered; answers
    // whether it was found, with the point in at.
    bool FindItem(ImGuiID id, const std::function<void()>& body, ImVec2& at);
    // Sweeps the mouse down each of the columns (x), from y = 2 to bottom in steps, drawing body and then
    // asking id (inside the frame, so it may name items of the panel's own windows) until that item is
    // hovered; answers the point, or nothing. The mouse is moved away afterwards.
    std::optional<ImVec2> FindHovered(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                      std::initializer_list<float> columns, float bottom, float step);
    // The same over the area `sweep` describes.
    std::optional<ImVec2> FindHovered(const std::function<ImGuiID()>& id, const std::function<void()>& body);

    // Where FindHovered sweeps when it is given no columns: the x positions, how far down and in what
    // steps. A panel test sets it to fit its panel.
    struct Sweep
    {
        std::vector<float> columns{20.0f, 60.0f, 140.0f, 260.0f};
        float bottom = 400.0f;
        float step = 3.0f;
    };
    Sweep sweep;

    // Opens a panel's collapsing header (the panel's only item while it is closed) by clicking it.
    void OpenHeader(const std::function<void()>& body);
    // Clicks the combo box whose ID `combo` answers (inside the frame), which opens its list; answers
    // whether the box was found.
    bool OpenCombo(const std::function<ImGuiID()>& combo, const std::function<void()>& body);
    // Where the open combo list shows the item labelled so, or nothing (also while no list is open).
    std::optional<ImVec2> FindComboItem(const std::string& label, const std::function<void()>& body);
    // Opens the combo and clicks the item labelled so; answers whether both were found.
    bool ChooseComboItem(const std::function<ImGuiID()>& combo, const std::string& label,
                         const std::function<void()>& body);

    // Clicks the field at the point, selects its text, types the text and presses Enter, drawing body in
    // each frame.
    void TypeInto(ImVec2 at, const std::string& text, const std::function<void()>& body);

    // The rectangle of the last item drawn in the last frame whose body called RememberItem.
    void RememberItem();
    ImVec2 itemMin{0, 0}, itemMax{0, 0};

private:
    std::optional<ImVec2> SweepFor(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                   const Sweep& area);
};

} // namespace Vesk::Test
