#pragma once

#include <vector>

#include "core/CameraSettings.hpp"
#include "core/Hash_String.hpp"
#include "core/LightLevels.hpp"
#include "core/Listener.hpp"

namespace Vesk
{

class GameObject;
class MessageData;
class TileMapRecord;

// One loaded scene: its objects, tile maps and archetypes (all owned), the pause state last heard from
// the bus, and the scene's camera and light sections (built with the buffer and never reset).
//
// Threads: while a load runs, the loading task fills the back buffer and nothing on the main thread
// touches it until the task has been collected; everything else is main-thread only.
class SceneBuffer
{
public:
    SceneBuffer();
    SceneBuffer(const SceneBuffer&) = delete;
    SceneBuffer& operator=(const SceneBuffer&) = delete;
    // Destroys everything the buffer holds, archetypes included.
    ~SceneBuffer();

    // Registers the pause listener (once per buffer), then attaches and starts every object.
    void Activate();
    // Destroys every object and tile map (archetypes stay) and restarts object ids at 0.
    void Clear();
    // Destroys every archetype.
    void ClearArchetypes();
    // Appends the object (attached first when attach is set) and owns it from then on. An object with an
    // empty name is refused (false) and stays the caller's; a null object is ignored.
    bool AddObject(GameObject* object, bool attach);

    // The first object named so, or null.
    GameObject* FindByName(const Hash_String& name) const;
    // Every object with the tag, in list order.
    std::vector<GameObject*> FindAllByTag(const Hash_String& tag) const;
    // Every object named so; none posts "Could not find any objects with <name> name." (level 2).
    std::vector<GameObject*> FindAllByName(const Hash_String& name) const;
    // The editor's tile placement: snaps the object onto the grid of the map of its archetype (marking an
    // object already on that cell dead), or moves it to (x, y) when no map has its archetype.
    void SnapToTileMap(GameObject* object, float x, float y);

    // The pause listener: pauses the whispers every paused frame, resumes them once on resume.
    static void OnPause(MessageData* message, void* owner);

    std::vector<TileMapRecord*> tileMaps;
    std::vector<GameObject*> objects;
    std::vector<GameObject*> archetypes;
    bool paused = false;
    Hash_String pauseTag{"Pause"};
    Hash_String pauseOverrideTag{"PauseOverride"};
    CameraSettings cameraSettings;
    LightLevels lightLevels;
    ListenerList listeners{this};

private:
    bool pauseRegistered_ = false;
};

// The two scene buffers of the game: the front one is shown, the back one is loaded into (or holds the
// loading scene).
struct SceneBuffers
{
    SceneBuffer& Front() { return buffers[front]; }
    SceneBuffer& Back() { return buffers[1 - front]; }
    void Swap() { front = 1 - front; }

    SceneBuffer buffers[2];
    int front = 0;
};

} // namespace Vesk
