#include "triggers/GameFunctions.hpp"

#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/System.hpp"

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

} // namespace

void WebAnimation()
{
    SceneBuffer* shown = ShownBuffer();
    GameObject* outline = shown ? shown->FindByName("PauseOutline") : nullptr;
    if (!outline)
        return;
    // The outline's start-up triggers and its "Web" sequence belong to the trigger and animation
    // components; the outline is shown again from its first frame.
    outline->started = true;
}

void ResumeGame()
{
    WebAnimation();
    PauseRequested = false;
}

void MainMenu()
{
    PauseRequested = false;
    RequestScene("Game_MainMenu");
}

void Mute() { SetMute(!Muted); }

} // namespace Vesk::GameFunctions
