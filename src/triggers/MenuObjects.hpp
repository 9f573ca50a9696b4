#pragma once

#include <array>
#include <string>

#include "core/Hash_String.hpp"

namespace Vesk
{

class ButtonBehavior;
class GameObject;
class SpriteSheet;
class Transform;

// What the menu, pause and tutorial game functions share: the names of the objects they handle, in the
// order they handle them, and small null-safe helpers for the parts they touch. Main thread only.
namespace MenuObjects
{

// The twelve options widgets, shown and hidden together in the main menu and the pause menu.
inline const std::array<const char*, 12> OptionsWidgets{
    "MuteButton",         "OptionsBackButton",   "MuteIcon",     "BrightnessSlider",
    "BrightnessBase",     "BrightnessBaseEnd",   "BrightnessSliderEnd", "BrightnessSliderPeg",
    "SliderButton",       "BrightnessBasePeg",   "BrightnessDetail1",   "BrightnessDetail2"};
// The four buttons of the pause menu.
inline const std::array<const char*, 4> PauseButtons{"ResumeButton", "MainMenuButton", "CreditsButton", "OptionsButton"};

// The object's SpriteSheet (its first sprite, when that is a sheet), or null (also for a null object).
SpriteSheet* SheetOf(GameObject* object);
// Writes the "Enabled" of the object's SpriteSheet, when it has one.
void EnableSheet(GameObject* object, bool enabled);
// The object's ButtonBehavior (its first behaviour, when that is a button), or null.
ButtonBehavior* ButtonOf(GameObject* object);
// Select on the object's ButtonBehavior, when it has one.
void SelectOn(GameObject* object, bool on);
// The object's first "Transform" component, or null.
Transform* TransformOf(GameObject* object);
// Sets a Transform's Width and Height, with the half-diagonal and the dirty flag that go with them.
void Resize(Transform& transform, float width, float height);
// Writes a Transform's current position (not "X" and "Y") and marks it dirty.
void Place(Transform& transform, float x, float y);

// Start (audio command 0) and stop (audio command 4) requests of an event.
void StartEvent(const std::string& path);
void StopEvent(const std::string& path);

} // namespace MenuObjects

} // namespace Vesk
