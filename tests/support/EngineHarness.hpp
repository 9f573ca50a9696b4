#pragma once

#include <memory>
#include <string>

#include "core/GameLogicSystem.hpp"
#include "support/Recorders.hpp"
#include "support/TraceCatcher.hpp"

namespace Vesk::Test
{

// The whole engine without a window: the eleven systems in their places (stand-ins for the window,
// graphics, physics and editor places), the game logic system reading a fixture data folder, the audio
// system on its silent output with the shipped pack (or the audio pack under audioRoot), frames run the way the main loop runs them with the
// fixed step, keys injected through InputSystem's key handler, audio commands and traces recorded.
// Fixture objects may use the "ProbeComponent" type (tests/support/ProbeComponent.hpp), which counts its
// starts, updates and draws. One harness at a time.
class EngineHarness
{
public:
    // audioRoot: the folder holding Kolt_Assets/Audio_Assets ("" is the working directory), ending with '/'.
    explicit EngineHarness(std::string dataFolder, std::string audioRoot = "");
    // Shuts every system down and deletes it.
    ~EngineHarness();

    // Whether start-up has finished (a start-up failure ends the process instead: use a death test).
    bool started = false;

    // One frame: the pause request taken over, the pause message posted, every system updated in order.
    void Frame();
    // Frames until the condition holds (at most limit frames); answers whether it held.
    template <class Condition> bool FramesUntil(Condition condition, int limit = 600)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    // A key action as GLFW would report it.
    void Key(int key, int action, int mods = 0);

    GameLogicSystem& Logic();
    // The object of the shown buffer with that name, or null.
    GameObject* Shown(const char* name);

    std::unique_ptr<AudioRecorder> audio;
    std::unique_ptr<TraceCatcher> traces;
};

} // namespace Vesk::Test
