#include "app/InitEngine.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include <malloc.h>

#include <GLFW/glfw3.h>

#include "app/SystemFactory.hpp"
#include "core/MessageData.hpp"
#include "core/PauseKey.hpp"
#include "core/ProgramFlags.hpp"
#include "core/StartupFailure.hpp"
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

// How many systems, from place 0, have finished their Init in the start-up under way.
std::size_t& StartedSystems()
{
    static std::size_t started = 0;
    return started;
}

// Run by AbortStartup: the started systems shut down, the last first; the rest, never started or still
// inside their Init, are left to the end of the process.
void ShutDownStartedSystems()
{
    Engine& engine = EngineRecord();
    const std::size_t started = std::min(StartedSystems(), engine.systems.size());
    for (std::size_t place = started; place-- > 0;)
    {
        engine.systems[place]->Shutdown();
        delete engine.systems[place];
    }
    engine.systems.erase(engine.systems.begin(), engine.systems.begin() + static_cast<std::ptrdiff_t>(started));
}
// glibc hands blocks from 128 KiB up out of mmap, but after such a block is freed it raises that line
// to the freed block's size (up to 32 MiB), so from then on the decode buffers of images and sounds and
// the text of scene files come out of the heap. Freed there, they leave holes that the long-lived objects
// allocated meanwhile pin, and the heap only grows: a second round through the scenes found the first
// round's holes too small and took another 7 MB that it never gave back. A fixed line keeps every large
// block in a mapping of its own, returned whole when freed, so the heap holds only small objects and
// reaches its size in the first round (a level's peak comes out 2 MB lower too). At 256 KiB, a 256 by 256
// texture's pixels and up are mapped, while a frame's own allocations stay in the heap.
constexpr int LargeBlockBytes = 256 * 1024;
// Fixing the line also stops glibc from raising the free space it keeps at the top of a heap before giving
// it back (from 128 KiB, twice the line). A frame's small allocations come and go by several MB, and at
// 128 KiB the heap was given back and faulted in again at every frame (over a thousand page faults a
// frame); 16 MiB keeps a frame's worth.
constexpr int KeptTopBytes = 16 * 1024 * 1024;

void SettleAllocator()
{
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
}
} // namespace

void CheckWorkingFolder()
{
    std::error_code error;
    if (std::filesystem::is_directory("Kolt_Assets", error) && std::filesystem::is_directory("shaders", error))
        return;
    const std::filesystem::path here = std::filesystem::current_path(error);
    AbortStartup({"Emberlow reads Kolt_Assets/ and shaders/ from the working directory, and " + here.string() +
                  " lacks them: start it from the repository root (scripts/run does)."});
}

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
    SettleAllocator();
    Engine& engine = EngineRecord();
    engine.listeners.Clear();
    engine.systems.clear();
    EngineInstance() = &engine;
    Running() = true;
    PauseRequested() = false;
    Paused() = false;

    StartedSystems() = 0;
    SetStartupShutdown(&ShutDownStartedSystems);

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
        StartedSystems() = place + 1;
    }
    SetStartupShutdown(nullptr);

    if (ManagerCamera* camera = CameraManager())
        camera->SetView(area.viewHeight, SixteenByNine);
    return true;
}

} // namespace Vesk
