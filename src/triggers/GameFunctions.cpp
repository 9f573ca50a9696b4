#include "triggers/GameFunctions.hpp"

#include "core/Cause.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "render/AnimationSequence.hpp"
#include "triggers/ActionLogic.hpp"
#include "triggers/CauseOnStart.hpp"

namespace Vesk::GameFunctions
{
namespace
{

SceneBuffer* ShownBuffer()
{
    Engine* engine = EngineInstance();
    auto* logic = engine ? dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)) : nullptr;
    return logic ? &logic->FrontBuffer() : nullptr;
}

// Escape's resume plays the web as the pause menu's resume button does.
const bool resumeHooked = [] {
    SetPauseResumeHook(&WebAnimation);
    return true;
}();

} // namespace

void WebAnimation()
{
    SceneBuffer* shown = ShownBuffer();
    GameObject* outline = shown ? shown->FindByName("PauseOutline") : nullptr;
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

void Mute() { SetMute(!Muted()); }

} // namespace Vesk::GameFunctions
