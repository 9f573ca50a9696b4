/*
 * Reads the first joystick once and hands out a reference to that reading.
 */
#include "platform/gamepad/Gamepad.hpp"

#include <algorithm>
#include <iterator>

#include <GLFW/glfw3.h>

namespace Vesk::Platform
{

const GamepadSnapshot& ReadGamepadOnce()
{
    // The initialiser runs on the first call only, so a gamepad connected afterwards does not show
    // up.
    static const GamepadSnapshot snapshot = [] {
        GamepadSnapshot read;
        GLFWgamepadstate state{};
        if (glfwGetGamepadState(GLFW_JOYSTICK_1, &state) == GLFW_TRUE)
        {
            read.connected = true;
            std::copy(std::begin(state.buttons), std::end(state.buttons), read.state.buttons);
            std::copy(std::begin(state.axes), std::end(state.axes), read.state.axes);
        }
        return read;
    }();
    return snapshot;
}

} // namespace Vesk::Platform
