#pragma once

#include <array>
#include <cstdint>

#include "platform/gamepad/Gamepad.hpp"

namespace Vesk
{

// The one snapshot of gamepad 0 the game takes when the game logic system is built, with the table of
// its twelve button masks (d-pad left, right, up, down, A, B, X, Y, left and right shoulder, Start,
// Back). Nothing reads it afterwards: the game is played with the keyboard.
class ManagerController
{
public:
    struct Button
    {
        std::uint16_t mask;
        bool pressed;
    };

    ManagerController() : snapshot(Platform::ReadGamepadOnce()) {}
    virtual ~ManagerController() = default;

    Platform::GamepadSnapshot snapshot;
    std::array<Button, 12> buttons{{{0x0004, false},
                                    {0x0008, false},
                                    {0x0001, false},
                                    {0x0002, false},
                                    {0x1000, false},
                                    {0x2000, false},
                                    {0x4000, false},
                                    {0x8000, false},
                                    {0x0100, false},
                                    {0x0200, false},
                                    {0x0010, false},
                                    {0x0020, false}}};
};

} // namespace Vesk
