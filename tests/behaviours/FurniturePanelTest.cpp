// The furniture's inspector panels drawn in a bare Dear ImGui context: what each shows, the fields that
// write the behaviour's values, and the moving platform's point editor.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "behaviours/FallingPlatformBehavior.hpp"
#include "behaviours/FlowerBehavior.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"
#include "behaviours/OnOffPlatformBehavior.hpp"
#include "behaviours/TorchBehavior.hpp"
#include "behaviours/WebBehavior.hpp"
#include "behaviours/WindBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test wraps a behaviour's EditorWindow in a lambda, and the harness draws that panel once
// for each frame it needs. Text checks read what a frame returned; Click and Type first search the
// panel for the item by its ID, then send the input there and let the panel write the behaviour.
// Objects go into the fixture's scene, which lets a panel look others up by name.
class FurniturePanelTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        // The scene's objects are removed while the base fixture is still up.
        scene.Clear();
        BusFixture::TearDown();
    }
    // An object of the scene built from its full form (components in registry order, owners given).
    GameObject* Add(const json& form)
    {
        auto* object = new GameObject(form);
        scene.AddObject(object, false);
        return object;
    }
    // The behaviour's registered type name serves as the JSON key. update() replaces whole
    // top-level entries, so a "Transform" in more would take the place of the default one rather
    // than merge with it. The pointer returned belongs to the object in the scene.
    template <class T> T* AddWith(const char* name, const json& behaviour, json more = json::object())
    {
        json form{{"Name", name}, {"Transform", {{"X", 0.0}, {"Y", 0.0}}}, {T::TypeName().str(), behaviour}};
        form.update(more);
        return Add(form)->template GetComponent<T>();
    }
    // The item's point in the panel, found by its ID in the panel's window.
    std::optional<ImVec2> Find(const char* label, const std::function<void()>& panel)
    {
        // The default columns give way to a grid: x from 12 to 948 in steps of 12, rows 4 apart
        // down to 400. An item that falls between the columns or lies below 400 is not found, and
        // the result is then empty.
        Vesk::Test::ImGuiHarness::Sweep area;
        area.columns.clear();
        for (float x = 12.0f; x < 960.0f; x += 12.0f)
            area.columns.push_back(x);
        area.bottom = 400.0f;
        area.step = 4.0f;
        imgui.sweep = area;
        // The ID is hashed from the whole label with the window's current ID stack, so the label
        // must match the panel's exactly, including "##" and any trailing colon or space.
        return imgui.FindHovered([label] { return ImGui::GetCurrentWindow()->GetID(label); }, panel);
    }
    void Click(const char* label, const std::function<void()>& panel)
    {
        const auto at = Find(label, panel);
        // A fatal assertion leaves only this helper: the test goes on after a failed Click, and
        // its later checks may fail as a result.
        ASSERT_TRUE(at.has_value()) << label;
        imgui.Click(at->x, at->y, panel);
    }
    // Finds the field anew on each call, since earlier input may have moved it by adding or
    // removing rows.
    void Type(const char* label, const std::string& text, const std::function<void()>& panel)
    {
        const auto at = Find(label, panel);
        ASSERT_TRUE(at.has_value()) << label;
        imgui.TypeInto(*at, text, panel);
    }

    Vesk::Test::ImGuiHarness imgui;
    SceneBuffer scene;
};

TEST_F(FurniturePanelTest, TheTorchPanelRenamesItsFlameAndFindsIt)
{
    auto* torch = AddWith<TorchBehavior>("Torch", {{"FlameName", "Fire"}});
    GameObject* fire = Add({{"Name", "Fire"}, {"Transform", json::object()}});
    GameObject* other = Add({{"Name", "OtherFire"}, {"Transform", json::object()}});
    // The flame is bound by hand to the first object, so that the change to the second below can
    // only come from the panel.
    torch->flame.Reset(fire);
    auto panel = [&] { torch->EditorWindow(3); };
    EXPECT_TRUE(Shows(imgui.Frame(panel), "3. Behavior"));
    // Headers start closed, and the fields are drawn only once this has opened the one in the
    // panel.
    imgui.OpenHeader(panel);
    const std::string text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, "Flame Object Name: ")) << text;
    EXPECT_TRUE(Shows(text, "Fire")) << text;

    // The edit does two things: it stores the name and looks the object up in the scene again.
    Type("##Flame", "OtherFire", panel);
    EXPECT_TRUE(*torch->flameName == "OtherFire");
    EXPECT_EQ(torch->flame.Get(), other);
    Type("##Flame", "Nothing", panel);
    EXPECT_EQ(torch->flame.Get(), nullptr) << "a name no object has leaves no flame";
}

TEST_F(FurniturePanelTest, TheCheckboxPanelsWriteTheirFlags)
{
    auto* flower = AddWith<FlowerBehavior>("Flower", json::object());
    auto flowerPanel = [&] { flower->EditorWindow(1); };
    imgui.OpenHeader(flowerPanel);
    EXPECT_TRUE(Shows(imgui.Frame(flowerPanel), "Olvi Respawns facing Left: "));
    // A click toggles the flag: the flower starts with false and the ledge below with true, so
    // each ends on the opposite value.
    Click("##LeftFacing", flowerPanel);
    EXPECT_TRUE(*flower->leftFacing);

    auto* platform = AddWith<OnOffPlatformBehavior>("Ledge", json::object());
    auto platformPanel = [&] { platform->EditorWindow(2); };
    imgui.OpenHeader(platformPanel);
    EXPECT_TRUE(Shows(imgui.Frame(platformPanel), "OnPlatform?"));
    Click("##Enabled", platformPanel);
    EXPECT_FALSE(*platform->on);
    EXPECT_TRUE(platform->IsEnabled()) << "the box is the platform's \"On\", not its \"Enabled\"";
}

TEST_F(FurniturePanelTest, TheFallingPlatformPanelEditsTheTimersOfThePlatformShown)
{
    // Each platform sets one timer and leaves the other at its default, so the expected texts mix
    // both: 1.50 with the default 4.00 here, 7.00 with the default 2.00 for the second.
    auto* first = AddWith<FallingPlatformBehavior>("First", {{"IndicationTimer", 1.5}});
    auto* second = AddWith<FallingPlatformBehavior>("Second", {{"RespawnTimer", 7.0}});
    auto panel = [&] { first->EditorWindow(0); };
    imgui.OpenHeader(panel);
    const std::string text = imgui.Frame(panel);
    for (const char* shown : {"Falling Platform Behavior", "Activation timer: ", "1.50", "Respawn timer: ", "4.00"})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
    Type("##activation_timer_base: ", "2.5", panel);
    EXPECT_EQ(*first->indicationTimer, 2.5f);
    // Editing changes the base value alone; a countdown already loaded with 1.5 is left as it is.
    EXPECT_EQ(first->indicationCountdown, 1.5f) << "the countdown takes it at the next Idle";
    // Drawn for the other platform, the fields show that one's timers.
    const std::string other = imgui.Frame([&] { second->EditorWindow(0); });
    EXPECT_TRUE(Shows(other, "7.00")) << other;
    EXPECT_TRUE(Shows(other, "2.00")) << other;
}

TEST_F(FurniturePanelTest, TheMovingPlatformPanelEditsLoopSpeedAndPoints)
{
    const json points = json::array({{{"X", 10.0}, {"Y", 20.0}}, {{"X", 110.0}, {"Y", 20.0}}});
    // The body is added because a moving platform reports an error when its object lacks a
    // Transform or a rigid body.
    auto* platform = AddWith<MovingPlatformBehavior>("Lift", {{"Destinations", points}},
                                                     {{"RigidBody", {{"Type", "Kinematic"}}}});
    auto panel = [&] { platform->EditorWindow(0); };
    EXPECT_TRUE(Shows(imgui.Frame(panel), "0. MovingPlatform Behavior"));
    imgui.OpenHeader(panel);
    std::string text = imgui.Frame(panel);
    for (const char* shown : {"Loops:", "Speed:", "5.00", "Destinations:", "Pt 0: ", "10.00", "Pt 1: ", "110.00", "New : "})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
    EXPECT_FALSE(Shows(text, "Delete")) << "two points cannot lose one";
    EXPECT_TRUE(platform->IsEnabled());

    Click("##Loops", panel);
    EXPECT_FALSE(*platform->loop);
    // The speed is held between 0 and 1000: 5000 becomes 1000, -3 becomes 0, and 250 passes
    // unchanged.
    for (const auto& [typed, speed] : {std::pair{"5000", 1000.0f}, std::pair{"-3", 0.0f}, std::pair{"250", 250.0f}})
    {
        Type("##SpeedPlatform", typed, panel);
        EXPECT_EQ(*platform->speed, speed) << typed;
    }
    // The number in the label is the point's index, so this edits the second point's Y and must
    // leave its X at 110.
    Type("##Y1", "-40", panel);
    EXPECT_EQ(platform->PointAt(1), glm::vec2(110.0f, -40.0f));

    // A third point: the platform starts again on the first point with a new sound instance.
    platform->GetOwner()->GetComponent<Transform>()->position = {500.0f, 500.0f};
    const std::string sound = platform->instanceName;
    // The two fields keep their values between frames, and no point exists until Add is clicked.
    Type("##NewX", "300", panel);
    Type("##NewY", "60", panel);
    Click("Add", panel);
    ASSERT_EQ(platform->Count(), 3u);
    EXPECT_EQ(platform->PointAt(2), glm::vec2(300.0f, 60.0f));
    EXPECT_EQ(platform->GetOwner()->GetComponent<Transform>()->position, glm::vec2(10.0f, 20.0f));
    EXPECT_NE(platform->instanceName, sound);
    text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, "Pt 2: ")) << text;
    EXPECT_TRUE(Shows(text, "Delete")) << text;

    // Deleting a point stops the platform, and with fewer than two it stays stopped.
    Click("Delete##0", panel);
    ASSERT_EQ(platform->Count(), 2u);
    EXPECT_EQ(platform->PointAt(0), glm::vec2(110.0f, -40.0f));
    EXPECT_FALSE(platform->IsEnabled());
    // Enabled by hand with no points left: drawing the panel is by itself enough to switch the
    // platform off again.
    platform->SetEnabled(true);
    platform->destinations->Clear();
    imgui.Frame(panel);
    EXPECT_FALSE(platform->IsEnabled());
}

TEST_F(FurniturePanelTest, TheWindAndWebPanelsEditTheirValueBesideTheApplyButtons)
{
    auto* wind = AddWith<WindBehavior>("Wind", json::object());
    auto windPanel = [&] { wind->EditorWindow(0); };
    // The wind's apply buttons are part of the opened header's content, unlike the web's further
    // down.
    EXPECT_FALSE(Shows(imgui.Frame(windPanel), "APPLY TO"));
    imgui.OpenHeader(windPanel);
    const std::string text = imgui.Frame(windPanel);
    EXPECT_TRUE(Shows(text, "Wind Behavior: ")) << text;
    EXPECT_TRUE(Shows(text, "APPLY TO")) << text;
    Type("##Wind CoolDown Time: ", "6", windPanel);
    EXPECT_EQ(*wind->waitTimer, 6.0f);

    auto* web = AddWith<WebBehavior>("Web", json::object());
    auto webPanel = [&] { web->EditorWindow(5); };
    const std::string closed = imgui.Frame(webPanel);
    EXPECT_TRUE(Shows(closed, "5. WebBehavior")) << closed;
    EXPECT_TRUE(Shows(closed, "APPLY TO")) << "the web's buttons show with the header closed";
    Click("5. WebBehavior", webPanel); // the buttons come after the header, so it is clicked by its name
    const std::string open = imgui.Frame(webPanel);
    EXPECT_TRUE(Shows(open, "Web Behavior: ")) << open;
    EXPECT_TRUE(Shows(open, "Burn Chase: ")) << open;
    // The distance is typed into the field under the opened header and must reach the web itself
    // without an apply button being pressed.
    Type("##Burn Distance: ", "320", webPanel);
    EXPECT_EQ(*web->burnDistance, 320.0f);
}

} // namespace
} // namespace Vesk
