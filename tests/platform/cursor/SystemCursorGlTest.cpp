#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/cursor/SystemCursor.hpp"
#include "support/GlHarness.hpp"

namespace
{
using namespace Vesk::Platform;

int CursorMode(GLFWwindow* window) { return glfwGetInputMode(window, GLFW_CURSOR); }

// The hidden state lasts for the whole process, so the whole story is one test.
TEST(SystemCursorGlTest, AHiddenCursorIsRememberedUntilTheWindowExistsAndStaysHidden)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    {
        Vesk::Test::GlHarness harness;
        ASSERT_TRUE(harness.Ready());
        AttachCursorWindow(harness.Window());
        SetCursorModeNormal();
        EXPECT_EQ(CursorMode(harness.Window()), GLFW_CURSOR_NORMAL);
        AttachCursorWindow(nullptr);
    }

    HideSystemCursor(); // no window yet: remembered
    EXPECT_TRUE(SystemCursorHidden());
    SetCursorModeNormal(); // nothing to act on

    Vesk::Test::GlHarness harness;
    ASSERT_TRUE(harness.Ready());
    EXPECT_EQ(CursorMode(harness.Window()), GLFW_CURSOR_NORMAL);
    AttachCursorWindow(harness.Window());
    EXPECT_EQ(CursorMode(harness.Window()), GLFW_CURSOR_HIDDEN);
    SetCursorModeNormal(); // what the input system does at start-up
    EXPECT_EQ(CursorMode(harness.Window()), GLFW_CURSOR_HIDDEN);
    AttachCursorWindow(nullptr);
}

} // namespace
