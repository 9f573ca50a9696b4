#pragma once

#include <map>

#include "core/Hash_String.hpp"

namespace Vesk
{

class GameObject;

// A game function: takes nothing, answers nothing.
using GameFunction = void (*)();

// The game's named functions, by name in ascending hash order: the menus, the pause menu, the options
// with mute and brightness, the credits, the animatics and the controls tutorial, reached from level data
// and menu buttons through ExecuteFunction. Built with all twenty-six entries at first use (thread-safe)
// and never changed.
const std::map<Hash_String, GameFunction>& GameFunctionTable();

// The entries of GameFunctionTable, each named after its function ("Nothing" is the empty one). They work
// on the objects of the shown scene, found by name (FindInShownScene); an object or component the scene
// lacks is skipped. Without the game logic system they do only what needs no scene (flags, scene
// requests, the mute). Main thread only.
namespace GameFunctions
{

// Posts the scene request "Game_LevelOne".
void StartGame();
// Posts the scene request "Quit", which ends the program.
void QuitGame();
// Runs WebAnimation and lifts the pause.
void ResumeGame();
// Lifts the pause and posts the scene request "Game_MainMenu".
void MainMenu();
// Hides the scene and plays the opening animatic with its music.
void Animatic();
// Lays out the controls tutorial on first use and performs its next step.
void Tutorial();
// Shows the credits, switches to the credits music, selects the credits back button.
void PlayCredits();
// Opens the options in the pause menu.
void Options();
// Closes the options in the pause menu.
void OptionsBack();
// Toggles the mute and the mute icon's frame (0 sounding, 1 muted).
void Mute();
// Hides the credits, back to the menu music, selects the credits button.
void CreditsBack();
// Shows the quit confirmation.
void Quit();
// Closes the quit confirmation.
void QuitNo();
// The pause menu's web: restarts the start-up triggers of "PauseOutline" and sets its "Web" sequence; the
// same for every other object of the shown scene named "PauseOutline" (the web's other parts).
void WebAnimation();
// Hides the scene and plays the closing animatic with its music.
void EndAnimatic();
// Closes the pause options if open, makes the four pause buttons transparent and hides them.
void PauseFadePrep();
// Shows the four pause buttons.
void PauseFadeIn();
// The pause menu's start-up: hides the options widgets and places the brightness slider.
void Disable();
// Does nothing.
void Nothing();
// Lowers the brightness by 0.06 while the slider button is selected.
void GammaDown();
// Raises the brightness by 0.06 while the slider button is selected.
void GammaUp();
// Opens the options in the main menu.
void MenuOptions();
// Closes the options in the main menu.
void MenuOptionsBack();
// The main menu's start-up: hides the options widgets and places the brightness slider.
void MenuStartup();
// Leaves the controls screen.
void ControlsStartup();
// Enters the controls screen and starts the tutorial.
void ControlsPlay();

// What the functions share. Hiding clears the object's started flag, so it is neither updated nor drawn;
// showing sets it again without starting its components again (they keep their state, and a hidden object
// keeps its bus registrations). Both do nothing for a null object.
void Hide(GameObject* object);
void Show(GameObject* object);

// Selects (on) or deselects the object's menu button: its first component of the type "ButtonBehavior",
// whatever behaviour comes before it. With true it always selects and answers true; with false it
// deselects only a selected button and answers whether it did. Null or no button: false.
bool SelectButton(GameObject* object, bool on);

} // namespace GameFunctions

} // namespace Vesk
