// The main menu's and the options' game functions: start-up, opening and closing the options in the main
// menu and the pause menu, the mute and the brightness slider.
#include <string_view>

#include "behaviours/ButtonBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/LightingSettings.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/Transform.hpp"
#include "render/SpriteSheet.hpp"
#include "triggers/GameFunctionState.hpp"
#include "triggers/GameFunctions.hpp"
#include "triggers/MenuObjects.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk::GameFunctions
{
namespace
{

using namespace MenuObjects;

constexpr float GammaLow = 0.8f;
constexpr float GammaHigh = 2.0f;
constexpr float GammaStep = 0.06f;
constexpr float SliderWidth = 200.0f;
constexpr float SliderHeight = 10.0f;

// The bar's width shows the brightness: 0 at the lowest, the full width at the highest; its left edge
// stays put and the peg rides on its right end.
void LayoutBrightnessSlider()
{
    if (!GameLogic())
        return;
    BrightnessCache& cache = GameFunctionsState().Brightness();
    Transform* bar = TransformOf(cache.slider.Get());
    if (!bar)
        return;
    const float gamma = LightingSettings::Get().gamma;
    const float width = (gamma - GammaLow) / (GammaHigh - GammaLow) * cache.fullWidth;
    const float oldWidth = *bar->width;
    Resize(*bar, width, *bar->height);
    bar->UpdateMatrix();
    const glm::vec2 world = bar->WorldPosition();
    Place(*bar, world.x + width / 2.0f - oldWidth / 2.0f, world.y);

    if (Transform* peg = TransformOf(cache.peg.Get()))
    {
        peg->UpdateMatrix();
        Place(*peg, bar->position.x + width / 2.0f, peg->WorldPosition().y);
    }
}

void AdjustBrightness(float delta)
{
    LightingSettings::Change([delta](LightingSettings& lighting) {
        lighting.gamma += delta;
        if (lighting.gamma > GammaHigh)
            lighting.gamma = GammaHigh;
        else if (lighting.gamma < GammaLow)
            lighting.gamma = GammaLow;
    });
    LayoutBrightnessSlider();
}

void GammaBy(float delta)
{
    GameObject* sliderButton = GameFunctionsState().Brightness().sliderButton.Get();
    if (!sliderButton)
        return;
    auto* button = dynamic_cast<ButtonBehavior*>(sliderButton->FindComponent(Behavior::Family()));
    if (button && button->selected)
        AdjustBrightness(delta);
}

// Hides the options widgets, fills the brightness cache and puts the bar at x, keeping its height on
// screen, with the width the brightness gives it.
void StartOptions(float barX)
{
    if (!GameLogic())
        return;
    BrightnessCache& cache = GameFunctionsState().Brightness();
    for (const char* name : OptionsWidgets)
    {
        GameObject* widget = FindInShownScene(name);
        Hide(widget);
        const std::string_view which(name);
        if (which == "SliderButton")
            cache.sliderButton.Reset(widget);
        else if (which == "BrightnessSlider")
            cache.slider.Reset(widget);
        else if (which == "BrightnessSliderPeg")
            cache.peg.Reset(widget);
    }
    if (Transform* bar = TransformOf(cache.slider.Get()))
    {
        bar->UpdateMatrix();
        Place(*bar, barX, bar->WorldPosition().y);
        Resize(*bar, SliderWidth, SliderHeight);
        cache.fullWidth = SliderWidth;
    }
    LayoutBrightnessSlider();
}

// Shows the options widgets, handing the highlight from the options button to the mute button.
void ShowOptions()
{
    GameObject* optionsButton = FindInShownScene("OptionsButton");
    for (const char* name : OptionsWidgets)
    {
        GameObject* widget = FindInShownScene(name);
        Show(widget);
        if (std::string_view(name) == "MuteButton")
        {
            SelectButton(optionsButton, false);
            SelectButton(widget, true);
        }
    }
}

void HideOptions()
{
    for (const char* name : OptionsWidgets)
        Hide(FindInShownScene(name));
}

// Hands the highlight from whichever options button has it back to the options button.
void ReturnHighlightToOptionsButton()
{
    if (!SelectButton(FindInShownScene("OptionsBackButton"), false) &&
        !SelectButton(FindInShownScene("SliderButton"), false))
        SelectButton(FindInShownScene("MuteButton"), false);
    SelectButton(FindInShownScene("OptionsButton"), true);
}

// Exchanges the options button's place and size with the store's: the first call moves it to its place
// in the options view and keeps its menu place, the next one puts it back.
void SwapOptionsButton(SwapStore& store, glm::vec2 firstPosition, glm::vec2 firstSize)
{
    if (!GameLogic())
        return;
    GameObject* button = FindInShownScene("OptionsButton");
    if (!button)
        return;
    if (!store.made)
        store = SwapStore{true, firstPosition, firstSize};
    Transform* transform = TransformOf(button);
    if (!transform)
        return;
    transform->UpdateMatrix();
    const glm::vec2 position = transform->WorldPosition();
    const glm::vec2 size{*transform->width, *transform->height};
    Place(*transform, store.position.x, store.position.y);
    Resize(*transform, store.size.x, store.size.y);
    store.position = position;
    store.size = size;
}

void SwapMenuOptionsButtonTransform()
{
    SwapOptionsButton(GameFunctionsState().menuOptionsSwap, {-450.0f, -10.0f}, {311.0f, 120.0f});
}

void SwapPauseOptionsButtonTransform()
{
    SwapOptionsButton(GameFunctionsState().pauseOptionsSwap, {-556.0f, 220.0f}, {291.0f, 120.0f});
}

} // namespace

void MenuStartup() { StartOptions(-362.0f); }

void Disable() { StartOptions(-436.0f); }

void GammaUp() { GammaBy(GammaStep); }

void GammaDown() { GammaBy(-GammaStep); }

void Mute()
{
    SetMute(!Muted());
    if (!GameLogic())
        return;
    if (SpriteSheet* icon = SheetOf(FindInShownScene("MuteIcon")))
    {
        icon->frame = Muted() ? 1 : 0;
        icon->dirty = true;
    }
}

void MenuOptions()
{
    if (!GameLogic())
        return;
    for (const char* name : {"StartButton", "QuitButton", "CreditsButton", "ControlsButton"})
        Hide(FindInShownScene(name));
    ShowOptions();
    SwapMenuOptionsButtonTransform();
}

void MenuOptionsBack()
{
    if (GameLogic())
    {
        HideOptions();
        for (const char* name : {"StartButton", "QuitButton", "CreditsButton", "ControlsButton"})
            Show(FindInShownScene(name));
        ReturnHighlightToOptionsButton();
        SwapMenuOptionsButtonTransform();
    }
    GameFunctionsState().optionsOpen = false;
}

void Options()
{
    GameFunctionState& state = GameFunctionsState();
    if (GameLogic())
    {
        for (const char* name : {"ResumeButton", "MainMenuButton", "CreditsButton"})
            Hide(FindInShownScene(name));
        ShowOptions();
        // Only the first opening moves the button: a second call must not put it back.
        if (!state.optionsOpen)
            SwapPauseOptionsButtonTransform();
    }
    state.optionsOpen = true;
}

void OptionsBack()
{
    if (GameLogic())
    {
        HideOptions();
        for (const char* name : {"ResumeButton", "MainMenuButton", "CreditsButton"})
            Show(FindInShownScene(name));
        ReturnHighlightToOptionsButton();
        SwapPauseOptionsButtonTransform();
    }
    GameFunctionsState().optionsOpen = false;
}

} // namespace Vesk::GameFunctions
