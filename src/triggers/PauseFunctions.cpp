// The pause menu's fade, the quit confirmation and the credits.
#include <iostream>

#include "behaviours/ButtonBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Sprite.hpp"
#include "render/SpriteSpine.hpp"
#include "triggers/GameFunctionState.hpp"
#include "triggers/GameFunctions.hpp"
#include "triggers/MenuObjects.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk::GameFunctions
{
namespace
{

using namespace MenuObjects;

const char* const QuitParts[] = {"QuitText", "QuitYesButton", "QuitNoButton"};
// The opener is not listed, because ShowQuitConfirmation handles it apart together with its
// selection. The names cover both menus, and those the shown scene lacks are skipped.
const char* const OtherMenuButtons[] = {"ResumeButton", "OptionsButton", "CreditsButton", "StartButton",
                                        "ControlsButton"};

// The button that opened the quit confirmation: the pause menu's main menu button, else the main menu's
// quit button.
GameObject* QuitOpener()
{
    // The order decides: a scene holding both names yields "MainMenuButton", and its "QuitButton"
    // is then left untouched.
    GameObject* opener = FindInShownScene("MainMenuButton");
    return opener ? opener : FindInShownScene("QuitButton");
}

// Shows (or hides) the quit confirmation's sprites and hides (or shows) the menu buttons' sprites; the
// objects stay shown, so they keep updating and listening.
void ShowQuitConfirmation(bool show)
{
    for (const char* name : QuitParts)
        EnableSheet(FindInShownScene(name), show);
    // The highlight moves along with the sprites: to the "no" button on opening, back to the
    // opener on closing.
    SelectOn(FindInShownScene("QuitNoButton"), show);
    GameObject* opener = QuitOpener();
    EnableSheet(opener, !show);
    SelectOn(opener, !show);
    for (const char* name : OtherMenuButtons)
        EnableSheet(FindInShownScene(name), !show);
}

} // namespace

void Quit()
{
    if (GameLogic())
        ShowQuitConfirmation(true);
}

// Sets the opposite of each value Quit set. Nothing is toggled, so a call with no confirmation
// open just enables the menu sprites and selects the opener.
void QuitNo()
{
    if (GameLogic())
        ShowQuitConfirmation(false);
}

void PauseFadePrep()
{
    if (!GameLogic())
        return;
    // Has to come before the loop: OptionsBack shows three of the four pause buttons again, which
    // would undo the hiding below.
    if (GameFunctionsState().optionsOpen)
        OptionsBack();
    for (const char* name : PauseButtons)
    {
        GameObject* button = FindInShownScene(name);
        if (!button)
        {
            PostTrace("HideObject: object passed in was not valid!", 1);
            continue;
        }
        // Only the alpha changes: {1, 0.5, 0.2, 1} becomes {1, 0.5, 0.2, 0}.
        if (auto* sprite = static_cast<Sprite*>(button->FindComponent(Sprite::Family())))
            sprite->SetColor({sprite->color[0], sprite->color[1], sprite->color[2], 0.0f});
        Hide(button);
    }
}

// Leaves the colour alone, so showing a button does not by itself undo the zero alpha from
// PauseFadePrep.
void PauseFadeIn()
{
    if (!GameLogic())
        return;
    for (const char* name : PauseButtons)
        Show(FindInShownScene(name));
}

void PlayCredits()
{
    if (!GameLogic())
        return;
    if (GameObject* credits = FindInShownScene("Credits"))
    {
        // CreditsBack leaves this object hidden, so it is started before its sprite and animation
        // are used.
        credits->Start();
        if (auto* sprite = credits->GetComponent<SpriteSpine>())
        {
            std::cout << "\nNot Playing Animation\n\n" << std::flush;
            sprite->SetEnabled(true);
        }
        // The music changes only when the credits have this component; otherwise the current track
        // plays on.
        if (auto* animation = credits->GetComponent<AnimationSpine>())
        {
            StopEvent("event:/Music/Menu_Music");
            StopEvent("event:/Music/End_Animatic");
            // False means no looping, so the credits run through once.
            animation->SetAnimation("Ene_DarkWall_Anim_Idle_01", false);
            StartEvent("event:/Music/end_credits");
        }
    }
    // The two buttons trade places even when the scene has no "Credits" object. Deselecting one
    // and selecting the other keeps the highlight on the visible button.
    GameObject* creditsButton = FindInShownScene("CreditsButton");
    EnableSheet(creditsButton, false);
    SelectOn(creditsButton, false);
    GameObject* backButton = FindInShownScene("CreditsBackButton");
    EnableSheet(backButton, true);
    SelectOn(backButton, true);
}

void CreditsBack()
{
    if (!GameLogic())
        return;
    if (GameObject* credits = FindInShownScene("Credits"))
    {
        if (auto* sprite = credits->GetComponent<SpriteSpine>())
            sprite->SetEnabled(false);
        Hide(credits);
    }
    GameObject* backButton = FindInShownScene("CreditsBackButton");
    EnableSheet(backButton, false);
    SelectOn(backButton, false);
    GameObject* creditsButton = FindInShownScene("CreditsButton");
    EnableSheet(creditsButton, true);
    SelectOn(creditsButton, true);
    // Unlike the switch in PlayCredits, this one depends on no component and also runs without a
    // "Credits" object.
    StopEvent("event:/Music/end_credits");
    StartEvent("event:/Music/Menu_Music");
}

} // namespace Vesk::GameFunctions
