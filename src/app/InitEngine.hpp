#pragma once

namespace Vesk
{

class System;

// The largest 16:9 area of a monitor mode: the window's size and the camera's view height (the
// unrounded height).
struct WindowArea
{
    int width;
    int height;
    float viewHeight;
};

// The height decides unless the 16:9 width would not fit, then the width does; both sizes are cut to
// whole pixels (1366 by 768 gives 1365 by 768).
WindowArea LargestSixteenByNine(int modeWidth, int modeHeight);

// The game reads its data ("Kolt_Assets/") and its shader programs ("shaders/") relative to the working
// directory: without both folders there, start-up ends at once (AbortStartup) with one line naming the
// working directory and saying to start the game from its repository root. Main thread only.
void CheckWorkingFolder();

// Builds the engine: sets the engine pointer and the run's flags, hides the system cursor, registers the
// engine's own listeners, creates the eleven systems in place order, gives the window the largest 16:9
// size of the monitor's mode and the title "Emberlow", then initialises every system in place order.
// What the game cannot start without ends the process with exit code 1 through AbortStartup (the window
// system while it is created, a system inside its Init); the systems whose Init had finished are shut
// down first, the last place first. So the answer, once it returns, is always true. Main thread only.
// The systems come from the factory (by place); the game's own factory is CreateSystem.
bool InitEngine(System* (*factory)(int place) = nullptr);

} // namespace Vesk
