#pragma once

struct GLFWwindow;

namespace Vesk::Platform
{

// The system mouse cursor over the game's window. Once hidden it stays hidden for the rest of the run:
// the game has no way to show it again. Main thread only.

// Hides the cursor over the game's window. Before the window exists the request is remembered and
// applied when the window is attached.
void HideSystemCursor();

// Whether HideSystemCursor has been called in this run.
bool SystemCursorHidden();

// The window the cursor belongs to (null when it is destroyed). Applies a remembered hide at once.
void AttachCursorWindow(GLFWwindow* window);

// Puts the attached window's cursor in its normal mode (visible, free to move), except that a hidden
// cursor stays hidden. Does nothing without a window.
void SetCursorModeNormal();

} // namespace Vesk::Platform
