#pragma once

namespace Vesk::Platform
{

// What the first gamepad reported when it was read: the state of its 15 buttons (1 pressed) and
// 6 axes in GLFW's gamepad layout, all zero when no gamepad was connected.
struct GamepadState
{
    unsigned char buttons[15] = {};
    float axes[6] = {};
};

struct GamepadSnapshot
{
    GamepadState state;
    bool connected = false; // a gamepad with a known mapping was present on the first joystick
};

// The one reading of the gamepad the game takes. The first call reads the first joystick
// (glfwGetGamepadState; GLFW must be initialised); every later call returns that same snapshot without
// asking the platform again. Main thread only.
const GamepadSnapshot& ReadGamepadOnce();

} // namespace Vesk::Platform
