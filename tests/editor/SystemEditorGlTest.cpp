/*
 * Checks Dear ImGui inside the engine's own frame, using its counters, its draw data and the
 * pixels read back from the window. Two tests run whole steps through Frame() with the editor
 * closed. The last splits the step into StepSystems, DrawFrame and PresentFrame, so that it can
 * submit a window in between and read the picture before it is presented.
 */
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/MainLoop.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"
#include "editor/SystemEditor.hpp"
#include "support/GlHarness.hpp"

namespace
{
using namespace Vesk;

class SystemEditorGlTest : public Vesk::Test::EngineFixture
{
};

TEST_F(SystemEditorGlTest, EveryStepStartsADearImGuiFrameWithTheEditorClosed)
{
    // Compared as a difference, since frames may have been started before the test body runs.
    const int before = ImGui::GetFrameCount();
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(ImGui::GetFrameCount(), before + 4);
    EXPECT_FALSE(EditorOpen());
    // With a null name Dear ImGui neither loads nor saves a settings file.
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
}

TEST_F(SystemEditorGlTest, AClosedEditorRendersAnEmptyFrameOnBlack)
{
    Frame();
    const Vesk::Test::Image image = FrameWithReadback("editor-closed");
    EXPECT_EQ(ImGui::GetDrawData()->CmdListsCount, 0);
    EXPECT_EQ(image.CountBrighterThan(0), 0);
}

TEST_F(SystemEditorGlTest, DearImGuiWindowsAreDrawnOverTheGame)
{
    Vesk::Test::Image image;
    for (int i = 0; i < 2; ++i)
    {
        // Windows must be submitted after this step, which starts the ImGui frame, and before
        // DrawFrame.
        StepSystems(static_cast<float>(FramePeriod));
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("Probe");
        ImGui::Text("Emberlow");
        ImGui::Button("A button", ImVec2(300, 100));
        ImGui::End();
        DrawFrame();
        int width = 0, height = 0;
        glfwGetFramebufferSize(WindowHandle(), &width, &height);
        // Read before PresentFrame, because a buffer swap leaves the back buffer's contents
        // undefined.
        image = Vesk::Test::ReadBackBuffer(width, height);
        PresentFrame();
    }
    Vesk::Test::SaveScreenshot(image, "editor-probe-window");

    // The window's body and button are lit, everything outside it stays black.
    int lit = 0, outside = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const auto pixel = image.At(x, y);
            const bool bright = pixel[0] > 10 || pixel[1] > 10 || pixel[2] > 10;
            const bool inside = x >= 100 && x < 500 && y >= 100 && y < 300;
            lit += bright && inside;
            outside += bright && !inside;
        }
    // The window covers 400 * 200 = 80000 pixels, so more than 40000 must be lit.
    EXPECT_GT(lit, 400 * 200 / 2);
    EXPECT_EQ(outside, 0);
    const auto button = image.At(250, 220); // inside the button: the dark style's blue
    EXPECT_GT(button[2], button[0]);
}

} // namespace
