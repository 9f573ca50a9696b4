#include "triggers/GameFunctions.hpp"

#include "behaviours/ButtonBehavior.hpp"
#include "core/Cause.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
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

// Escape's resume plays the web as the pause menu's resume button does.
const bool resumeHooked = [] {
    SetPauseResumeHook(&WebAnimation);
    return true;
}();

} // namespace

void Hide(GameObject* object)
{
    if (object)
        object->started = false;
}

void Show(GameObject* object)
{
    if (object)
        object->started = true;
}

bool SelectButton(GameObject* object, bool on)
{
    if (!object)
        return false;
    for (Component* component : object->components)
    {
        if (!component || component->GetTypeName() != ButtonBehavior::TypeName())
            continue;
        auto* button = static_cast<ButtonBehavior*>(component);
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
    GameObject* outline = FindInShownScene("PauseOutline");
    if (!outline)
        return;
    for (Component* component : outline->GetComponentsByName(ActionLogic::Family()))
    {
        auto* logic = dynamic_cast<ActionLogic*>(component);
        if (logic && logic->cause && logic->cause->GetTypeName() == CauseOnStart::TypeName())
            logic->cause->fired = false;
    }
    if (auto* sequence = outline->GetComponent<AnimationSequence>())
        sequence->SetSequence("Web");
}

void ResumeGame()
{
    WebAnimation();
    PauseRequested() = false;
}

void MainMenu()
{
    PauseRequested() = false;
    RequestScene("Game_MainMenu");
}

void Nothing() {}

} // namespace GameFunctions

} // namespace Vesk
