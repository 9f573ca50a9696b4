// The debug overlay: collider boxes and centres, velocity arrows, the inspected object's box with its
// platform stops and particle spawn area, the selected objects' boxes, and where points land on screen.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "behaviours/MovingPlatformBehavior.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "editor/DebugOverlay.hpp"
#include "editor/Gui_Window.hpp"
#include "physics/Collider.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSpine.hpp"
#include "support/EditorHarness.hpp"
#include "support/ParticleWorld.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::EditorHarness;
using json = nlohmann::json;

// Tests the debug overlay mostly without drawing it: the scene is put in a known state, the
// overlay's shapes are collected into a plain list, and the list is searched by kind, colour and
// starting point. The camera is set so that one world unit is one pixel, which lets expected
// positions be written in world coordinates and converted by a small helper. Colour tells apart
// the sources of shapes that share a place, such as a collider's centre and the inspected
// object's. The last test draws the whole editor, to check the window that carries the shapes and
// that clicks pass through it.
bool Near(ImVec2 a, ImVec2 b) { return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f; }

// Loads the editor level anew for each test, so a test may move, select or add components to
// objects without restoring them.
class DebugOverlayTest : public ::testing::Test
{
protected:
    DebugOverlayTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    void SetUp() override
    {
        ASSERT_TRUE(harness.world.ready);
        // World units are window pixels: the view is 1920 by 1080 around the origin.
        CameraManager()->Clear();
        CameraManager()->SetView(1080.0f, 1920.0f / 1080.0f);
        // Bodies are stopped because a moving one adds arrow lines, which would upset the tests
        // that count the lines in the scene. The world is not stepped afterwards by the tests that
        // read shapes, so the velocities stay as they are set.
        for (GameObject* object : harness.Scene().objects)
        {
            if (auto* body = object->GetComponent<RigidBody>())
                *body->velocityX = *body->velocityY = 0.0f;
        }
    }

    GameObject& Object(const char* name)
    {
        GameObject* object = harness.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // Collects into a new canvas on each call and returns a copy. The result is a snapshot: after
    // a change to the scene, the camera or the inspected object, it has to be called again.
    std::vector<OverlayShape> Shapes()
    {
        OverlayCanvas canvas;
        CollectDebugOverlay(harness.editor, canvas);
        return canvas.shapes;
    }
    // The shapes of that kind and colour around or from a point.
    static std::vector<OverlayShape> At(const std::vector<OverlayShape>& shapes, OverlayShape::Kind kind, ImVec2 a,
                                        ImU32 colour)
    {
        std::vector<OverlayShape> found;
        // Kind and colour must match exactly, the point within Near's tolerance. Only the shape's
        // first point is compared, so a line that merely ends at the point is not found; callers
        // check the other end themselves.
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(found), [&](const OverlayShape& shape) {
            return shape.kind == kind && shape.colour == colour && Near(shape.a, a);
        });
        return found;
    }
    // Screen point of a world point in this view.
    static ImVec2 Screen(float x, float y) { return ImVec2(x + 960.0f, 540.0f - y); }

    EditorHarness harness;
};

TEST_F(DebugOverlayTest, WorldPointsGoThroughTheCameraAndHudPointsAreWindowCentred)
{
    struct Case
    {
        glm::vec2 camera;
        float height;
        glm::vec2 point;
        bool hud;
        ImVec2 screen;
    };
    // The scale is 1080 divided by the view height, and y is flipped. At height 540 the point
    // (480, -135) is doubled to (960, -270) and lands at 960 + 960 = 1920 and 540 + 270 = 810. The
    // HUD cases use the same zoom and a camera far off to show that neither has an effect: (-600,
    // 300) lands at (360, 240).
    const Case cases[] = {{{0, 0}, 1080, {0, 0}, false, {960, 540}},
                          {{0, 0}, 1080, {960, 540}, false, {1920, 0}},
                          {{100, 50}, 1080, {100, 50}, false, {960, 540}},
                          {{0, 0}, 540, {480, -135}, false, {1920, 810}},
                          {{500, 500}, 540, {0, 0}, true, {960, 540}},
                          {{500, 500}, 540, {-600, 300}, true, {360, 240}}};
    for (const Case& c : cases)
    {
        CameraManager()->Clear();
        CameraManager()->SetView(c.height, 1920.0f / 1080.0f);
        auto* move = new CamOptionsMessageData;
        move->usePosition = true;
        move->positionX = c.camera.x;
        move->positionY = c.camera.y;
        // The conversion that follows needs the camera to have moved by the time Send returns; no
        // world frame runs in between.
        move->Send();
        const ImVec2 screen = EditorWorldToScreen(c.point, c.hud);
        EXPECT_TRUE(Near(screen, c.screen)) << c.point.x << "," << c.point.y << " -> " << screen.x << "," << screen.y;
    }
}

TEST_F(DebugOverlayTest, RectangleCollidersGetTheirBoxAndEveryColliderItsCentre)
{
    const std::vector<OverlayShape> shapes = Shapes();
    // "Crate": a 100 by 100 box at the origin, white without contacts.
    const ImVec2 corners[4] = {Screen(-50, 50), Screen(50, 50), Screen(50, -50), Screen(-50, -50)};
    // The corners run clockwise on screen from the top left, and each side starts at its own
    // corner, so one line is expected per corner. The remainder by 4 makes the last side end at
    // the first corner again.
    for (int i = 0; i < 4; ++i)
    {
        const auto edge = At(shapes, OverlayShape::Line, corners[i], OverlayColours::Free);
        ASSERT_EQ(edge.size(), 1u) << i;
        EXPECT_TRUE(Near(edge[0].b, corners[(i + 1) % 4]));
        EXPECT_EQ(edge[0].thickness, 2.0f);
    }
    const auto centre = At(shapes, OverlayShape::Circle, Screen(0, 0), OverlayColours::Free);
    // "Crate" and the tile map's collider object (whose Transform is at the origin); "Ghost" at the same
    // place has no collider.
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0].radius, 10.0f);
    EXPECT_EQ(centre[0].segments, 12);
    EXPECT_EQ(centre[0].thickness, 1.0f);

    // "Ball" has a circle collider: its centre, no box.
    EXPECT_EQ(At(shapes, OverlayShape::Circle, Screen(-300, 200), OverlayColours::Free).size(), 1u);
    // This is the top left corner that a 50 by 50 box around the ball would start from.
    EXPECT_TRUE(At(shapes, OverlayShape::Line, Screen(-325, 225), OverlayColours::Free).empty());
    // The tile map's collider object: its centre only. Objects without colliders get nothing.
    const GameObject& map = Object("TileMap");
    const int lines = static_cast<int>(std::count_if(shapes.begin(), shapes.end(),
                                                     [](const OverlayShape& s) { return s.kind == OverlayShape::Line; }));
    EXPECT_EQ(lines, 8); // the two crates
    int circles = 0;
    // The expected number of circles is taken from the scene itself, so adding an object with a
    // collider to the level does not break the check. The count of lines above has no such
    // protection: another rectangle collider adds four.
    for (const GameObject* object : harness.Scene().objects)
        circles += object->FindComponent(Collider::Family()) != nullptr;
    EXPECT_EQ(std::count_if(shapes.begin(), shapes.end(), [](const OverlayShape& s) { return s.kind == OverlayShape::Circle; }),
              circles);
    EXPECT_NE(map.FindComponent(Collider::Family()), nullptr);
}

TEST_F(DebugOverlayTest, ACollidingBoxIsRed)
{
    GameObject& crate = Object("Crate");
    auto* collider = dynamic_cast<Collider*>(crate.FindComponent(Collider::Family()));
    // The contact is put into the list by hand, without a physics step, and on one side only. That
    // is why "Crate2" stays white although the entry names it: a box's colour depends on its own
    // collider's contacts. At the origin one of the two centres turns red, and the tile map's does
    // not.
    collider->contacts.push_back({&crate, &Object("Crate2"), 1, Object("Crate2").alive});
    const std::vector<OverlayShape> shapes = Shapes();
    EXPECT_EQ(At(shapes, OverlayShape::Line, Screen(-50, 50), OverlayColours::Touching).size(), 1u);
    EXPECT_EQ(At(shapes, OverlayShape::Circle, Screen(0, 0), OverlayColours::Touching).size(), 1u);
    EXPECT_EQ(At(shapes, OverlayShape::Line, Screen(250, 50), OverlayColours::Free).size(), 1u); // "Crate2"
}

TEST_F(DebugOverlayTest, BodiesFasterThanOneOnAnAxisGetAnArrow)
{
    auto* body = Object("Ball").GetComponent<RigidBody>();
    const ImVec2 centre = Screen(-300, 200);
    struct Case
    {
        float vx, vy;
        bool arrow;
    };
    // The limit is strict and looks at each axis by itself: 1 on both axes gives no arrow, while
    // 1.01 on a single axis gives one, in either direction.
    const Case cases[] = {{1.0f, 1.0f, false}, {-1.0f, -1.0f, false}, {1.01f, 0.0f, true},
                          {0.0f, -1.01f, true}, {400.0f, 200.0f, true}};
    for (const Case& c : cases)
    {
        *body->velocityX = c.vx;
        *body->velocityY = c.vy;
        const auto lines = At(Shapes(), OverlayShape::Line, centre, OverlayColours::Free);
        ASSERT_EQ(lines.size(), c.arrow ? 1u : 0u) << c.vx << "," << c.vy;
        if (!c.arrow)
            continue;
        // The shaft is a quarter of the velocity long, with y flipped for the screen. For (400,
        // 200) it runs from (660, 340) to (760, 290). Even at a speed of 1.01 the tip is about
        // 0.25 pixels away, beyond Near's tolerance, so the head's strokes are not mistaken for
        // shafts at the centre.
        const ImVec2 tip(centre.x + c.vx * 0.25f, centre.y - c.vy * 0.25f);
        EXPECT_TRUE(Near(lines[0].b, tip));
        const auto heads = At(Shapes(), OverlayShape::Line, tip, OverlayColours::Free);
        ASSERT_EQ(heads.size(), 2u);
        const float angle = std::atan2(-c.vy * 0.25f, c.vx * 0.25f);
        for (const OverlayShape& head : heads)
        {
            const float length = std::hypot(head.b.x - tip.x, head.b.y - tip.y);
            EXPECT_NEAR(length, 15.0f, 0.01f);
            // The difference of two angles can fall outside half a turn, so remainder brings it
            // back to between -pi and pi before the size is compared. At 2.6 radians, about 149
            // degrees, from the direction of travel, the strokes point backwards from the tip.
            const float turn = std::remainder(std::atan2(head.b.y - tip.y, head.b.x - tip.x) - angle, 2.0f * 3.14159265f);
            EXPECT_NEAR(std::fabs(turn), 2.6f, 0.001f);
        }
    }
}

TEST_F(DebugOverlayTest, TheInspectedObjectGetsABlueBoxInItsOwnCoordinates)
{
    harness.editor.Inspect(&Object("Lamp")); // 40 by 60 at (500, 500)
    std::vector<OverlayShape> shapes = Shapes();
    // A Rect is held as its top left and bottom right screen corners. Half of 40 by 60 around
    // (500, 500) gives (480, 530) and (520, 470) in the world, which are (1440, 10) and (1480, 70)
    // on screen.
    auto box = At(shapes, OverlayShape::Rect, Screen(480, 530), OverlayColours::Inspected);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(Near(box[0].b, Screen(520, 470)));
    const auto centre = At(shapes, OverlayShape::Circle, Screen(500, 500), OverlayColours::Inspected);
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_EQ(centre[0].thickness, 1.5f);

    // A HUD object's box is in window-centred coordinates, whatever the camera does.
    auto* move = new CamOptionsMessageData;
    move->usePosition = true;
    move->positionX = 5000.0f;
    move->Send();
    harness.editor.Inspect(&Object("Badge")); // 200 by 100 at (-600, 300)
    // The earlier list still describes the lamp, so the shapes are collected again. With the
    // camera at x = 5000 a world point would be shifted 5000 pixels to the left; the badge's
    // corner has to stay at (260, 190).
    shapes = Shapes();
    box = At(shapes, OverlayShape::Rect, ImVec2(-700 + 960, 540 - 350), OverlayColours::Inspected);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(Near(box[0].b, ImVec2(-500 + 960, 540 - 250)));
}

TEST_F(DebugOverlayTest, ASkeletonsBoxIsItsBoxCollidersAndWithoutOneItsTransforms)
{
    // "Lamp": a Transform of 40 by 60 at (500, 500), as a skeleton with a box collider of 64 by 198.
    GameObject& lamp = Object("Lamp");
    lamp.AddComponent(new SpriteSpine);
    harness.editor.Inspect(&lamp);
    auto box = At(Shapes(), OverlayShape::Rect, Screen(480, 530), OverlayColours::Inspected);
    ASSERT_EQ(box.size(), 1u) << "no collider: the Transform's box";
    EXPECT_TRUE(Near(box[0].b, Screen(520, 470)));

    auto* collider = new RectangleCollider;
    *collider->width = 64.0f;
    *collider->height = 198.0f;
    lamp.AddComponent(collider);
    // The lamp is not inspected a second time: the overlay looks for the collider when it
    // collects. Half of 64 by 198 is 32 and 99, which puts the top left at (468, 599). The blue
    // colour keeps the collider's own white lines out of the search.
    box = At(Shapes(), OverlayShape::Rect, Screen(468, 599), OverlayColours::Inspected);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(Near(box[0].b, Screen(532, 401)));
}

TEST_F(DebugOverlayTest, SelectedObjectsVisibleThisFrameGetGreenBoxesWhileShowSelectedIsOn)
{
    GameObject& rock = Object("Rock"); // 80 by 80 at (0, -400)
    GameObject& lamp = Object("Lamp");
    rock.selected = lamp.selected = true;
    // Visibility is set by hand because nothing is rendered here. Both objects are selected, so
    // the single green shape expected below shows that being selected is not enough.
    rock.visible = true;
    lamp.visible = false;
    auto green = [&] {
        const std::vector<OverlayShape> shapes = Shapes();
        return std::count_if(shapes.begin(), shapes.end(),
                             [](const OverlayShape& s) { return s.colour == OverlayColours::Selected; });
    };
    EXPECT_EQ(green(), 1);
    EXPECT_EQ(At(Shapes(), OverlayShape::Rect, Screen(-40, -360), OverlayColours::Selected).size(), 1u);
    harness.editor.showSelected = false;
    EXPECT_EQ(green(), 0);
}

TEST_F(DebugOverlayTest, TheInspectedMovingPlatformShowsItsStops)
{
    GameObject& rock = Object("Rock");
    rock.AddComponent(CreateComponent(MovingPlatformBehavior::TypeName(),
                                      {{"Destinations", json::array({{{"X", 100.0}, {"Y", 0.0}}, {{"X", -50.0}, {"Y", 75.0}}})}}));
    harness.editor.Inspect(&rock);
    const std::vector<OverlayShape> shapes = Shapes();
    // The stops are world positions, not offsets from the platform: the rock stands at (0, -400),
    // yet the first mark is expected at (100, 0).
    for (ImVec2 stop : {Screen(100, 0), Screen(-50, 75)})
    {
        const auto circle = At(shapes, OverlayShape::Circle, stop, OverlayColours::Marks);
        ASSERT_EQ(circle.size(), 1u);
        EXPECT_EQ(circle[0].radius, 10.0f);
    }
}

TEST_F(DebugOverlayTest, TheInspectedEmitterShowsItsSpawnArea)
{
    GameObject& rock = Object("Rock"); // 80 by 80 at (0, -400)
    struct Case
    {
        json origin;
        OverlayShape::Kind kind;
        int count;
        ImVec2 a;
        float radius;
    };
    // A detached origin is moved by the object's position: (10, 20) on the rock at (0, -400) gives
    // (10, -380). A point gets a fixed radius of 15, while a circle is drawn at twice its given
    // radius, so 7 becomes 14. When attached, the values are scaled by 80 first: 0.25 becomes 20,
    // and 0.5 becomes 40, drawn as 80. A rectangle is centred on its origin, and its first line
    // starts at the top left.
    const Case cases[] = {
        {{{"OriginPoint", {{"X", 10.0}, {"Y", 20.0}}}, {"Attached", false}}, OverlayShape::Circle, 1, Screen(10, -380), 15.0f},
        {{{"OriginLine", {{"X", 10.0}, {"Y", 0.0}, {"EndX", -10.0}, {"EndY", 0.0}}}, {"Attached", false}},
         OverlayShape::Line, 1, Screen(10, -400), 0.0f},
        {{{"OriginCircle", {{"X", 0.0}, {"Y", 0.0}, {"Radius", 7.0}}}, {"Attached", false}}, OverlayShape::Circle, 1,
         Screen(0, -400), 14.0f},
        // Attached: unit coordinates carried through the object's matrix (80 by 80).
        {{{"OriginCircle", {{"X", 0.25}, {"Y", 0.0}, {"Radius", 0.5}}}, {"Attached", true}}, OverlayShape::Circle, 1,
         Screen(20, -400), 80.0f},
        {{{"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}, {"Width", 40.0}, {"Height", 20.0}}}, {"Attached", false}},
         OverlayShape::Line, 4, Screen(-20, -390), 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.origin.dump());
        Component* emitter = CreateComponent(Hash_String("Emitter"), Vesk::Test::ShapeEmitter(json::object(), c.origin));
        rock.AddComponent(emitter);
        harness.editor.Inspect(&rock);
        const std::vector<OverlayShape> shapes = Shapes();
        std::vector<OverlayShape> marks;
        std::copy_if(shapes.begin(), shapes.end(), std::back_inserter(marks),
                     [&](const OverlayShape& s) { return s.colour == OverlayColours::Marks; });
        // Marks are gathered by colour alone, so a shape of the wrong kind also counts and fails
        // the case. Stopping here on a mismatch also protects the reads of the first mark below.
        ASSERT_EQ(static_cast<int>(marks.size()), c.count);
        EXPECT_EQ(marks[0].kind, c.kind);
        EXPECT_TRUE(Near(marks[0].a, c.a)) << marks[0].a.x << "," << marks[0].a.y;
        if (c.kind == OverlayShape::Circle)
        {
            EXPECT_FLOAT_EQ(marks[0].radius, c.radius);
        }
        // The emitter has to go before the next case adds its own, or the rock would carry
        // several. Erasing takes just the pointer out of the list, so the component is deleted
        // separately, and only after it is out.
        rock.components.erase(std::find(rock.components.begin(), rock.components.end(), emitter));
        delete emitter;
    }
}

TEST_F(DebugOverlayTest, TheOverlayIsAFullWindowThatTakesNoInput)
{
    // ImGui knows a window by name only after it has been submitted once, so a frame is drawn
    // before the lookup. It also fills the vertex buffer, which shows that the collected shapes
    // reach the draw list.
    harness.Draw();
    ImGuiWindow* overlay = ImGui::FindWindowByName("Debug Draw");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Pos.x, 0.0f);
    EXPECT_EQ(overlay->Size.x, 1920.0f);
    EXPECT_EQ(overlay->Size.y, 1080.0f);
    EXPECT_TRUE(overlay->Flags & ImGuiWindowFlags_NoMouseInputs);
    EXPECT_TRUE(overlay->Flags & ImGuiWindowFlags_NoBackground);
    EXPECT_GT(overlay->DrawList->VtxBuffer.Size, 0);
    // A click through it reaches the window behind: the menu's check box toggles.
    Gui_Window& lights = *Gui_Window::GetRegistry().at("LightWindow");
    // The overlay covers the full 1920 by 1080, so it lies over the check box as well; without the
    // flag against mouse input it could take this click.
    ASSERT_TRUE(harness.Click("Windows", "LightWindow"));
    EXPECT_TRUE(lights.open);
}

} // namespace
} // namespace Vesk
