/*
 * Starts and steps the engine inside a test process. InitEngine gets its systems from
 * CreateHarnessSystem, whose settings reach it through two function-local strings that the
 * constructor fills before start-up. Frames then advance by hand, keys enter through the input
 * handler, and the audio and trace recorders listen until the destructor drops them ahead of the
 * systems.
 */
#include "support/EngineHarness.hpp"

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "app/SystemFactory.hpp"
#include "audio/AudioSystem.hpp"
#include "core/CurrentScene.hpp"
#include "core/EventSystem.hpp"
#include "core/InputSystem.hpp"
#include "core/PlaceholderSystem.hpp"
#include "core/PrototypeRegistry.hpp"
#include "support/ProbeComponent.hpp"
#include "support/ProcessState.hpp"

namespace Vesk::Test
{
namespace
{

const RegisterPrototype<Component, ProbeComponent> probePrototype;

// A plain function pointer carries no state, so the folder is kept here for CreateHarnessSystem to
// read; a later harness overwrites it.
std::string& HarnessDataFolder()
{
    static std::string folder;
    return folder;
}

std::string& HarnessAudioRoot()
{
    static std::string root;
    return root;
}

// The game's systems, with stand-ins where a test has no window or device (and the game logic system
// reading the fixture folder).
System* CreateHarnessSystem(int place)
{
    switch (place)
    {
    case SystemPlace::Window:
        return new PlaceholderSystem("WindowSystem");
    case SystemPlace::Graphics:
        return new PlaceholderSystem("GraphicsSystem");
    case SystemPlace::Physics:
        return new PlaceholderSystem("PhysicsSystem");
    case SystemPlace::GameLogic:
        return CreateGameLogicSystem(HarnessDataFolder());
    case SystemPlace::Audio:
        return new AudioSystem(AudioSystem::Settings{HarnessAudioRoot(), true});
    case SystemPlace::Editor:
        return new PlaceholderSystem("SystemEditor");
    default:
        return CreateSystem(place);
    }
}

} // namespace

EngineHarness::EngineHarness(std::string dataFolder, std::string audioRoot)
{
    ResetProcessState();
    HarnessDataFolder() = std::move(dataFolder);
    HarnessAudioRoot() = std::move(audioRoot);
    audio = std::make_unique<AudioRecorder>();
    started = InitEngine(&CreateHarnessSystem);
    if (started)
    {
        // The recorders' registrations become active with the first bus update; run it now so that the
        // first frame's commands are heard.
        EventSystem::Instance()->Update(0.0f);
        traces = std::make_unique<TraceCatcher>(*EventSystem::Instance());
    }
}

EngineHarness::~EngineHarness()
{
    traces.reset();
    audio.reset();
    ShutdownEngine();
}

void EngineHarness::Frame() { StepSystems(static_cast<float>(FramePeriod)); }

// No window is passed and the scancode is 0, so only key, action and mods tell one event from
// another.
void EngineHarness::Key(int key, int action, int mods) { InputSystem::OnKey(nullptr, key, 0, action, mods); }

GameLogicSystem& EngineHarness::Logic()
{
    // The unchecked cast relies on CreateHarnessSystem having put a game logic system at this
    // place, so call this only after a successful start.
    return *static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic));
}

GameObject* EngineHarness::Shown(const char* name) { return Logic().FrontBuffer().FindByName(name); }

} // namespace Vesk::Test
