/*
 * Each accessor returns a reference to its own static, so an assignment such as PauseRequested() =
 * true changes what later calls read.
 */
#include "core/ProgramFlags.hpp"

namespace Vesk
{

bool& Running()
{
    static bool running = true;
    return running;
}

bool& PauseRequested()
{
    static bool requested = false;
    return requested;
}

bool& Paused()
{
    static bool paused = false;
    return paused;
}

bool& Muted()
{
    static bool muted = false;
    return muted;
}

bool& EditorOpen()
{
    static bool open = false;
    return open;
}

} // namespace Vesk
