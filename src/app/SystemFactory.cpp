/*
 * Creates the system that belongs to a place; InitEngine falls back on this factory when it is
 * given none. Systems are only constructed here: InitEngine then sets their engine pointer, keeps
 * them in place order and calls Init once all exist.
 */
#include "app/SystemFactory.hpp"

#include "audio/AudioSystem.hpp"
#include "core/CurrentScene.hpp"
#include "core/EventSystem.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/InputSystem.hpp"
#include "core/InterpolationSystem.hpp"
#include "core/PlaceholderSystem.hpp"
#include "core/SystemUI.hpp"
#include "core/TraceSystem.hpp"
#include "core/WindowSystem.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/PhysicsSystem.hpp"
#include "platform/gamepad/Gamepad.hpp"
#include "render/GraphicsSystem.hpp"

namespace Vesk
{

// The scene name source keeps a plain pointer to this system, so it must not be called after the
// system is deleted.
System* CreateGameLogicSystem(const std::string& dataFolder)
{
    auto* logic = new GameLogicSystem(dataFolder);
    SetCurrentSceneNameSource([logic] { return logic->Scenes().Current().str(); });
    return logic;
}

System* CreateSystem(int place)
{
    switch (place)
    {
    case SystemPlace::Trace:
        return new TraceSystem;
    case SystemPlace::Event:
        return new EventSystem;
    case SystemPlace::Window:
        return new WindowSystem;
    case SystemPlace::Graphics:
        return new GraphicsSystem;
    case SystemPlace::Physics:
        return new PhysicsSystem;
    case SystemPlace::Input:
        return new InputSystem;
    case SystemPlace::GameLogic:
        return CreateGameLogicSystem(SerialSystem::DataFolder);
    case SystemPlace::Interpolation:
        return new Interpolate::InterpolationSystem;
    case SystemPlace::Audio:
        return new AudioSystem;
    case SystemPlace::Editor:
        return new SystemEditor;
    case SystemPlace::UI:
        return new SystemUI;
    // InitEngine uses the result without a null check, so a new place below Count needs its own
    // case.
    default:
        return nullptr;
    }
}

} // namespace Vesk
