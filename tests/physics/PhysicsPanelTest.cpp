// The inspector panels of the rigid body and the colliders, drawn in a bare Dear ImGui context.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "core/ComponentRegistry.hpp"
#include "physics/CircleCollider.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Drives component panels as a user would and checks what they show and change. A test wraps
// EditorWindow or DrawImGui in a lambda and hands it to the harness, which draws a frame and
// returns its text for Shows to search. An EditorWindow panel shows its contents only once
// OpenHeader has opened it, so that call comes before any search for a widget. Widgets are then
// located by their ImGui ID and clicked, and the component's own fields are read back.
bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class PhysicsPanelTest : public Vesk::Test::BusFixture
{
protected:
    // The caller owns the component. The text must name an entry of type T, since a mismatch makes
    // the cast, and so the returned pointer, null.
    template <class T> std::unique_ptr<T> Make(const char* type, const json& object)
    {
        return std::unique_ptr<T>(dynamic_cast<T*>(CreateComponent(Hash_String(type), object)));
    }

    // GetID mixes the label with the current window's ID stack, so the answer is right only while
    // the panel's window is current; the tests therefore pass this as a callback.
    static ImGuiID WindowId(const char* label) { return ImGui::GetCurrentWindow()->GetID(label); }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(PhysicsPanelTest, RigidBodyPanelShowsTheBodyUnderItsHeader)
{
    auto body = Make<RigidBody>("RigidBody", json::parse(R"({"Type": "Dynamic", "Velocity": {"X": 12.3456, "Y": -3},
                                                              "Acceleration": {"X": 0.5, "Y": 1234567}})"));
    auto panel = [&] { body->EditorWindow(2); };
    std::string text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, "2. Rigid Body"));
    EXPECT_FALSE(Shows(text, "Velocity")) << "nothing while closed";

    imgui.OpenHeader(panel);
    text = imgui.Frame(panel);
    // Vector values carry at most four significant digits: 12.3456 reads 12.35, and 1234567 turns
    // into 1.235e+06.
    for (const char* shown : {"Type: ", "Dyanamic", "Velocity: ", "{ 12.35, -3 }", "Acceleration: ",
                              "{ 0.5, 1.235e+06 }", "Rotation: ", "Drag: ", "Freeze"})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;

    body->SetResolution(CollisionResolution::None);
    EXPECT_TRUE(Shows(imgui.Frame(panel), "None")) << "a None body shows its own text";
}

// Freeze clears both velocity and acceleration but leaves the type, so the body stays Dynamic.
TEST_F(PhysicsPanelTest, FreezeStopsTheBody)
{
    auto body = Make<RigidBody>("RigidBody", json::parse(R"({"Type": "Dynamic", "Velocity": {"X": 5, "Y": 6},
                                                              "Acceleration": {"X": 7, "Y": 8}})"));
    auto panel = [&] { body->EditorWindow(0); };
    imgui.OpenHeader(panel);
    const auto freeze = imgui.FindHovered([] { return WindowId("Freeze"); }, panel);
    ASSERT_TRUE(freeze.has_value());
    imgui.Click(freeze->x, freeze->y, panel);
    EXPECT_EQ(*body->velocityX, 0.0f);
    EXPECT_EQ(*body->velocityY, 0.0f);
    EXPECT_EQ(*body->accelerationX, 0.0f);
    EXPECT_EQ(*body->accelerationY, 0.0f);
    EXPECT_EQ(body->Resolution(), CollisionResolution::Dynamic);
}

// The type field holds a value and a text, and a pick has to change both together.
TEST_F(PhysicsPanelTest, PickingABodyTypeStopsTheBodyAndSetsTheType)
{
    auto body = Make<RigidBody>("RigidBody", json::parse(R"({"Type": "Dynamic", "Velocity": {"X": 5, "Y": 6}})"));
    auto panel = [&] { body->EditorWindow(0); };
    imgui.OpenHeader(panel);
    ASSERT_TRUE(imgui.ChooseComboItem([] { return WindowId("##Type"); }, "Kinematic", panel));
    EXPECT_EQ(body->Resolution(), CollisionResolution::Kinematic);
    EXPECT_EQ(body->type->text, "Kinematic");
    EXPECT_EQ(*body->velocityX, 0.0f);
    EXPECT_EQ(*body->velocityY, 0.0f);
}

TEST_F(PhysicsPanelTest, DragIsKeptWithinZeroAndOne)
{
    auto body = Make<RigidBody>("RigidBody", json::object());
    auto panel = [&] { body->EditorWindow(0); };
    imgui.OpenHeader(panel);
    // The text field lies in an ID scope named after its label, so WindowId alone cannot name it;
    // the same push rebuilds its ID, and the pop leaves the stack as it was.
    const auto field = imgui.FindHovered(
        [] {
            ImGui::PushID("##Drag");
            const ImGuiID id = ImGui::GetID("");
            ImGui::PopID();
            return id;
        },
        panel);
    ASSERT_TRUE(field.has_value());
    imgui.Click(field->x, field->y, panel);
    ImGuiIO& io = ImGui::GetIO();
    for (char c : std::string("2.5"))
        io.AddInputCharacter(static_cast<unsigned>(c));
    imgui.Frame(panel);
    EXPECT_EQ(*body->drag, 0.0f) << "applied on Enter only";
    // ImGui looks keys up through KeyMap, so Enter needs an index there before KeysDown can report
    // it. One frame down and one frame up make a single press, and the typed 2.5 is then cut to 1.
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeysDown[13] = true;
    imgui.Frame(panel);
    io.KeysDown[13] = false;
    imgui.Frame(panel);
    EXPECT_EQ(*body->drag, 1.0f);
}

TEST_F(PhysicsPanelTest, RectanglePanelEditsItsSizeAndLayer)
{
    auto rectangle = Make<RectangleCollider>("Rectangle", {{"Width", 3.0f}, {"Height", 4.0f}, {"Layer", 2}});
    auto panel = [&] { rectangle->EditorWindow(1); };
    EXPECT_TRUE(Shows(imgui.Frame(panel), "1. Rectangle"));
    imgui.OpenHeader(panel);
    const std::string text = imgui.Frame(panel);
    // Sizes are drawn with two decimals, so 3.0f reads 3.00.
    for (const char* shown : {"Scale: ", "Width: ", "3.00", "Height: ", "4.00", "Collision Layer: "})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
}

TEST_F(PhysicsPanelTest, CircleAndTileMapPanelsHaveNoEditorYet)
{
    auto circle = Make<CircleCollider>("Circle", json::object());
    TileMapCollider map;
    for (Collider* collider : {static_cast<Collider*>(circle.get()), static_cast<Collider*>(&map)})
    {
        auto panel = [&] { collider->EditorWindow(4); };
        EXPECT_TRUE(Shows(imgui.Frame(panel), "4. " + collider->GetTypeName().str()));
        imgui.OpenHeader(panel);
        EXPECT_TRUE(Shows(imgui.Frame(panel), "Sorry, this Component has no Editor functionality yet!"));
    }
    // Starts as true so that the false below can only come from DrawImGui, which also draws
    // nothing for a tile map.
    bool answer = true;
    EXPECT_TRUE(imgui.Frame([&] { answer = map.DrawImGui(); }).empty());
    EXPECT_FALSE(answer);
}

TEST_F(PhysicsPanelTest, PropertyPanelsShowTheBaseThenTheShape)
{
    auto rectangle = Make<RectangleCollider>("Rectangle", json::object());
    const std::string text = imgui.Frame([&] { rectangle->DrawImGui(); });
    // find gives the offset of the first match, so rising offsets mean the base's Collider and
    // Layer come ahead of the shape's Width.
    const auto collider = text.find("Collider"), layer = text.find("Layer"), width = text.find("Width");
    EXPECT_NE(collider, std::string::npos);
    EXPECT_LT(collider, layer);
    EXPECT_LT(layer, width);
}

} // namespace
} // namespace Vesk
