#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <imgui.h>

namespace Vesk
{

class GameObject;
class SystemEditor;

// One shape of the debug overlay in window pixels (y downwards): a line from a to b, a circle around a
// with the radius and segments, or a rectangle between the corners a and b.
struct OverlayShape
{
    enum Kind
    {
        Line,
        Circle,
        Rect
    };
    Kind kind;
    ImVec2 a;
    ImVec2 b;
    float radius = 0.0f;
    int segments = 0;
    ImU32 colour;
    float thickness;
};

// What the overlay draws in one frame, collected before it goes to the draw list (so it can be read
// without a renderer). Lives for one frame.
class OverlayCanvas
{
public:
    void Line(ImVec2 a, ImVec2 b, ImU32 colour, float thickness);
    void Circle(ImVec2 centre, float radius, int segments, ImU32 colour, float thickness);
    void Rect(ImVec2 a, ImVec2 b, ImU32 colour, float thickness);
    // Every shape, in order, onto the draw list.
    void DrawTo(ImDrawList& list) const;

    std::vector<OverlayShape> shapes;
};

// The overlay's colours.
namespace OverlayColours
{
inline const ImU32 Free = IM_COL32(255, 255, 255, 255);     // a collider without contacts
inline const ImU32 Touching = IM_COL32(255, 0, 0, 255);     // a collider with contacts in the last step
inline const ImU32 Inspected = IM_COL32(0, 0, 255, 255);    // the inspected object's box
inline const ImU32 Selected = IM_COL32(0, 255, 0, 255);     // selected objects' boxes
inline const ImU32 Marks = IM_COL32(255, 255, 0, 255);      // platform stops, particle spawn area
} // namespace OverlayColours

// A point in window pixels: a HUD point (centred on the window, y upwards) shifted to the window's
// corner, a world point through the camera's view-projection (identity without a camera).
ImVec2 EditorWorldToScreen(glm::vec2 point, bool hud);

// The object's box (around its Transform's world position, of its Transform's size or, for a Spine
// skeleton, its box collider's; in HUD coordinates for a HUD sprite) with its centre circle when asked
// for. Nothing without a Transform.
void DrawSpriteBounds(OverlayCanvas& canvas, GameObject& object, ImU32 colour, bool centre);

// Everything the overlay draws this frame over the shown scene: every collider's box (rectangles) and
// centre, red while it touches something, the velocity arrow of every body faster than 1 on an axis,
// the inspected object's box with its platform stops and particle spawn area, and (with show selected)
// the boxes of the selected objects visible this frame.
void CollectDebugOverlay(SystemEditor& editor, OverlayCanvas& canvas);

// The transparent full-window "Debug Draw" window that takes no input, with CollectDebugOverlay drawn
// into it. Needs a Dear ImGui frame.
void DrawDebugOverlay(SystemEditor& editor);

} // namespace Vesk
