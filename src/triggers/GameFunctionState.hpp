#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <glm/vec2.hpp>

#include "behaviours/ObjectRef.hpp"

namespace Vesk
{

class AnimationSequence;
class AnimationSpine;
class SpriteSheet;

// The brightness slider's objects of the shown menu and the slider's full width (0 while empty).
struct BrightnessCache
{
    ObjectRef sliderButton; // "SliderButton"
    ObjectRef slider;       // "BrightnessSlider"
    ObjectRef peg;          // "BrightnessSliderPeg"
    float fullWidth = 0.0f;
};

// Where an options button swap keeps the place and size it exchanges with the button's; made by the first
// swap with its first values and kept for the process's life.
struct SwapStore
{
    bool made = false;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

// The controls tutorial's objects and components of the shown scene and its place in the demonstration.
struct TutorialCache
{
    static constexpr int ObjectCount = 17; // the figure, its flame, five tips, five tip flames, five labels
    static constexpr int FlameCount = 6;   // the figure's flame and the five tip flames
    static constexpr int SheetCount = 10;  // the five tips and the five labels

    std::array<ObjectRef, ObjectCount> objects;
    ComponentRef<AnimationSpine> figure;
    std::array<ComponentRef<AnimationSequence>, FlameCount> flames;
    std::array<ComponentRef<SpriteSheet>, SheetCount> sheets;
    int step = 0; // never reset by a scene change
};

// What the game functions keep between calls: process-wide, living until the process ends, never saved.
// The handles name objects of the shown scene; one whose object is gone counts as none.
//
// Threads: everything is main-thread only, except the two lifecycle hooks below, which ExecuteFunction
// calls from its constructors and destructor, possibly on the level-loading task.
struct GameFunctionState
{
    // The brightness cache, emptied first when an ExecuteFunction naming "GammaUp" or "GammaDown" has been
    // destroyed since the last access.
    BrightnessCache& Brightness();

    bool optionsOpen = false; // the pause menu's options are open
    SwapStore menuOptionsSwap;
    SwapStore pauseOptionsSwap;
    TutorialCache tutorial;
    // Cleared whenever an ExecuteFunction is made, started or destroyed, so that the next tutorial step
    // looks its objects up and lays them out again.
    std::atomic<bool> tutorialLaidOut{false};

    // Asks for the brightness cache to be emptied before its next access. Any thread.
    void DropBrightnessCache() { brightnessDropped.store(true); }

private:
    BrightnessCache brightness_;
    std::atomic<bool> brightnessDropped{false};
};

// The game functions' state, made on first use.
GameFunctionState& GameFunctionsState();

// Puts the state back as at program start (for tests).
void ResetGameFunctionState();

} // namespace Vesk
