#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/Hash_String.hpp"
#include "core/Listener.hpp"
#include "core/SceneList.hpp"

namespace Vesk
{

class MessageData;
class SerialSystem;

// One scene of the scene list: its name, its level and archetype files and the loader that loads it.
class Scene
{
public:
    Scene(const Hash_String& name, const Hash_String& levelFile, const Hash_String& archetypeFile,
          SerialSystem* serial)
        : name(name), levelFile(levelFile), archetypeFile(archetypeFile), serial(serial)
    {
    }

    // Loads the scene (the level only when reloading); a scene without a level file loads nothing.
    void Load(bool reload, bool asynchronous);
    // Drops the pending object registrations and every posted, undelivered message.
    void Unload();

    Hash_String name, levelFile, archetypeFile;
    SerialSystem* serial;
};

// Drives the scene flow: the first scene at start-up, a switch whenever a scene message names another
// scene, "Restart" of the current one and "Quit". A request that arrives while a load is not yet
// collected is kept (the latest wins) and acted on once the load is collected. Main thread only.
class SceneManager
{
public:
    // Reads the scene list of the data folder.
    explicit SceneManager(const std::string& dataFolder);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Registers the scene-message listener; current "None", next "Game_SplashScreen"; one record per scene.
    void Init(SerialSystem* serialSystem);
    // Loads "Game_Loading" at once (nothing when the list lacks it).
    void LoadLoadingScene();
    // The per-frame scene flow (run at the end of the game-logic update).
    void Update(float dt);
    // Takes a scene request: the next scene, unless it is "LOADING_END" or a name the scene list lacks
    // (traced and ignored).
    static void OnSceneMessage(MessageData* message, void* owner);

    const Hash_String& Current() const { return current; }
    const Hash_String& Next() const { return next; }
    Scene* Find(const Hash_String& scene) const;

    SceneList sceneList;
    std::map<std::uint32_t, Scene*> scenes;
    Hash_String current{"None"};
    Hash_String next{"None"};
    SerialSystem* serial = nullptr;
    ListenerList listeners{this};
};

} // namespace Vesk
