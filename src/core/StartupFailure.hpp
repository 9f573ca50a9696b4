#pragma once

#include <initializer_list>
#include <string>

namespace Vesk
{

// The one way start-up gives up, for what the game cannot run without (GLFW, the window and its context,
// a shader program that does not build, a scene list that cannot be read, the audio GUID list): sends
// each text as a level-1 trace in order, writes them to the error stream as well (nothing hears traces
// that early), after `where` when it is given, shuts down the systems start-up has finished starting
// (the step set by SetStartupShutdown) and ends the process with exit code 1. Main thread only.
[[noreturn]] void AbortStartup(std::initializer_list<std::string> traces, const std::string& where = "");

// The step AbortStartup runs before the process ends: start-up sets it while it builds the engine and
// clears it (null) once the engine runs. Null runs nothing.
void SetStartupShutdown(void (*shutdown)());

} // namespace Vesk
