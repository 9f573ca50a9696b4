#pragma once

namespace Vesk::GameFunctions
{

// The pause menu's web: restarts the start-up triggers of "PauseOutline" and plays its "Web" sequence.
void WebAnimation();
// Runs WebAnimation and lifts the pause.
void ResumeGame();
// Lifts the pause and asks for the main menu.
void MainMenu();
// Toggles the mute.
void Mute();

} // namespace Vesk::GameFunctions
