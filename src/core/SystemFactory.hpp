#pragma once

#include "core/System.hpp"

namespace Vesk
{

// Creates the system for one of the engine's places (SystemPlace::Trace to SystemPlace::UI). The only
// place where the engine's systems are chosen: a system not built yet is a PlaceholderSystem here.
// Constructors do only what their system needs at creation (the window system opens the window and may
// end the process). The caller owns the result.
System* CreateSystem(int place);

} // namespace Vesk
