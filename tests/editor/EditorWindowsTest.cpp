// The editor's frame: the tool-window registry and the "Windows" menu, the gate that keeps everything
// closed, the scene messages and the key that opens it.
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "editor/Gui_Window.hpp"
#include "editor/SystemEditor.hpp"
#include "render/ManagerCamera.hpp"
#include "support/EditorHarness.hpp"
#include "support/ProcessState.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Test::EditorHarness;

// A tool window that counts its draws.
class ProbeWindow final : public Gui_Window
{
public:
    // Constructing a probe is enough to file it in the Gui_Window registry under its name, and
    // destroying it takes the entry out, so the tests hold their probes as locals.
    explicit ProbeWindow(std::string name, bool open = false, ImVec2 position = ImVec2(700, 600))
        : Gui_Window(std::move(name), open, ImVec2(300, 200), position)
    {
    }
    void Draw(float dt) override
    {
        ++draws;
        lastStep = dt;
        ImGui::Text("probe contents");
    }
    int draws = 0;
    float lastStep = 0.0f;
};

class EditorWindowsTest : public ::testing::Test
{
protected:
    EditorWindowsTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    // A fatal failure here keeps the test body from running on a world that did not load.
    void SetUp() override { ASSERT_TRUE(harness.world.ready); }

    // Whether a Dear ImGui window of that name was drawn in the last frame.
    static bool Drawn(const char* name)
    {
        // Dear ImGui keeps a window's record after the window stops being drawn, so finding it
        // proves nothing about the last frame; Active does.
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window && window->Active;
    }

    EditorHarness harness;
};

TEST(EditorWindowRegistry, TheGameWindowsAreFiledByNameWithTheirDefaults)
{
    Vesk::Test::ResetProcessState();
    struct Case
    {
        const char* name;
        bool open;
        ImVec2 size, position;
    };
    // The names stand in alphabetical order, which the position check in the loop below depends
    // on.
    const Case cases[] = {{"Camera Editor", true, {450, 700}, {0, 0}},
                          {"HeatMapWindow", false, {200, 300}, {300, 300}},
                          {"InputLoggerWindow", false, {200, 300}, {0, 0}},
                          {"LevelEditorWindow", false, {450, 700}, {0, 0}},
                          {"LightWindow", false, {400, 300}, {0, 0}},
                          {"ZevrinDebug", false, {800, 500}, {0, 0}}};
    std::vector<std::string> order;
    for (const auto& [name, window] : Gui_Window::GetRegistry())
        order.push_back(name);
    // Index of the last name found. Each name must come no earlier than the one before it, so
    // other registered windows may stand in between without failing the test.
    std::size_t previous = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto found = std::find(order.begin(), order.end(), c.name);
        ASSERT_NE(found, order.end());
        EXPECT_GE(static_cast<std::size_t>(found - order.begin()), previous);
        previous = static_cast<std::size_t>(found - order.begin());
        const Gui_Window& window = *Gui_Window::GetRegistry().at(c.name);
        EXPECT_EQ(window.open, c.open);
        EXPECT_FALSE(window.positioned);
        EXPECT_FALSE(window.refresh);
        EXPECT_EQ(window.size.x, c.size.x);
        EXPECT_EQ(window.size.y, c.size.y);
        EXPECT_EQ(window.position.x, c.position.x);
        EXPECT_EQ(window.position.y, c.position.y);
    }
}

TEST(EditorWindowRegistry, ALaterWindowOfTheSameNameReplacesTheEntryAndLeavesWithItsDestruction)
{
    Vesk::Test::ResetProcessState();
    auto& registry = Gui_Window::GetRegistry();
    {
        ProbeWindow first("Probe");
        EXPECT_EQ(registry.at("Probe"), &first);
        {
            ProbeWindow second("Probe");
            EXPECT_EQ(registry.at("Probe"), &second);
            SystemEditor editor;
            // InitState fills the editor's window list from the registry, so it finds the entry as
            // it is now: the second probe once, the first not at all.
            editor.InitState();
            EXPECT_EQ(std::count(editor.windows.begin(), editor.windows.end(), &second), 1);
            EXPECT_EQ(std::count(editor.windows.begin(), editor.windows.end(), &first), 0);
        }
        // The earlier window is not filed again: the name has no entry once its window is gone.
        EXPECT_EQ(registry.count("Probe"), 0u);
    }
    // Destroying the first probe, whose entry was already replaced and removed, must neither fail
    // nor bring the name back.
    EXPECT_EQ(registry.count("Probe"), 0u);
}

TEST_F(EditorWindowsTest, TheMenuOpensAWindowAtItsDefaultsOnceAndDrawsOnlyOpenWindows)
{
    ProbeWindow probe("Probe");
    // The probe is built after the harness, so InitState has to run here for the editor's list to
    // include it.
    harness.editor.InitState();
    EditorOpen() = true;

    harness.Draw();
    EXPECT_EQ(probe.draws, 0);
    EXPECT_FALSE(Drawn("Probe"));

    ASSERT_TRUE(harness.Click("Windows", "Probe"));
    EXPECT_TRUE(probe.open);
    EXPECT_TRUE(probe.positioned);
    // Read after the click, so frames drawn by the click itself do not count; the next Draw must
    // add exactly one.
    const int drawsBefore = probe.draws;
    harness.Draw();
    EXPECT_EQ(probe.draws, drawsBefore + 1);
    EXPECT_FLOAT_EQ(probe.lastStep, static_cast<float>(FramePeriod));
    ImGuiWindow* shown = ImGui::FindWindowByName("Probe");
    ASSERT_NE(shown, nullptr);
    // 700, 600 and the width of 300 are the defaults from ProbeWindow's constructor, applied at
    // the first showing.
    EXPECT_EQ(shown->Pos.x, 700.0f);
    EXPECT_EQ(shown->Pos.y, 600.0f);
    EXPECT_EQ(shown->Size.x, 300.0f);

    // Moved by the user, closed and opened again: it stays where it was put.
    ImGui::SetWindowPos("Probe", ImVec2(900, 650));
    harness.Draw();
    ASSERT_TRUE(harness.Click("Windows", "Probe"));
    EXPECT_FALSE(probe.open);
    const int drawsClosed = probe.draws;
    harness.Draw();
    EXPECT_EQ(probe.draws, drawsClosed);
    ASSERT_TRUE(harness.Click("Windows", "Probe"));
    harness.Draw();
    // Applying the defaults a second time would put the window back at 700, 600.
    EXPECT_EQ(ImGui::FindWindowByName("Probe")->Pos.x, 900.0f);
    EXPECT_EQ(ImGui::FindWindowByName("Probe")->Pos.y, 650.0f);
}

TEST_F(EditorWindowsTest, AClosedEditorDrawsAndRunsNothing)
{
    // The probe starts open, so only the closed editor can hold its draw count at zero.
    ProbeWindow probe("Probe", true);
    harness.editor.InitState();
    EditorOpen() = false;
    // The inspected object and the one under the cursor differ on purpose: a pick that still ran
    // would replace "Crate", and the check further down would see it.
    harness.editor.Inspect(harness.Find("Crate"));
    CursorWorldPosition() = glm::vec2(300.0f, 0.0f); // over "Crate2"

    const std::string text = harness.Draw();
    EditorHarness::Modifiers(true, false);
    harness.ClickNowhere();
    // Lets the modifier go again so that the later frame with the editor open does not see it
    // held.
    EditorHarness::Modifiers(false, false);

    EXPECT_EQ(probe.draws, 0);
    EXPECT_EQ(text, "");
    // Dear ImGui creates a window's record at its first Begin, so a null result means none of
    // these was ever begun in this context, which is stronger than being inactive now.
    for (const char* name : {"GameObject List", "Inspector", "Windows", "Debug Draw", "Selected Options"})
        EXPECT_EQ(ImGui::FindWindowByName(name), nullptr) << name;
    // Picking did not run: the inspected object is still the one set.
    EXPECT_EQ(harness.editor.Inspected(), harness.Find("Crate"));

    // Same scene and same open probe with only the flag changed, which shows that the zero above
    // came from the gate and not from the setup.
    EditorOpen() = true;
    harness.Draw();
    EXPECT_EQ(probe.draws, 1);
    for (const char* name : {"GameObject List", "Inspector", "Windows", "Debug Draw"})
        EXPECT_TRUE(Drawn(name)) << name;
}

TEST_F(EditorWindowsTest, TheLoadNoticeAsksForARefreshAndAnyOtherSceneClosesEverything)
{
    ProbeWindow probe("Probe", true);
    // A window of the game itself, closed by default, is opened beside the probe so that the
    // handler is checked on both kinds.
    Gui_Window& lights = *Gui_Window::GetRegistry().at("LightWindow");
    lights.open = true;

    SceneMessageData loaded(Hash_String("LOADING_END"));
    OnEditorSceneMessage(&loaded, nullptr);
    EXPECT_TRUE(EditorOpen());
    for (const auto& [name, window] : Gui_Window::GetRegistry())
        EXPECT_TRUE(window->refresh) << name;
    EXPECT_TRUE(probe.open);
    EXPECT_TRUE(lights.open);

    // A message of another type must be passed over even though it reaches the same handler.
    InputMessageData key(65, 1, 0);
    OnEditorSceneMessage(&key, nullptr);
    EXPECT_TRUE(EditorOpen());

    SceneMessageData menu(Hash_String("Game_MainMenu"));
    OnEditorSceneMessage(&menu, nullptr);
    EXPECT_FALSE(EditorOpen());
    for (const auto& [name, window] : Gui_Window::GetRegistry())
    {
        // The refresh request raised by the load notice is withdrawn as well, so it does not
        // linger on a closed window.
        EXPECT_FALSE(window->refresh) << name;
        EXPECT_FALSE(window->open) << name;
    }
}

TEST_F(EditorWindowsTest, TheEditorHearsSceneChangesOnTheBus)
{
    harness.world.Frame();
    // The test sets no flag itself: it relies on the fixture starting with the editor open, and a
    // plain frame must leave it so.
    EXPECT_TRUE(EditorOpen());
    // OnEditorSceneMessage is not called here, so the flag can only fall if the request travels
    // over the bus and reaches the editor within the next frame. "Restart" counts as another scene
    // like any name but the load notice.
    RequestScene(Hash_String("Restart"));
    harness.world.Frame();
    EXPECT_FALSE(EditorOpen());
}

TEST_F(EditorWindowsTest, F1OpensAndClosesTheEditorOnlyInARunStartedWithTheSwitch)
{
    EditorOpen() = false;
    // HandleToggleKey is called by hand after each frame: the first call meets the key down, the
    // second checks that letting go does not toggle the editor back.
    auto pressF1 = [&] {
        harness.world.Hold(GLFW_KEY_F1, 1);
        harness.world.Frame();
        harness.editor.HandleToggleKey();
        harness.world.Frame(); // released
        harness.editor.HandleToggleKey();
    };

    // The switch has not been set yet, so a complete press and release must leave the editor
    // closed.
    pressF1();
    EXPECT_FALSE(EditorOpen());

    EditorSwitch() = true;
    pressF1();
    EXPECT_TRUE(EditorOpen());
    // Held down it is one press, not one per frame.
    harness.world.Press(GLFW_KEY_F1);
    for (int i = 0; i < 3; ++i)
    {
        harness.world.Frame();
        harness.editor.HandleToggleKey();
    }
    EXPECT_FALSE(EditorOpen());
    harness.world.Release(GLFW_KEY_F1);
    // Gives the input a frame with the key up; otherwise F1 would still count as held from the
    // loop and pressF1 would bring no new press.
    harness.world.Frame();
    pressF1();
    EXPECT_TRUE(EditorOpen());
}

} // namespace
} // namespace Vesk
