#pragma once

#include <string>

#include "core/System.hpp"

namespace Vesk
{

// Creates the system for one of the engine's places (SystemPlace::Trace to SystemPlace::UI). The only
// place where the engine's systems are chosen: a system not built yet is a PlaceholderSystem here.
// Constructors do only what their system needs at creation (the window system opens the window and may
// end the process). The caller owns the result.
System* CreateSystem(int place);

// The game logic system reading its scenes from dataFolder, made the source of the current scene's name
// (the one place that wiring is done; test factories with a fixture folder of their own use it too). It
// takes the one gamepad snapshot when it is built. The caller owns the result.
System* CreateGameLogicSystem(const std::string& dataFolder);

} // namespace Vesk
