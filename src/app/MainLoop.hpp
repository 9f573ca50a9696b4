#pragma once

namespace Vesk::Platform
{
class Clock;
}

namespace Vesk
{

// Runs frames until the window is asked to close, Running is found false after a frame, or the clock
// reads 0 ("Windows returned a bad counter" on the error stream). A frame runs on the first pass at which
// at least one frame period has passed since the previous frame started (the first since the loop's
// first pass); time beyond the period is dropped, never caught up, and every frame gets the same step.
// Between passes the loop spins on the clock without sleeping. After a frame in which the window lost
// the focus, it waits for the focus to return before the next frame. Main thread only.
void RunMainLoop(Platform::Clock& clock);

// One frame: StepSystems, DrawFrame, PresentFrame.
void RunFrame(float step);

// Takes the pause request over into Paused, posts a PauseMessageData with it, and updates every system in
// place order with the step.
void StepSystems(float step);

// With the graphics and editor systems in place: clears the screen (the clear colour is then set to
// opaque black for the next clear), draws the game and renders the Dear ImGui frame. Without either
// system it posts the trace "GRAPHICS or EDITOR WAS NULL\n" (level 1) instead.
void DrawFrame();

// Swaps the window's buffers, also when nothing was drawn (nothing without a window).
void PresentFrame();

// Shuts every system down and deletes it, the last place first, and empties the systems list.
void ShutdownEngine();

} // namespace Vesk
