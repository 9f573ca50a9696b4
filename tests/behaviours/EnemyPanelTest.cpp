// The enemies' inspector panels in a bare Dear ImGui context: their rows, and the step buttons that apply
// a working copy to the property.
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "behaviours/ShadowBehavior.hpp"
#include "behaviours/ShadowWallBehavior.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "behaviours/WormBehavior.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class EnemyPanelTest : public Vesk::Test::BusFixture
{
protected:
    // Opens the panel's collapsing header (its only item while closed).
    void Open(const std::function<void()>& panel)
    {
        imgui.Frame([&] {
            panel();
            imgui.RememberItem();
        });
        imgui.Click((imgui.itemMin.x + imgui.itemMax.x) / 2, (imgui.itemMin.y + imgui.itemMax.y) / 2, panel);
    }
    // Clicks the "+" step button of the float input with that id.
    void Step(const char* input, const std::function<void()>& panel)
    {
        const auto plus = [input] {
            ImGuiWindow* window = ImGui::GetCurrentWindow();
            return ImHashStr("+", 0, window->GetID(input));
        };
        // The step buttons (about 19 wide) stand at the right end of the inputs, near three quarters across
        // the window.
        std::optional<ImVec2> at;
        for (float x = 800.0f; x < 1100.0f && !at; x += 8.0f)
            at = imgui.FindHovered(plus, panel, {x}, 300.0f, 4.0f);
        ASSERT_TRUE(at.has_value()) << input;
        imgui.Click(at->x, at->y, panel);
    }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(EnemyPanelTest, EachPanelShowsItsTitleAndRows)
{
    struct Case
    {
        std::shared_ptr<Behavior> behaviour;
        std::vector<const char*> shown;
    };
    const Case cases[] = {
        {std::make_shared<SpiderBehavior>(),
         {"2. SpiderBehavior", "Spider Behavior: ", "Chase Distance: ", "400.00", "Attack Distance: ", "200.00",
          "Spider Speed: ", "300.00", "Wait Timer: ", "5.00", "Respawn Distance: ", "100.00", "APPLY TO"}},
        {std::make_shared<WormBehavior>(),
         {"2. WormBehavior", "Worm Behavior: ", "Timer Based", "Distance To Attack: ", "Attack Cooldown: ", "4.00",
          "Distance For Respawn: ", "300.00", "Min Cam Shake: ", "10.00", "Max Cam Shake: ", "12.00", "APPLY TO"}},
        {std::make_shared<ShadowBehavior>(),
         {"2. ShadowBehavior", "Shadow Behavior", "Distance: ", "Light Value: ", "Timer: ", "Animation Speed: ",
          "Adjust VOlume Increase: ", "15.00"}},
        {std::make_shared<ShadowWallBehavior>(),
         {"2. ShadowWallBehavior", "Shadow Wall Behavior", "StartDistance: ", "Speed: ", "Delay: ", "MaxDistance: "}},
    };
    for (const Case& c : cases)
    {
        auto panel = [&] { c.behaviour->EditorWindow(2); };
        Open(panel);
        const std::string text = imgui.Frame(panel);
        for (const char* shown : c.shown)
            EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
    }
    EXPECT_FALSE(Shows(imgui.Frame([&] { cases[2].behaviour->EditorWindow(2); }), "APPLY TO"))
        << "shadows have no apply buttons";
}

TEST_F(EnemyPanelTest, AStepAppliesTheWorkingCopyAndAnotherInstanceReloadsTheCopies)
{
    SpiderBehavior spider;
    auto spiderPanel = [&] { spider.EditorWindow(0); };
    Open(spiderPanel);
    Step("##Spider Speed: ", spiderPanel);
    EXPECT_EQ(*spider.speed, 301.0f);
    EXPECT_EQ(*spider.distanceToChase, 400.0f);

    ShadowWallBehavior first, second;
    *second.delay = 7.0f;
    auto firstPanel = [&] { first.EditorWindow(1); };
    Open(firstPanel);
    Step("##Delay(in seconds): ", firstPanel);
    EXPECT_EQ(*first.delay, 2.0f);
    // The copies are shared: the other wall's panel shows (and steps) the other wall's values.
    auto secondPanel = [&] { second.EditorWindow(1); };
    EXPECT_TRUE(Shows(imgui.Frame(secondPanel), "7.00"));
    Step("##Delay(in seconds): ", secondPanel);
    EXPECT_EQ(*second.delay, 8.0f);
    EXPECT_EQ(*first.delay, 2.0f);
}

} // namespace
} // namespace Vesk
