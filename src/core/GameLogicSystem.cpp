/*
 * Runs the objects and the scene flow of each frame, and ties both to the serial system and the
 * two buffers. The constructor publishes the serial system, and Init prepares the buffers and
 * loads the first scene. Update then sweeps the front buffer before the scene manager advances.
 */
#include "core/GameLogicSystem.hpp"

#include "core/CurrentScene.hpp"
#include "core/GameObject.hpp"
#include "core/StartupFailure.hpp"

namespace Vesk
{

// Members are built in declaration order, so dataFolder_ takes the moved string after the other
// two have read it.
GameLogicSystem::GameLogicSystem(std::string dataFolder)
    : sceneManager_(dataFolder), serial_(buffers_, dataFolder), dataFolder_(std::move(dataFolder))
{
    SerialSystem::Instance() = &serial_;
}

GameLogicSystem::~GameLogicSystem()
{
    // The loading task fills a buffer owned by this object, so it must end before the members are
    // destroyed.
    serial_.WaitForTasks();
    listeners.Clear();
    // Both sources read this system: nobody may call them once it is gone.
    SetShownSceneSource({});
    SetCurrentSceneNameSource({});
}

void GameLogicSystem::Init()
{
    buffers_.Front().Activate();
    buffers_.Back().Activate();
    // The camera's default target ("Olvi") is looked up in the scene being shown.
    SetShownSceneSource([this]() -> const SceneBuffer* { return &buffers_.Front(); });
    sceneManager_.Init(&serial_);
    const std::string listPath = dataFolder_ + "Scenes.json";
    const SceneList& list = sceneManager_.sceneList;
    if (!list.failure.empty())
        AbortStartup({"The scene list cannot be read: " + list.failure}, listPath);
    if (!list.Contains("Game_SplashScreen"))
        AbortStartup({"The scene list names no \"Game_SplashScreen\" scene: the game has no first scene to show."},
                     listPath);
    sceneManager_.LoadLoadingScene();
}

void GameLogicSystem::Update(float dt)
{
    if (!firstUpdateDone_)
    {
        firstUpdateDone_ = true;
        buffers_.Back().Activate();
    }
    SceneBuffer& front = buffers_.Front();
    std::vector<GameObject*>& objects = front.objects;
    for (std::size_t slot = 0; slot < objects.size(); ++slot)
    {
        if (objects[slot]->dead)
        {
            objects[slot]->Destroy();
            // The last object fills the gap, which changes the order: A, B, C, D without B becomes
            // A, D, C.
            objects[slot] = objects.back();
            objects.pop_back();
            // The removed object was the last one, so nothing stands at this slot.
            if (slot == objects.size())
                break;
        }
        GameObject* object = objects[slot];
        const bool pauseTagged = object->Tag() == front.pauseTag;
        // While paused, everything is drawn but only the two pause tags update; otherwise objects
        // with the pause tag are skipped entirely.
        if (front.paused)
        {
            if (pauseTagged || object->Tag() == front.pauseOverrideTag)
                object->Update(dt);
            object->Draw();
        }
        else if (!pauseTagged)
        {
            object->Update(dt);
            object->Draw();
        }
    }
    sceneManager_.Update(dt);
}

void GameLogicSystem::Shutdown()
{
    serial_.WaitForTasks();
    buffers_.Front().Clear();
}

} // namespace Vesk
