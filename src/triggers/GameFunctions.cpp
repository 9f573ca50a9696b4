/*
 * Maps the names used in level data to plain functions, and implements those for scene changes,
 * resuming and the pause web along with helpers for showing, hiding and selecting objects.
 * ExecuteFunction finds an entry by name and calls it without arguments, so each function reaches
 * what it needs through the shown scene or process-wide flags. Scene changes and pausing are only
 * requested here.
 */
#include "triggers/GameFunctions.hpp"

#include "behaviours/ButtonBehavior.hpp"
#include "core/Cause.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "render/AnimationSequence.hpp"
#include "triggers/ActionLogic.hpp"
#include "triggers/CauseOnStart.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{

const std::map<Hash_String, GameFunction>& GameFunctionTable()
{
    using namespace GameFunctions;
    // The keys are what level data must spell; renaming one leaves data that uses the old name
    // without a function to call.
    static const std::map<Hash_String, GameFunction> table{
        {"StartGame", &StartGame},
        {"QuitGame", &QuitGame},
        {"ResumeGame", &ResumeGame},
        {"MainMenu", &MainMenu},
        {"Animatic", &Animatic},
        {"Tutorial", &Tutorial},
        {"PlayCredits", &PlayCredits},
        {"Options", &Options},
        {"OptionsBack", &OptionsBack},
        {"Mute", &Mute},
        {"CreditsBack", &CreditsBack},
        {"Quit", &Quit},
        {"QuitNo", &QuitNo},
        {"WebAnimation", &WebAnimation},
        {"EndAnimatic", &EndAnimatic},
        {"PauseFadePrep", &PauseFadePrep},
        {"PauseFadeIn", &PauseFadeIn},
        {"Disable", &Disable},
        {"Nothing", &Nothing},
        {"GammaDown", &GammaDown},
        {"GammaUp", &GammaUp},
        {"MenuOptions", &MenuOptions},
        {"MenuOptionsBack", &MenuOptionsBack},
        {"MenuStartup", &MenuStartup},
        {"ControlsStartup", &ControlsStartup},
        {"ControlsPlay", &ControlsPlay},
    };
    return table;
}

namespace GameFunctions
{
namespace
{

// Re-arms the object's start triggers and sets its "Web" sequence.
void RestartWeave(GameObject& part)
{
    for (Component* component : part.GetComponentsByName(ActionLogic::Family()))
    {
        auto* logic = dynamic_cast<ActionLogic*>(component);
        // Only causes of exactly this type are re-armed; clearing the flag on others could let a
        // "DoOnce" collision fire again.
        if (logic && logic->cause && logic->cause->GetTypeName() == CauseOnStart::TypeName())
            logic->cause->fired = false;
    }
    if (auto* sequence = part.GetComponent<AnimationSequence>())
        sequence->SetSequence("Web");
}

// Escape's resume plays the web as the pause menu's resume button does.
const bool resumeHooked = [] {
    // Runs during static initialization, and the constant exists only to make that happen. The
    // hook plays the web but leaves the pause flag alone.
    SetPauseResumeHook(&WebAnimation);
    return true;
}();

} // namespace

void Hide(GameObject* object)
{
    // The object stays in its scene with its components; only this flag changes, so Show can undo
    // it.
    if (object)
        object->started = false;
}

void Show(GameObject* object)
{
    if (object)
        object->started = true;
}

// Acts on the object's first ButtonBehavior only. The answer says whether Select was called, not
// whether the selection changed.
bool SelectButton(GameObject* object, bool on)
{
    if (!object)
        return false;
    for (Component* component : object->components)
    {
        if (!component || component->GetTypeName() != ButtonBehavior::TypeName())
            continue;
        // The type name comparison above is what makes this unchecked cast valid.
        auto* button = static_cast<ButtonBehavior*>(component);
        // Deselecting an unselected button is skipped and answers false, but selecting a selected
        // one calls Select again and answers true.
        if (!button->selected && !on)
            return false;
        button->Select(on);
        return true;
    }
    return false;
}

void StartGame() { RequestScene("Game_LevelOne"); }

void QuitGame() { RequestScene("Quit"); }

void WebAnimation()
{
    static const Hash_String outlineName("PauseOutline");
    SceneBuffer* shown = ShownScene();
    // Without a shown scene there is no web to replay, yet ResumeGame still goes on to clear the
    // pause request.
    if (!shown)
        return;
    // The web may be drawn in parts, each an object of that name (the first one fades the buttons in too):
    // they all weave again.
    for (GameObject* part : shown->FindAllByName(outlineName))
        RestartWeave(*part);
}

void ResumeGame()
{
    WebAnimation();
    // PauseRequested gives a reference to the flag, so this assignment is the actual resume
    // request.
    PauseRequested() = false;
}

void MainMenu()
{
    // The pause request is separate from the scene request and would otherwise stay set while the
    // menu is being asked for.
    PauseRequested() = false;
    RequestScene("Game_MainMenu");
}

// Gives level data a name that deliberately does nothing; unlike an unknown name, it is found in
// the table and leaves no trace.
void Nothing() {}

} // namespace GameFunctions

} // namespace Vesk
