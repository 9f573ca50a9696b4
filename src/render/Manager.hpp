#pragma once

#include "core/Listener.hpp"

namespace Vesk
{

// Base of the seven graphics managers. A manager is created by the graphics system (construction does
// no GL work), initialised once the context exists, updated every frame before the object updates, drawn
// by the main loop after every system has updated, and shut down and deleted by the graphics system.
// Main thread only (the GL context thread) unless a manager says otherwise.
class Manager
{
public:
    Manager() : listeners(this) {}
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    // Withdraws every bus registration the manager made.
    virtual ~Manager() { listeners.Clear(); }

    // Creates the manager's GL objects and subscribes it to its messages.
    virtual void Init() = 0;
    virtual void Update(float dt) = 0;
    // Frees the manager's GL objects and caches; pointers it handed out are invalid afterwards.
    virtual void Shutdown() = 0;
    // Empties the per-frame lists.
    virtual void Clear() = 0;
    // The manager's part of the frame's draw pass.
    virtual void Draw() = 0;

    ListenerList listeners;
};

} // namespace Vesk
