/*
 * Checks that the first gamepad reading is kept: it is taken while GLFW runs, then asked for again
 * after the harness is gone. The second call has to return the same object without raising a GLFW
 * error.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/gamepad/Gamepad.hpp"
#include "support/GlHarness.hpp"

namespace
{
using namespace Vesk::Platform;

int glfwErrors = 0;
void CountError(int, const char*) { ++glfwErrors; }

TEST(GamepadGlTest, TheGamepadIsReadOnceAndNeverAgain)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    // Declared outside the block because its address is compared after GLFW has ended.
    const GamepadSnapshot* first = nullptr;
    {
        Vesk::Test::GlHarness harness; // GLFW is initialised while it lives
        ASSERT_TRUE(harness.Ready());
        first = &ReadGamepadOnce();
        // Holds with or without a gamepad plugged in.
        EXPECT_EQ(first->connected, glfwJoystickIsGamepad(GLFW_JOYSTICK_1) == GLFW_TRUE);
        if (!first->connected)
        {
            for (unsigned char button : first->state.buttons)
                EXPECT_EQ(button, 0);
            for (float axis : first->state.axes)
                EXPECT_EQ(axis, 0.0f);
        }
    }

    // GLFW is gone: asking it again would report "not initialized".
    GLFWerrorfun previous = glfwSetErrorCallback(&CountError);
    const GamepadSnapshot& again = ReadGamepadOnce();
    glfwSetErrorCallback(previous);
    EXPECT_EQ(&again, first);
    EXPECT_EQ(glfwErrors, 0);
}

} // namespace
