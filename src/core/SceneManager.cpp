/*
 * Runs the switch from one scene to the next. Init builds a Scene for each entry of the scene
 * list, OnSceneMessage only notes the wanted name in `next`, and Update compares it with `current`
 * once per call and starts the load. Keeping request and action apart means that a scene is never
 * replaced while messages are being delivered. Init has to come before Update, which does nothing
 * while there are no scenes.
 */
#include "core/ProgramFlags.hpp"
#include "core/SceneManager.hpp"

#include "core/EventSystem.hpp"
#include "core/MessageData.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"

namespace Vesk
{
namespace
{

// The names the scene flow gives meanings of its own.
struct ReservedNames
{
    Hash_String none{"None"};
    Hash_String loading{"Game_Loading"};
    Hash_String splash{"Game_SplashScreen"};
    Hash_String quit{"Quit"};
    Hash_String restart{"Restart"};
    Hash_String loadingEnd{"LOADING_END"};
};

const ReservedNames& Reserved()
{
    static const ReservedNames names;
    return names;
}

} // namespace

void Scene::Load(bool reload, bool asynchronous)
{
    if (!serial || levelFile.empty())
        return;
    // The second argument is the reverse of reload: entering a scene passes true, a restart false,
    // which leaves the archetypes as they are.
    serial->LoadLevel({levelFile, archetypeFile}, !reload, asynchronous);
}

void Scene::Unload()
{
    EventSystem::DiscardPendingObjectListeners();
    EventSystem::DiscardPosted();
}

SceneManager::SceneManager(const std::string& dataFolder) { sceneList.Read(dataFolder + "Scenes.json"); }

SceneManager::~SceneManager()
{
    // Stops scene requests before the records go, since OnSceneMessage looks them up through Find.
    listeners.Clear();
    for (auto& [hash, scene] : scenes)
        delete scene;
}

void SceneManager::Init(SerialSystem* serialSystem)
{
    listeners.Listen(MessageType::Scene, &SceneManager::OnSceneMessage);
    serial = serialSystem;
    current = Reserved().none;
    next = Reserved().splash;
    for (const auto& [name, files] : sceneList.table)
    {
        // Checked before the new, because emplace would refuse a second Scene under the same hash
        // and nobody would own it.
        if (!scenes.count(name.Hash()))
            scenes.emplace(name.Hash(), new Scene(name, files.first, files.second, serial));
    }
}

Scene* SceneManager::Find(const Hash_String& scene) const
{
    auto it = scenes.find(scene.Hash());
    return it == scenes.end() ? nullptr : it->second;
}

void SceneManager::LoadLoadingScene()
{
    if (Scene* loading = Find(Reserved().loading))
        loading->Load(false, false);
}

void SceneManager::Update(float)
{
    if (scenes.empty())
        return;
    // Start-up: there is nothing to unload. A "Quit" that came in before this becomes current, and
    // a later Update then carries it out.
    if (current == Reserved().none)
    {
        if (next == Reserved().restart)
            next = Reserved().splash; // nothing to restart yet
        current = next;
        if (Scene* first = Find(current))
            first->Load(false, true);
        return;
    }
    // Runs before the pending test, so a load collected now no longer holds back a request in this
    // same call.
    if (serial)
        serial->CheckThreads();
    if (serial && serial->LoadPending())
        return; // requests wait until the load is collected
    Scene* shown = Find(current);
    if (next == Reserved().quit)
    {
        if (shown)
            shown->Unload();
        Running() = false;
        return;
    }
    // Asking for the scene already shown does nothing; loading it again takes "Restart".
    if (next == current)
        return;
    // Done here as well as in Unload, so the queues are emptied even when current has no Scene
    // record.
    EventSystem::DiscardPendingObjectListeners();
    EventSystem::DiscardPosted();
    if (shown)
        shown->Unload();
    if (next == Reserved().restart)
    {
        // Without this, next would stay "Restart" and the scene would be reloaded again and again.
        next = current;
        if (shown)
            shown->Load(true, true);
    }
    else
    {
        current = next;
        if (Scene* entered = Find(current))
            entered->Load(false, true);
    }
    SendAudio(AudioCommand::StopAll, "", -1.0f);
}

void SceneManager::OnSceneMessage(MessageData* message, void* owner)
{
    auto* manager = static_cast<SceneManager*>(owner);
    if (!message || !manager)
    {
        Trace("SceneManager: Switch Data Invalid!", 1);
        return;
    }
    if (message->type != MessageType::Scene)
        return;
    const auto* request = static_cast<SceneMessageData*>(message);
    const Hash_String scene(request->name);
    // Left before the lookup, which would otherwise trace it as an unknown scene.
    if (scene == Reserved().loadingEnd)
        return;
    if (scene != Reserved().quit && scene != Reserved().restart && !manager->Find(scene))
    {
        Trace("SceneManager: \"" + request->name + "\" is not in the scene list; the request is ignored.", 1);
        return;
    }
    manager->next = scene;
}

} // namespace Vesk
