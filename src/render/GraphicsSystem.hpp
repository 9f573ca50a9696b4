#pragma once

#include <vector>

#include "core/System.hpp"

namespace Vesk
{

class Manager;
class ManagerCamera;
class ManagerDebug;
class ManagerLighting;
class ManagerSpriteLayers;
class MessageData;

// The graphics managers' fixed places in GraphicsManagers (other parts reach a manager by its place).
namespace ManagerPlace
{
enum : int
{
    Lighting = 0,
    Shader = 1,
    Texture = 2,
    Mesh = 3,
    Camera = 4,
    SpriteLayers = 5,
    Debug = 6,
    Count = 7
};
} // namespace ManagerPlace

// The process-wide list of the graphics managers in place order. Filled by GraphicsSystem::Init, emptied
// (and the managers deleted) by GraphicsSystem::Shutdown. Main thread only.
std::vector<Manager*>& GraphicsManagers();

// Appends the seven managers, constructed in place order (lighting, shader, texture, mesh, camera, sprite
// layers, debug), to GraphicsManagers. Construction does no GL work, so tests without a context may build
// the list this way and initialise only the managers they need.
void CreateGraphicsManagers();

// The manager at a place, or null while the list is shorter. The typed forms rely on the list being
// built in place order (CreateGraphicsManagers).
Manager* GraphicsManager(int place);
ManagerLighting* LightingManager();
ManagerCamera* CameraManager();
ManagerSpriteLayers* SpriteLayersManager();
ManagerDebug* DebugManager();

// Place 3 of the engine's systems. Owns the graphics managers, puts the GL context into its drawing state
// at start-up, and turns sprite messages into work: an attached sprite gets its draw-order entry enabled
// and its source built; a sprite's per-frame registration is filed with the sprite-layer manager. It does
// not draw: the main loop calls Manager::Draw on every manager after all systems have updated.
class GraphicsSystem final : public System
{
public:
    // Becomes the process-wide graphics system (GraphicsSystemInstance).
    GraphicsSystem();
    // Clears the process-wide pointer when it is this system; withdraws the registrations.
    ~GraphicsSystem() override;

    // Sets the GL drawing state, registers OnSpriteMessage for message types 5, 4 and 18, creates the
    // seven managers and initialises them in place order. Needs the current GL context.
    void Init() override;
    // Manager::Update on every manager in place order.
    void Update(float dt) override;
    // Shuts down and deletes every manager in place order and empties the list; a second call does nothing.
    void Shutdown() override;
    // Shuts down the sprite-layer manager, then the camera manager.
    void OnLevelChange() override;

    // The handler of message types 4, 5 and 18: 0 when the message was handled or ignored, -1 after
    // posting a level-1 trace (a "Sprite" or "Emitter" component that is no Sprite; an attached sprite
    // without a Transform).
    static int OnSpriteMessage(MessageData* message);
};

// The graphics system while it exists, else null.
GraphicsSystem*& GraphicsSystemInstance();

} // namespace Vesk
