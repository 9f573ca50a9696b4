/*
 * Each lookup follows a chain of pointers and answers null at the first missing link, so callers
 * check only the final result. The shown scene is fetched anew at each call, so a search uses the
 * current front buffer.
 */
#include "triggers/SceneLookup.hpp"

#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"

namespace Vesk
{

GameObject* FindInOwnerScene(const Component& part, const Hash_String& name)
{
    GameObject* owner = part.GetOwner();
    return owner && owner->sceneBuffer ? owner->sceneBuffer->FindByName(name) : nullptr;
}

GameLogicSystem* GameLogic()
{
    Engine* engine = EngineInstance();
    // The checked cast also gives null when that place holds another kind of system.
    return engine ? dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)) : nullptr;
}

SceneBuffer* ShownScene()
{
    GameLogicSystem* logic = GameLogic();
    return logic ? &logic->FrontBuffer() : nullptr;
}

GameObject* FindInShownScene(const Hash_String& name)
{
    SceneBuffer* shown = ShownScene();
    return shown ? shown->FindByName(name) : nullptr;
}

} // namespace Vesk
