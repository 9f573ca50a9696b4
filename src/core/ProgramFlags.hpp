#pragma once

namespace Vesk
{

// The program's process-wide flags, each behind its accessor (made on first use, so static initialisers
// may read them). Main thread only.

// True at start; the main loop ends after the frame in which it is found false.
bool& Running();
// The pause the next frame takes over; false at start.
bool& PauseRequested();
// The pause state of the current frame; false at start; written by the main loop.
bool& Paused();
// Whether the game is muted (the options menu's mute); false at start. Written only by SetMute.
bool& Muted();
// Whether the editor interface is shown. False at start; no control of the game sets it. While it is
// false Dear ImGui leaves the system cursor alone.
bool& EditorOpen();

} // namespace Vesk
