/*
 * Drives the engine against a real window and GL context, and checks the window, the viewport, key
 * and focus handling, loop timing and the ways start-up can end the process. The fixture tests
 * work on an engine that is already running: they inject keys with Key, then call Frame so that
 * polling and the message bus act on them. Where timing matters, a ManualClock goes to RunMainLoop
 * and a StepRecorder takes a slot in engine->systems to watch or steer single frames. The tests
 * without the fixture start the engine themselves, because they change the working folder or the
 * environment first.
 */
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

#include "audio/AudioSystem.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/ProgramFlags.hpp"
#include "render/GraphicsSystem.hpp"
#include <vector>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "core/CurrentScene.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "core/PlaceholderSystem.hpp"
#include "core/WindowSystem.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/PhysicsSystem.hpp"
#include "platform/clock/Clock.hpp"
#include "support/GlHarness.hpp"

namespace
{
using namespace Vesk;

// The order is x, y, width, height, as GL returns it, so the result compares directly with
// WholeFramebuffer.
std::array<int, 4> Viewport()
{
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

// Uses the framebuffer size, which is in pixels like the GL viewport; glfwGetWindowSize counts in
// screen coordinates, which can differ from pixels.
std::array<int, 4> WholeFramebuffer()
{
    int width = 0, height = 0;
    glfwGetFramebufferSize(WindowHandle(), &width, &height);
    return {0, 0, width, height};
}

// Listens to one message type on the engine's bus and keeps what a reader takes from each message.
template <typename T> struct Heard
{
    // Grows in order of delivery, so comparing the whole vector checks the number and order of the
    // messages too.
    std::vector<T> values;
};

class EngineGlTest : public Vesk::Test::EngineFixture
{
};

TEST_F(EngineGlTest, OpensOneFullScreenWindowOnACoreContextOfAtLeastFourTwo)
{
    ASSERT_NE(WindowHandle(), nullptr);
    GLint major = 0, minor = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // Packs the version into one number: 4.2 gives 42 and passes, 3.3 gives 33 and fails.
    EXPECT_GE(major * 10 + minor, 42);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    EXPECT_EQ(glfwGetWindowMonitor(WindowHandle()), PrimaryMonitor());
    // The expected size follows from the monitor's own mode, so the test holds on any display: a
    // 1920x1200 mode, for instance, gives a 1920x1080 area.
    const WindowArea area = LargestSixteenByNine(PrimaryVideoMode().width, PrimaryVideoMode().height);
    EXPECT_EQ(ScreenWidth(), area.width);
    EXPECT_EQ(ScreenHeight(), area.height);
    EXPECT_EQ(WindowTitle(), "Emberlow");
    EXPECT_EQ(Viewport(), WholeFramebuffer());
    EXPECT_FLOAT_EQ(ViewCullMargin(), std::sqrt(2.0f));
}

TEST_F(EngineGlTest, FillsEveryPlaceAndStandsInForTheSystemsNotBuiltYet)
{
    Engine* engine = EngineInstance();
    ASSERT_EQ(engine->systems.size(), 11u);
    for (System* system : engine->systems)
        EXPECT_EQ(dynamic_cast<PlaceholderSystem*>(system), nullptr); // every place holds its real system
    // Casting a null pointer gives null as well, so these four checks prove that the places are
    // filled, not just that their types are right.
    EXPECT_NE(dynamic_cast<GraphicsSystem*>(engine->At(SystemPlace::Graphics)), nullptr);
    EXPECT_NE(dynamic_cast<AudioSystem*>(engine->At(SystemPlace::Audio)), nullptr);
    EXPECT_NE(dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)), nullptr);
    EXPECT_NE(dynamic_cast<PhysicsSystem*>(engine->At(SystemPlace::Physics)), nullptr);
    for (System* system : engine->systems)
        EXPECT_EQ(system->engine, engine);
    EXPECT_EQ(CurrentSceneName(), "None"); // before the first frame enters the splash screen
}

TEST_F(EngineGlTest, F11SwitchesBetweenFullScreenAndWindowedWithTheViewportOnTheFramebuffer)
{
    Heard<float> heights;
    // The callback captures nothing and reaches heights through this owner pointer, so the cast
    // inside it must name exactly Heard<float>.
    ListenerList listener(&heights);
    listener.Listen(MessageType::CamOptions, [](MessageData* m, void* owner) {
        auto* options = static_cast<CamOptionsMessageData*>(m);
        // Scene loads send their camera sections too; the switch sends the height alone.
        if (options->usePosition || options->useZoom || options->useBorder || options->useSpeed)
            return;
        EXPECT_TRUE(options->useHeight);
        static_cast<Heard<float>*>(owner)->values.push_back(options->viewHeight);
    });
    Frame(); // the registration becomes active

    // A single press event stands for a key that stays held until the release further down.
    Key(GLFW_KEY_F11, GLFW_PRESS);
    Frame();
    EXPECT_EQ(glfwGetWindowMonitor(WindowHandle()), nullptr);
    EXPECT_EQ(Viewport(), WholeFramebuffer());
    ASSERT_EQ(heights.values.size(), 1u);
    EXPECT_EQ(heights.values[0], static_cast<float>(WholeFramebuffer()[3]));

    Frame(); // held: no second switch
    Frame();
    EXPECT_EQ(glfwGetWindowMonitor(WindowHandle()), nullptr);
    EXPECT_EQ(heights.values.size(), 1u);

    // The switch answers to a fresh press, so the key is let go for one frame first. The second
    // press returns to full screen and adds the second height.
    Key(GLFW_KEY_F11, GLFW_RELEASE);
    Frame();
    Key(GLFW_KEY_F11, GLFW_PRESS);
    Frame();
    EXPECT_EQ(glfwGetWindowMonitor(WindowHandle()), PrimaryMonitor());
    const GLFWvidmode* mode = glfwGetVideoMode(PrimaryMonitor());
    int width = 0, height = 0;
    glfwGetWindowSize(WindowHandle(), &width, &height);
    EXPECT_EQ(width, mode->width);
    EXPECT_EQ(height, mode->height);
    EXPECT_EQ(ScreenWidth(), width);
    EXPECT_EQ(ScreenHeight(), height);
    EXPECT_EQ(Viewport(), WholeFramebuffer());
    EXPECT_EQ(heights.values.size(), 2u);
    // Ends the registration while heights still exists, since the callback writes into it.
    listener.Clear();
}

TEST_F(EngineGlTest, TheCursorStaysHiddenWhileFramesRun)
{
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        EXPECT_EQ(glfwGetInputMode(WindowHandle(), GLFW_CURSOR), GLFW_CURSOR_HIDDEN) << "frame " << i;
    }
    // With this flag set, the Dear ImGui back-end leaves the GLFW cursor mode alone; without it,
    // its per-frame cursor update could show the cursor again.
    EXPECT_TRUE(ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange);
}

TEST_F(EngineGlTest, AKeyReachesTheEngineExactlyOnceThroughTheDearImGuiBackEnd)
{
    Heard<int> keys;
    ListenerList listener(&keys);
    listener.Listen(MessageType::Input, [](MessageData* m, void* owner) {
        static_cast<Heard<int>*>(owner)->values.push_back(static_cast<InputMessageData*>(m)->key);
    });
    Frame();

    Key(GLFW_KEY_D, GLFW_PRESS);
    // Read before any frame runs, so the injected key itself must have reached the back-end's
    // callback. The array is indexed by GLFW key code here.
    EXPECT_TRUE(ImGui::GetIO().KeysDown[GLFW_KEY_D]); // the back-end saw it as well
    Frame(); // polls: the press is this frame's
    EXPECT_TRUE(InputSystem::IsKeyDown(GLFW_KEY_D));
    EXPECT_EQ(keys.values, std::vector<int>{GLFW_KEY_D}); // delivered by this frame's bus, once
    listener.Clear();
}

TEST_F(EngineGlTest, AKeyPressedAndReleasedWithinOnePollIsNeverDown)
{
    Heard<int> actions;
    ListenerList listener(&actions);
    listener.Listen(MessageType::Input, [](MessageData* m, void* owner) {
        static_cast<Heard<int>*>(owner)->values.push_back(static_cast<InputMessageData*>(m)->action);
    });
    Frame();

    // Both events arrive before the next frame, so the state read after it is that of the release.
    // The bus still has to deliver both messages, in order.
    Key(GLFW_KEY_SPACE, GLFW_PRESS);
    Key(GLFW_KEY_SPACE, GLFW_RELEASE);
    Frame();
    EXPECT_FALSE(InputSystem::IsKeyDown(GLFW_KEY_SPACE));
    EXPECT_FALSE(InputSystem::IsKeyTriggered(GLFW_KEY_SPACE));
    // A second frame shows that the press does not turn up late and that neither message is
    // delivered again.
    Frame();
    EXPECT_FALSE(InputSystem::IsKeyDown(GLFW_KEY_SPACE));
    EXPECT_EQ(actions.values, (std::vector<int>{GLFW_PRESS, GLFW_RELEASE}));
    listener.Clear();
}

TEST_F(EngineGlTest, ShiftEscapeClosesAndNoOtherEscapeDoes)
{
    // Shift must be the only modifier, and the action must be a press: Shift with Control, no
    // modifier, Shift with Alt, and a repeat with Shift alone must all leave the window open.
    Key(GLFW_KEY_ESCAPE, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    Key(GLFW_KEY_ESCAPE, GLFW_RELEASE, GLFW_MOD_SHIFT | GLFW_MOD_CONTROL);
    Key(GLFW_KEY_ESCAPE, GLFW_PRESS, 0);
    Key(GLFW_KEY_ESCAPE, GLFW_RELEASE, 0);
    Key(GLFW_KEY_ESCAPE, GLFW_PRESS, GLFW_MOD_SHIFT | GLFW_MOD_ALT);
    Key(GLFW_KEY_ESCAPE, GLFW_RELEASE, GLFW_MOD_SHIFT | GLFW_MOD_ALT);
    Key(GLFW_KEY_ESCAPE, GLFW_REPEAT, GLFW_MOD_SHIFT);
    EXPECT_FALSE(WindowShouldClose());

    Key(GLFW_KEY_ESCAPE, GLFW_PRESS, GLFW_MOD_SHIFT);
    EXPECT_TRUE(WindowShouldClose());

    Platform::ManualClock clock;
    RunMainLoop(clock);
    EXPECT_EQ(clock.Reads(), 0u); // the loop ends before its next frame
}

// Takes SystemUI's place (the last one) and records the steps the whole engine runs with.
class StepRecorder final : public System
{
public:
    void Init() override {}
    // Records first and calls onFrame afterwards, so the hook gets a frame number that starts at
    // 1, and any time it adds to the clock shows up only in the next frame's counter.
    void Update(float dt) override
    {
        steps.push_back(dt);
        counters.push_back(clock->Now());
        if (onFrame)
            onFrame(static_cast<int>(steps.size()));
    }
    void Shutdown() override {}

    // Not owned. It must be set before the first frame, because Update reads it without a check.
    Platform::ManualClock* clock = nullptr;
    std::vector<float> steps;
    std::vector<std::uint64_t> counters;
    // Optional: an empty function is skipped. The tests capture their locals by reference, so no
    // frame may run with the hook after those locals are gone.
    std::function<void(int)> onFrame;
};

TEST_F(EngineGlTest, TheRealLoopStepsByTheFramePeriodAndEndsOnShiftEscape)
{
    Engine* engine = EngineInstance();
    // Follows the order of ShutdownEngine, shutdown and then delete. The recorder put in the slot
    // then belongs to the engine, whose teardown deletes what the list holds.
    engine->systems.back()->Shutdown();
    delete engine->systems.back();
    auto* recorder = new StepRecorder;
    recorder->engine = engine;
    engine->systems.back() = recorder;

    // Counts 1000 ticks a second, starts at 1 and moves on one tick per reading, so a tick is a
    // millisecond.
    Platform::ManualClock clock(1000, 1, 1);
    recorder->clock = &clock;
    int imguiFrames = 0;
    recorder->onFrame = [&](int frame) {
        imguiFrames = ImGui::GetFrameCount();
        if (frame == 2)
            clock.Advance(200); // a slow frame
        if (frame == 5)
            Key(GLFW_KEY_ESCAPE, GLFW_PRESS, GLFW_MOD_SHIFT);
    };
    RunMainLoop(clock);

    ASSERT_EQ(recorder->steps.size(), 5u);
    for (float step : recorder->steps)
        EXPECT_EQ(step, 0.033333335f);
    // The first reading gives 2, and a period of 33.3 ms needs 34 whole ticks, hence 36 and then
    // 70. The slow frame moves the clock to 270, so the next reading, 271, is already due; 305 and
    // 339 follow at the normal distance. The step stays one period throughout, even after the slow
    // frame.
    EXPECT_EQ(recorder->counters, (std::vector<std::uint64_t>{36, 70, 271, 305, 339}));
    EXPECT_EQ(imguiFrames, 5); // one Dear ImGui frame per step
}

TEST_F(EngineGlTest, LosingTheFocusInALevelRequestsThePause)
{
    struct Case
    {
        std::string scene;
        bool pauses;
    };
    for (const Case& c : {Case{"Game_LevelOne", true}, Case{"Game_LevelThree", true}, Case{"Game_MainMenu", false},
                          Case{"Game_SplashScreen", false}, Case{"", false}})
    {
        // Cleared for each case, because regaining the focus leaves the request standing and it
        // would leak into the next scene.
        PauseRequested() = false;
        // Captures a copy of the name: the source stays installed after the loop, when the list of
        // cases no longer exists.
        SetCurrentSceneNameSource([scene = c.scene] { return scene; });
        // Calls the handler directly, so the result does not depend on a window manager moving the
        // real focus.
        WindowSystem::OnFocus(WindowHandle(), GLFW_FALSE);
        EXPECT_FALSE(WindowSystem::HasFocus());
        EXPECT_EQ(PauseRequested(), c.pauses) << c.scene;
        WindowSystem::OnFocus(WindowHandle(), GLFW_TRUE);
        EXPECT_TRUE(WindowSystem::HasFocus());
        EXPECT_EQ(PauseRequested(), c.pauses) << "regaining the focus does not resume";
    }
    PauseRequested() = true;
    Frame();
    EXPECT_TRUE(Paused());
}

// Puts a StepRecorder in the place of a system that does nothing (TraceSystem or SystemUI).
StepRecorder* ReplaceWithRecorder(int place, Platform::ManualClock& clock)
{
    Engine* engine = EngineInstance();
    // Reuses the same slot, so the update order of the other systems is unchanged. Init is not
    // called on the recorder, whose Init is empty.
    engine->systems[place]->Shutdown();
    delete engine->systems[place];
    auto* recorder = new StepRecorder;
    recorder->engine = engine;
    recorder->clock = &clock;
    engine->systems[place] = recorder;
    return recorder;
}

TEST_F(EngineGlTest, AfterLosingTheFocusNoFrameRunsUntilItReturns)
{
    for (int i = 0; i < 10; ++i)
        Frame(); // let the focus changes of entering full screen settle
    ASSERT_TRUE(WindowSystem::HasFocus());
    SetCurrentSceneNameSource([] { return std::string("Game_LevelTwo"); });
    PauseRequested() = false;

    // The second window needs no GL context, only the focus. The defaults are restored right
    // after, so the hint does not reach windows created later.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    GLFWwindow* other = glfwCreateWindow(64, 64, "Other", nullptr, nullptr);
    glfwDefaultWindowHints();
    ASSERT_NE(other, nullptr);

    Platform::ManualClock clock;
    // Two recorders bracket the frame: the first notes focus and pause before this frame's
    // polling, the last reacts to what the polling heard.
    StepRecorder* first = ReplaceWithRecorder(SystemPlace::Trace, clock);
    StepRecorder* last = ReplaceWithRecorder(SystemPlace::UI, clock);
    int lostInFrame = 0;
    std::vector<bool> focusedAtFrameStart;
    std::vector<bool> pausedInFrame;
    first->onFrame = [&](int) {
        focusedAtFrameStart.push_back(WindowSystem::HasFocus());
        pausedInFrame.push_back(Paused());
    };
    last->onFrame = [&](int frame) {
        if (frame == 1)
            glfwFocusWindow(other); // another window takes the X focus
        if (lostInFrame == 0 && !WindowSystem::HasFocus())
        {
            // This frame's polling heard the loss. Ask for the focus back: it arrives as an event,
            // which nothing but the loop's wait processes before the next frame's polling.
            lostInFrame = frame;
            glfwFocusWindow(WindowHandle());
        }
        else if (lostInFrame != 0 || frame > 400)
            Running() = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // give the X server time
    };

    // Should the focus never come back, close the window so the wait ends and the test fails.
    std::atomic<bool> finished{false};
    // Waits at most 1000 times 10 ms, about ten seconds. Both GLFW calls it makes are allowed from
    // any thread, and the empty event wakes a main thread blocked in an event wait.
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !finished; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!finished)
        {
            glfwSetWindowShouldClose(WindowHandle(), GLFW_TRUE);
            glfwPostEmptyEvent();
        }
    });
    RunMainLoop(clock);
    finished = true;
    watchdog.join();
    glfwDestroyWindow(other);

    ASSERT_GT(lostInFrame, 0) << "the focus was never lost";
    // If the loss is heard in frame 3, only frame 4 may follow, which makes 4 entries. Index 2 is
    // then frame 3, not yet paused, and the last entry is frame 4, paused. Checking the size first
    // also keeps the index in range.
    ASSERT_EQ(focusedAtFrameStart.size(), static_cast<std::size_t>(lostInFrame + 1));
    EXPECT_TRUE(focusedAtFrameStart.back()) << "a frame started without the focus";
    EXPECT_FALSE(pausedInFrame[lostInFrame - 1]);
    EXPECT_TRUE(pausedInFrame.back()) << "the pause requested by the loss takes effect in the next frame";
    // An open window shows that the watchdog did not have to end the wait.
    EXPECT_FALSE(WindowShouldClose());
}

TEST(EngineStartGlTest, NoSettingsFileIsWritten)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    const std::filesystem::path home = std::filesystem::current_path();
    // The process id keeps runs going on at the same time out of each other's folder.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("emberlow-ini-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    // The game needs its asset pack (the audio system refuses to start without it) and its shader
    // programs (the renderer ends the process without them).
    std::filesystem::create_directory_symlink(home / "Kolt_Assets", scratch / "Kolt_Assets");
    std::filesystem::create_directory_symlink(home / "shaders", scratch / "shaders");
    // Must come before InitEngine, so that a settings file with a relative name would land in the
    // scratch folder.
    std::filesystem::current_path(scratch);

    ASSERT_TRUE(InitEngine());
    EXPECT_EQ(ImGui::GetIO().IniFilename, nullptr);
    for (int i = 0; i < 3; ++i)
        RunFrame(static_cast<float>(FramePeriod));
    ShutdownEngine();

    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
    EXPECT_EQ(WindowHandle(), nullptr);
    // Listed only after shutdown, because Dear ImGui can save its settings as late as when its
    // context is destroyed. Sorted because directory iteration has no fixed order.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Kolt_Assets", "shaders"}));
    // Leaves the folder before deleting it. remove_all removes the two links themselves, not the
    // folders they point to.
    std::filesystem::current_path(home);
    std::filesystem::remove_all(scratch);
}

TEST(EngineStartDeathTest, WithoutADisplayStartUpEndsWithCodeOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so DISPLAY stays set for the other tests; the text is
    // matched against the child's error stream.
    EXPECT_EXIT(
        {
            ::unsetenv("DISPLAY");
            InitEngine();
        },
        ::testing::ExitedWithCode(1), "GLFW Initialization has failed - abort program!");
}

} // namespace

namespace Vesk
{
namespace
{

TEST(EngineStartDeathTest, WithoutTheAudioGuidListTheRealGameEndsWithCodeOne)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path home = std::filesystem::current_path();
    // The threadsafe style runs this test body again from its top in the child, so the process id
    // also gives the child its own folder. Creating a link that already exists would throw.
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("emberlow-noaudio-" + std::to_string(::getpid()));
    // Made as a real folder, not a link, so that just one part of the pack can be linked into it.
    std::filesystem::create_directories(scratch / "Kolt_Assets");
    std::filesystem::create_directory_symlink(home / "shaders", scratch / "shaders");
    // The scenes are there, the audio pack is not.
    std::filesystem::create_directory_symlink(home / "Kolt_Assets" / "Data_Assets", scratch / "Kolt_Assets" / "Data_Assets");
    std::filesystem::current_path(scratch);
    // The window, the renderer and the loading scene have started by then, and are shut down first.
    EXPECT_EXIT(InitEngine(), ::testing::ExitedWithCode(1),
                "GUIDs.txt: The GUID couldn't be opened!\nThe audio GUID list cannot be read: there is no such file\n");
    std::filesystem::current_path(home);
    std::filesystem::remove_all(scratch);
}

} // namespace
} // namespace Vesk
