/*
 * Paces the program at one fixed step per frame and takes the engine down at the end. RunMainLoop
 * measures time with the clock and calls RunFrame, which updates the systems, draws the result and
 * swaps the buffers. The functions meet through EngineInstance and the run's flags, so InitEngine
 * has to come first. ShutdownEngine is not called from the loop.
 */
#include "app/MainLoop.hpp"

#include "core/ProgramFlags.hpp"
#include "core/SerialSystem.hpp"

#include <cstdint>
#include <iostream>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "core/MessageData.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"
#include "platform/clock/Clock.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Manager.hpp"

namespace Vesk
{

void RunMainLoop(Platform::Clock& clock)
{
    double accumulated = 0.0;
    bool started = false;
    std::uint64_t previous = 0;

    while (!WindowShouldClose())
    {
        const std::uint64_t counter = clock.Counter();
        const std::uint64_t frequency = clock.Frequency();
        if (counter == 0)
        {
            std::cerr << "Windows returned a bad counter" << std::endl;
            break;
        }
        // Without this first pass, the counter's whole value would count as elapsed time.
        if (!started)
        {
            started = true;
            previous = counter;
            continue;
        }
        accumulated += static_cast<double>(counter - previous) / static_cast<double>(frequency);
        // The counter read before the frame: the frame's own time counts towards the next period.
        previous = counter;
        if (accumulated < FramePeriod)
        {
            clock.Wait(FramePeriod - accumulated);
            continue;
        }

        RunFrame(static_cast<float>(FramePeriod));
        // Zeroed, not lowered by a period: after 2.5 periods one frame runs and 1.5 are dropped.
        accumulated = 0.0;
        // Checked before the focus wait, so quitting does not hang on an unfocused window.
        if (!Running())
            break;
        WindowSystem::WaitForFocus();
    }
}

void RunFrame(float step)
{
    StepSystems(step);
    DrawFrame();
    PresentFrame();
}

void StepSystems(float step)
{
    // Taken over once per frame; a request made during the updates below counts from the next
    // frame.
    Paused() = PauseRequested();
    (new PauseMessageData(Paused()))->Post();
    if (Engine* engine = EngineInstance())
    {
        for (System* system : engine->systems)
        {
            if (system)
                system->Update(step);
        }
    }
}

void DrawFrame()
{
    Engine* engine = EngineInstance();
    if (!engine || !engine->At(SystemPlace::Graphics) || !engine->At(SystemPlace::Editor))
    {
        PostTrace("GRAPHICS or EDITOR WAS NULL\n", 1);
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    for (Manager* manager : GraphicsManagers())
        manager->Draw();
    // Rendered after the managers, so the interface lies on top of the game.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void PresentFrame()
{
    if (WindowHandle())
        glfwSwapBuffers(WindowHandle());
}

void ShutdownEngine()
{
    Engine* engine = EngineInstance();
    if (!engine)
        return;
    // A running load or save finishes before any system goes away.
    if (SerialSystem* serial = SerialSystem::Instance())
        serial->WaitForTasks();
    for (auto it = engine->systems.rbegin(); it != engine->systems.rend(); ++it)
    {
        if (System* system = *it)
        {
            // The entry is set to null after the delete, so systems still shutting down find no
            // dangling pointer in the list.
            system->Shutdown();
            delete system;
            *it = nullptr;
        }
    }
    engine->systems.clear();
}

} // namespace Vesk
