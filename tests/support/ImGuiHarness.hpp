#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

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

    // The rectangle of the last item drawn in the last frame whose body called RememberItem.
    void RememberItem();
    ImVec2 itemMin{0, 0}, itemMax{0, 0};
};

} // namespace Vesk::Test
