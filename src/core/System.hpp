#pragma once

#include <vector>

#include "core/Listener.hpp"

namespace Vesk
{

struct Engine;

// Base of the eleven engine systems. Each is created by InitEngine in its fixed place, initialised once
// after all eleven exist (Init may rely on every system existing, and on the Init of lower places having
// run), updated once per frame with the frame period, shut down once at exit and then deleted. An Init
// that meets what the game cannot run without ends start-up through AbortStartup.
class System
{
public:
    System() : listeners(this) {}
    virtual void Init() = 0;
    virtual void Update(float dt) = 0;
    virtual void Shutdown() = 0;
    // A hook no part of the engine calls.
    virtual void OnLevelChange() {}
    // Withdraws every registration the system made.
    virtual ~System() { listeners.Clear(); }

    ListenerList listeners;
    Engine* engine = nullptr;
};

// The systems' fixed places in Engine::systems (other parts reach a system by its place).
namespace SystemPlace
{
enum : int
{
    Trace = 0,
    Event = 1,
    Window = 2,
    Graphics = 3,
    Physics = 4,
    Input = 5,
    GameLogic = 6,
    Interpolation = 7,
    Audio = 8,
    Editor = 9,
    UI = 10,
    Count = 11
};
} // namespace SystemPlace

// The one engine record: the systems in creation (and update) order and the engine's own listener list,
// which has no owner.
struct Engine
{
    std::vector<System*> systems;
    ListenerList listeners;

    // The system at a place, or null when the engine has fewer systems.
    System* At(int place) const
    {
        return place >= 0 && place < static_cast<int>(systems.size()) ? systems[place] : nullptr;
    }
};

// The process-wide engine pointer, set at the start of InitEngine; null before (and in tests that run
// systems on their own).
Engine*& EngineInstance();

// The frame period: the single-precision value of 1/30, held as a double.
inline constexpr double FramePeriod = static_cast<double>(1.0f / 30.0f);

} // namespace Vesk
