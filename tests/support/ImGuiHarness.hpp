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

    // The text the last frame drew in the windows whose names start with prefix (every window for an
    // empty prefix), read back from the draw lists: one line per row of glyphs, each window's lines in
    // a block of their own in drawing order, gaps between glyphs as spaces. Unlike Frame's answer it holds
    // the text of every window, not only what precedes the first End of another window.
    static std::string DrawnText(const std::string& prefix = "");
    // The weakest alpha (0 to 255) of the text the last frame drew in those windows; -1 without text.
    static int TextAlpha(const std::string& prefix);

    // Clicks at a point over three frames (hover, press, release), drawing body in each; button 0 is the
    // left, 1 the right one.
    void Click(float x, float y, const std::function<void()>& body, int button = 0);
    // Two left clicks at a point within the double-click time; the second press is a double click.
    void DoubleClick(float x, float y, const std::function<void()>& body);
    // Presses the button at from, moves to to in steps frames (beyond the drag threshold) and releases.
    void Drag(ImVec2 from, ImVec2 to, int button, int steps, const std::function<void()>& body);
    // One frame in which the mouse wheel turned by notches (up positive).
    void Wheel(float notches, const std::function<void()>& body);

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
    // The same over a rectangle (min to max), in columns every 30 pixels from its left edge.
    std::optional<ImVec2> FindHoveredIn(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                        ImVec2 min, ImVec2 max);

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

    // Clicks the field at the point, selects its text, types the text (an empty text erases it) and
    // presses Enter (unless enter is false: the field then stays active with the text typed), drawing body
    // in each frame.
    void TypeInto(ImVec2 at, const std::string& text, const std::function<void()>& body, bool enter = true);

    // The rectangle of the last item drawn in the last frame whose body called RememberItem.
    void RememberItem();
    ImVec2 itemMin{0, 0}, itemMax{0, 0};

private:
    std::optional<ImVec2> SweepFor(const std::function<ImGuiID()>& id, const std::function<void()>& body,
                                   const Sweep& area, float top = 2.0f);
};

} // namespace Vesk::Test
