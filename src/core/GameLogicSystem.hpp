#pragma once

#include <string>

#include "core/ManagerController.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SceneManager.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"

namespace Vesk
{

// The game's objects and scenes (engine place 6): two scene buffers, the scene manager and the serial
// system. Every frame it removes dead objects, updates and draws the shown buffer's objects through the
// pause filter, then runs the scene flow. Main thread only (the loading task fills the back buffer).
class GameLogicSystem : public System
{
public:
    // Reads the scene list of the data folder and takes the gamepad snapshot.
    explicit GameLogicSystem(std::string dataFolder = SerialSystem::DataFolder);
    // Waits for the loading task and removes the shown-scene and scene-name sources.
    ~GameLogicSystem() override;

    // Activates both (empty) buffers, initialises the scene flow and loads the loading scene at once. A
    // scene list that could not be read, or names no "Game_SplashScreen", ends start-up (AbortStartup,
    // the list's path and why on the error stream).
    void Init() override;
    void Update(float dt) override;
    // Clears the shown buffer.
    void Shutdown() override;

    SceneBuffer& FrontBuffer() { return buffers_.Front(); }
    SceneBuffer& BackBuffer() { return buffers_.Back(); }
    SceneManager& Scenes() { return sceneManager_; }
    SerialSystem& Serial() { return serial_; }

    ManagerController controller;

private:
    SceneBuffers buffers_;
    SceneManager sceneManager_;
    SerialSystem serial_;
    std::string dataFolder_;
    bool firstUpdateDone_ = false;
};

} // namespace Vesk
