#include "app/InitEngine.hpp"

#include <GLFW/glfw3.h>

#include "app/MainLoop.hpp"
#include "app/SystemFactory.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/WindowSystem.hpp"
#include "platform/cursor/SystemCursor.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"

namespace Vesk
{
namespace
{
constexpr float SixteenByNine = 1.7777778f;
constexpr float NineBySixteen = 0.5625f;

Engine& EngineRecord()
{
    static Engine* engine = new Engine;
    return *engine;
}
} // namespace

WindowArea LargestSixteenByNine(int modeWidth, int modeHeight)
{
    float height = static_cast<float>(modeHeight);
    if (height * SixteenByNine > static_cast<float>(modeWidth))
        height = static_cast<float>(modeWidth) * NineBySixteen;
    return {static_cast<int>(height * SixteenByNine), static_cast<int>(height), height};
}

bool InitEngine(System* (*factory)(int place))
{
    if (!factory)
        factory = &CreateSystem;
    Engine& engine = EngineRecord();
    engine.listeners.Clear();
    engine.systems.clear();
    EngineInstance() = &engine;
    Running() = true;
    PauseRequested() = false;
    Paused() = false;

    Platform::HideSystemCursor();
    // The engine's own listeners hear their first message at the first bus update.
    engine.listeners.Listen(MessageType::Input, &OnPauseKey);
    engine.listeners.Listen(MessageType::Pause, &OnPauseState);

    for (int place = 0; place < SystemPlace::Count; ++place)
    {
        System* system = factory(place);
        system->engine = &engine;
        engine.systems.push_back(system);
    }

    const WindowArea area = LargestSixteenByNine(PrimaryVideoMode().width, PrimaryVideoMode().height);
    ScreenWidth() = area.width;
    ScreenHeight() = area.height;
    WindowTitle() = "Emberlow";
    if (WindowHandle())
        glfwSetWindowSize(WindowHandle(), area.width, area.height);

    for (std::size_t place = 0; place < engine.systems.size(); ++place)
    {
        engine.systems[place]->Init();
        if (engine.systems[place]->StartupFailed())
        {
            for (std::size_t later = engine.systems.size(); later-- > place + 1;)
                delete engine.systems[later];
            engine.systems.resize(place + 1);
            ShutdownEngine();
            return false;
        }
    }

    if (ManagerCamera* camera = CameraManager())
        camera->SetView(area.viewHeight, SixteenByNine);
    return true;
}

} // namespace Vesk
