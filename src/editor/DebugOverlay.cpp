/*
 * Draws debugging marks over the game: collider boxes and velocity arrows, the inspected object's
 * bounds, platform points and particle origin, and the selected objects' bounds. DrawDebugOverlay
 * opens a see-through window over the whole screen and lets CollectDebugOverlay fill an
 * OverlayCanvas, which DrawTo then replays into ImGui's draw list. Points are converted by
 * EditorWorldToScreen before they enter the canvas, so the canvas holds screen coordinates. World
 * matrices are brought up to date on the way, so drawing can modify a Transform.
 */
#include "editor/DebugOverlay.hpp"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "behaviours/Behavior.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"
#include "core/CameraView.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "editor/EditorInternals.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/Collider.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleManager.hpp"
#include "render/ParticleOrigin.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

constexpr float ArrowScale = 0.25f; // pixels per unit of velocity
// Length in pixels of each of the two strokes of the arrow's head.
constexpr float ArrowHead = 15.0f;
// Radians between the shaft's direction and a head stroke; at about 149 degrees the strokes point
// back from the tip.
constexpr float HeadAngle = 2.6f;

// Rebuilds a dirty matrix before reading the position, so a mark does not lag behind an object
// that has just moved. Code that reads transform.matrix itself relies on this having been called
// first.
glm::vec2 WorldCentre(Transform& transform)
{
    if (transform.dirty)
        transform.UpdateMatrix();
    return transform.WorldPosition();
}

ImVec2 World(glm::vec2 point) { return EditorWorldToScreen(point, false); }

ImVec2 Plus(ImVec2 a, ImVec2 b) { return ImVec2(a.x + b.x, a.y + b.y); }

bool IsHud(const GameObject& object)
{
    // The lookup goes by family and may return null or another type; the cast turns both into
    // null, and an object without a sprite counts as being in the world.
    const auto* sprite = dynamic_cast<const Sprite*>(object.FindComponent(Sprite::Family()));
    return sprite && sprite->layer->value == DrawLayer::HUD;
}

// The collider's box (rectangles only), its centre and, for a body faster than 1 on an axis, its
// velocity arrow, all in the collider's colour.
void DrawCollider(OverlayCanvas& canvas, GameObject& object, Transform& transform, const Collider& collider)
{
    const ImU32 colour = collider.contacts.empty() ? OverlayColours::Free : OverlayColours::Touching;
    const glm::vec2 world = WorldCentre(transform);
    // Another collider shape fails the cast and goes on with the centre and arrow alone.
    if (const auto* box = dynamic_cast<const RectangleCollider*>(&collider))
    {
        const glm::vec2 half = box->Size() * 0.5f;
        // The corners run round the box from the top left, so that neighbours share an edge. A 4
        // by 2 box at (10, 5) gives (8, 6), (12, 6), (12, 4), (8, 4), and the modulo joins the
        // last to the first.
        const ImVec2 corners[4] = {World(world + glm::vec2(-half.x, half.y)), World(world + half),
                                   World(world + glm::vec2(half.x, -half.y)), World(world - half)};
        for (int i = 0; i < 4; ++i)
            canvas.Line(corners[i], corners[(i + 1) % 4], colour, 2.0f);
    }
    const ImVec2 centre = World(world);
    canvas.Circle(centre, 10.0f, 12, colour, 1.0f);

    const auto* body = object.GetComponent<RigidBody>();
    if (!body)
        return;
    const glm::vec2 velocity = body->Velocity();
    // Both axes must be slow for the arrow to be left out: (1, 0) draws none, (1.5, 0) draws one.
    // This also keeps a zero vector, which has no direction, away from atan2.
    if (std::fabs(velocity.x) <= 1.0f && std::fabs(velocity.y) <= 1.0f)
        return;
    // World y grows upwards and screen y downwards, hence the minus: a velocity of (100, 40) makes
    // a shaft of (25, -10) pixels, whatever the camera's zoom.
    const ImVec2 shaft(velocity.x * ArrowScale, -velocity.y * ArrowScale);
    const ImVec2 tip = Plus(centre, shaft);
    canvas.Line(centre, tip, colour, 2.0f);
    const float angle = std::atan2(shaft.y, shaft.x);
    for (float side : {HeadAngle, -HeadAngle})
    {
        // For a shaft pointing right (angle 0) the strokes end about 12.9 pixels behind the tip
        // and 7.7 to either side.
        const ImVec2 head(ArrowHead * std::cos(angle + side), ArrowHead * std::sin(angle + side));
        canvas.Line(tip, Plus(tip, head), colour, 2.0f);
    }
}

} // namespace

void OverlayCanvas::Line(ImVec2 a, ImVec2 b, ImU32 colour, float thickness)
{
    // Radius and segment count mean nothing for a line and are stored as 0; DrawTo reads the
    // fields its shape kind needs.
    shapes.push_back({OverlayShape::Line, a, b, 0.0f, 0, colour, thickness});
}

void OverlayCanvas::Circle(ImVec2 centre, float radius, int segments, ImU32 colour, float thickness)
{
    // A circle has one point, stored in both places; DrawTo uses the first.
    shapes.push_back({OverlayShape::Circle, centre, centre, radius, segments, colour, thickness});
}

// The two points are opposite corners, upper left first on the screen, as AddRect takes its
// minimum and maximum.
void OverlayCanvas::Rect(ImVec2 a, ImVec2 b, ImU32 colour, float thickness)
{
    shapes.push_back({OverlayShape::Rect, a, b, 0.0f, 0, colour, thickness});
}

void OverlayCanvas::DrawTo(ImDrawList& list) const
{
    // Shapes go out in the order they were added, so later ones cover earlier ones.
    for (const OverlayShape& shape : shapes)
    {
        switch (shape.kind)
        {
        case OverlayShape::Line:
            list.AddLine(shape.a, shape.b, shape.colour, shape.thickness);
            break;
        case OverlayShape::Circle:
            list.AddCircle(shape.a, shape.radius, shape.colour, shape.segments, shape.thickness);
            break;
        case OverlayShape::Rect:
            list.AddRect(shape.a, shape.b, shape.colour, 0.0f, 0, shape.thickness);
            break;
        }
    }
}

ImVec2 EditorWorldToScreen(glm::vec2 point, bool hud)
{
    const float width = static_cast<float>(ScreenWidth());
    const float height = static_cast<float>(ScreenHeight());
    // HUD points are pixels from the middle of the window with y upwards and bypass the camera: in
    // an 800 by 600 window, (0, 0) lands on (400, 300) and (100, 50) on (500, 250).
    if (hud)
        return ImVec2(point.x + width * 0.5f, height * 0.5f - point.y);
    const CameraView* camera = GetCameraView();
    // Without a camera the identity matrix is used, so the point is read directly as clip
    // coordinates, -1 to 1 across the window.
    const glm::mat4 viewProjection = camera ? camera->ViewProjection() : glm::mat4(1.0f);
    glm::vec4 clip = viewProjection * glm::vec4(point, 0.0f, 1.0f);
    // The perspective divide is skipped for w = 0, which would yield infinities or NaN.
    if (clip.w != 0.0f)
        clip /= clip.w;
    // Maps -1..1 to the window and turns y over: in an 800 by 600 window, clip (0.5, 0.5) becomes
    // (600, 150).
    return ImVec2((clip.x + 1.0f) * width / 2.0f, height - (clip.y + 1.0f) * height / 2.0f);
}

void DrawSpriteBounds(OverlayCanvas& canvas, GameObject& object, ImU32 colour, bool centre)
{
    auto* transform = object.GetComponent<Transform>();
    if (!transform)
        return;
    // Decided once and used for the centre and both corners, so that they share one coordinate
    // system.
    const bool hud = IsHud(object);
    const glm::vec2 world = WorldCentre(*transform);
    if (centre)
        canvas.Circle(EditorWorldToScreen(world, hud), 10.0f, 12, colour, 1.5f);
    // A skeleton without a box collider still shows its Transform's box.
    const glm::vec2 half =
        EditorBoxSize(object, *transform).value_or(glm::vec2(*transform->width, *transform->height)) * 0.5f;
    // Two corners describe an upright rectangle, so the object's rotation does not show in it.
    canvas.Rect(EditorWorldToScreen(world + glm::vec2(-half.x, half.y), hud),
                EditorWorldToScreen(world + glm::vec2(half.x, -half.y), hud), colour, 2.0f);
}

void SystemEditor::DrawMovingPlatformPath(OverlayCanvas& canvas)
{
    GameObject* object = Inspected();
    if (!object)
        return;
    // The lookup returns a behaviour by family; one of another type fails the cast and nothing is
    // drawn.
    const auto* platform = dynamic_cast<const MovingPlatformBehavior*>(object->FindComponent(Behavior::Family()));
    if (!platform)
        return;
    // The points go through the camera as they are, without the object's position added, so they
    // are taken as world positions.
    for (std::size_t i = 0; i < platform->Count(); ++i)
        canvas.Circle(World(platform->PointAt(i)), 10.0f, 12, OverlayColours::Marks, 1.5f);
}

void SystemEditor::DrawParticleOrigins(OverlayCanvas& canvas)
{
    GameObject* object = Inspected();
    if (!object)
        return;
    auto* emitter = object->GetComponent<Emitter>();
    auto* transform = object->GetComponent<Transform>();
    // Each link from the emitter to its origin may be null, and the chain is tested from left to
    // right before it is followed.
    if (!emitter || !transform || !emitter->manager || !emitter->manager->origin)
        return;
    const ParticleOrigin& origin = *emitter->manager->origin;
    // Has to come before the matrix is used below, since it refreshes the matrix when the
    // Transform is dirty.
    const glm::vec2 world = WorldCentre(*transform);
    const glm::mat4& matrix = transform->matrix;
    const bool attached = origin.Attached();
    // A point of the origin in world units: through the object's matrix when attached, else beside it.
    auto place = [&](glm::vec2 point) {
        // Unattached origins are shifted but neither turned nor scaled: the point (3, 0) with the
        // object at (10, 5) is drawn at (13, 5).
        if (!attached)
            return World(point + world);
        // The w of 1 makes the matrix's translation apply, so the object's position must not be
        // added again.
        const glm::vec4 placed = matrix * glm::vec4(point, 0.0f, 1.0f);
        return World(glm::vec2(placed.x, placed.y));
    };

    const glm::vec2 position(origin.X(), origin.Y());
    // The origin's name picks the shape; a name that matches none of the three falls through to a
    // plain circle of radius 15 at its position.
    const Hash_String kind = origin.GetName();
    const ImU32 colour = OverlayColours::Marks;
    if (kind == ParticleOrigin::LineName())
    {
        // The end point goes through place on its own, so it is taken in the same space as the
        // start and not as an offset from it.
        canvas.Line(place(position), place(origin.GetEnd()), colour, 1.5f);
    }
    else if (kind == ParticleOrigin::CircleName())
    {
        const float radius = 2.0f * origin.GetRadius() * (attached ? matrix[0][0] : 1.0f);
        canvas.Circle(place(position), radius, 50, colour, 1.5f);
    }
    else if (kind == ParticleOrigin::RectangleName())
    {
        const glm::vec2 half = origin.GetSize() * 0.5f;
        // Each corner is transformed separately and joined by lines, because an attached origin
        // can be rotated with its object, which Rect could not show.
        const ImVec2 corners[4] = {place(position + glm::vec2(-half.x, half.y)), place(position + half),
                                   place(position + glm::vec2(half.x, -half.y)), place(position - half)};
        for (int i = 0; i < 4; ++i)
            canvas.Line(corners[i], corners[(i + 1) % 4], colour, 1.5f);
    }
    else
    {
        canvas.Circle(place(position), 15.0f, 12, colour, 1.5f);
    }
}

// Gathers the shapes from back to front: colliders, then the inspected object's marks, then the
// selection boxes. The inspected object is drawn even without a shown scene.
void CollectDebugOverlay(SystemEditor& editor, OverlayCanvas& canvas)
{
    SceneBuffer* scene = SystemEditor::ShownScene();
    if (scene)
    {
        for (GameObject* object : scene->objects)
        {
            auto* transform = object->GetComponent<Transform>();
            const auto* collider = dynamic_cast<const Collider*>(object->FindComponent(Collider::Family()));
            // An object needs both parts to be drawn. Visibility is not asked for here, so hidden
            // objects show their colliders.
            if (transform && collider)
                DrawCollider(canvas, *object, *transform, *collider);
        }
    }
    if (GameObject* inspected = editor.Inspected())
    {
        DrawSpriteBounds(canvas, *inspected, OverlayColours::Inspected, true);
        editor.DrawMovingPlatformPath(canvas);
        editor.DrawParticleOrigins(canvas);
    }
    if (scene && editor.showSelected)
    {
        for (GameObject* object : scene->objects)
        {
            // Unlike the colliders, selection boxes are limited to visible objects.
            if (object->visible && object->selected)
                DrawSpriteBounds(canvas, *object, OverlayColours::Selected, false);
        }
    }
}

void DrawDebugOverlay(SystemEditor& editor)
{
    // Position and size are forced on each frame, so the overlay follows a resized window.
    // Starting at (0, 0) makes the window's area match the screen coordinates on the canvas.
    ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(ScreenWidth()), static_cast<float>(ScreenHeight())),
                             ImGuiCond_Always);
    // Without a background and mouse input the overlay hides nothing and lets clicks through to
    // what lies below; the focus flags keep it from rising over the other editor windows.
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                                       ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMouseInputs |
                                       ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNavInputs |
                                       ImGuiWindowFlags_NoNavFocus;
    ImGui::Begin("Debug Draw", nullptr, flags);
    if (ImDrawList* list = ImGui::GetWindowDrawList())
    {
        // A fresh canvas for each frame, so no shape outlives the state it was taken from.
        OverlayCanvas canvas;
        CollectDebugOverlay(editor, canvas);
        // The whole window, not only its padded contents.
        list->PushClipRectFullScreen();
        canvas.DrawTo(*list);
        list->PopClipRect();
    }
    // ImGui requires End after each Begin, whatever Begin returned, so it stands outside the
    // branch.
    ImGui::End();
}

} // namespace Vesk
