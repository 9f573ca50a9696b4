#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MainLoop.hpp"
#include "core/EventSystem.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "platform/clock/Clock.hpp"
#include "support/ProcessState.hpp"
#include "support/StreamCapture.hpp"
#include "support/TraceCatcher.hpp"

namespace
{
using namespace Vesk;

struct Update
{
    int frame;
    int place;
    float step;
    std::uint64_t counter; // the clock when the system was updated
};

// What the recorders saw, shared by all of them.
struct Log
{
    Platform::ManualClock* clock = nullptr;
    int frame = 0;
    std::vector<Update> updates;
    std::vector<std::string> teardown;
};

// Stands in one place of the engine and records every call it gets.
class Recorder final : public System
{
public:
    Recorder(int place, Log& log) : place_(place), log_(log) {}
    ~Recorder() override { log_.teardown.push_back("delete " + std::to_string(place_)); }

    void Init() override {}
    void Update(float dt) override
    {
        if (place_ == 0)
            ++log_.frame;
        log_.updates.push_back({log_.frame, place_, dt, log_.clock ? log_.clock->Now() : 0});
        if (onUpdate)
            onUpdate(log_.frame);
    }
    void Shutdown() override { log_.teardown.push_back("shutdown " + std::to_string(place_)); }

    std::function<void(int frame)> onUpdate;

private:
    int place_;
    Log& log_;
};

// An engine record of recorders, with the real bus at place 1; the graphics and editor places stay
// empty, so frames are never drawn (there is no GL context here).
class MainLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vesk::Test::ResetProcessState();
        EngineInstance() = &engine_;
        log.clock = &clock;
        for (int place = 0; place < SystemPlace::Count; ++place)
        {
            System* system = nullptr;
            if (place == SystemPlace::Event)
                system = bus = new EventSystem;
            else if (place != SystemPlace::Graphics && place != SystemPlace::Editor)
                system = recorders[place] = new Recorder(place, log);
            if (system)
                system->engine = &engine_;
            engine_.systems.push_back(system);
        }
        bus->Init();
        traces = std::make_unique<Vesk::Test::TraceCatcher>(*bus);
    }

    void TearDown() override
    {
        traces.reset();
        ShutdownEngine();
    }

    std::vector<std::uint64_t> FrameStarts() const
    {
        std::vector<std::uint64_t> starts;
        for (const Update& u : log.updates)
            if (u.place == 0)
                starts.push_back(u.counter);
        return starts;
    }

    Platform::ManualClock clock{1000, 1, 1}; // one millisecond per reading
    Log log;
    EventSystem* bus = nullptr;
    Recorder* recorders[SystemPlace::Count] = {};
    std::unique_ptr<Vesk::Test::TraceCatcher> traces;

private:
    Engine engine_;
};

TEST_F(MainLoopTest, EverySystemGetsTheFramePeriodInPlaceOrder)
{
    recorders[10]->onUpdate = [](int frame) {
        if (frame == 3)
            Running() = false;
    };
    RunMainLoop(clock);

    ASSERT_EQ(log.frame, 3);
    const std::vector<int> order{0, 2, 4, 5, 6, 7, 8, 10};
    ASSERT_EQ(log.updates.size(), 3 * order.size());
    for (std::size_t i = 0; i < log.updates.size(); ++i)
    {
        const Update& u = log.updates[i];
        EXPECT_EQ(u.place, order[i % order.size()]);
        EXPECT_EQ(u.frame, static_cast<int>(i / order.size()) + 1);
        EXPECT_EQ(u.step, 0.033333335f);
        EXPECT_EQ(u.step, 1.0f / 30.0f);
    }
}

TEST_F(MainLoopTest, BetweenFramesTheLoopWaitsOnlyForWhatIsLeftOfThePeriod)
{
    recorders[10]->onUpdate = [](int frame) {
        if (frame == 2)
            Running() = false;
    };
    RunMainLoop(clock);

    ASSERT_EQ(log.frame, 2);
    ASSERT_FALSE(clock.Waits().empty());
    // The first reading after the start is one millisecond in: the rest of the period is asked for.
    EXPECT_NEAR(clock.Waits().front(), FramePeriod - 0.001, 1e-9);
    for (double wait : clock.Waits())
    {
        EXPECT_GT(wait, 0.0);
        EXPECT_LE(wait, FramePeriod);
    }
}

TEST_F(MainLoopTest, FramesStartOnePeriodApartAndASlowFrameIsNotCaughtUp)
{
    recorders[5]->onUpdate = [this](int frame) {
        if (frame == 3)
            clock.Advance(100); // this frame takes a tenth of a second
        if (frame == 6)
            Running() = false;
    };
    RunMainLoop(clock);

    // The first pass only reads the clock (2); a frame needs 34 whole milliseconds to reach one period.
    // After the slow frame the next one runs at once, and the one after that a whole period later:
    // the dropped time is not made up with extra frames.
    const std::vector<std::uint64_t> expected{36, 70, 104, 205, 239, 273};
    EXPECT_EQ(FrameStarts(), expected);
}

TEST_F(MainLoopTest, EndsAfterTheFrameInWhichRunningIsCleared)
{
    recorders[6]->onUpdate = [](int frame) {
        if (frame == 2)
            Running() = false;
    };
    RunMainLoop(clock);
    EXPECT_EQ(log.frame, 2);
    // The frame finished: the systems after place 6 were updated too.
    EXPECT_EQ(log.updates.back().place, 10);
}

TEST_F(MainLoopTest, ABadCounterIsReportedAndEndsTheLoop)
{
    clock.FailAfter(40); // one frame at 36 ms, then the counter fails
    std::string errors;
    {
        Vesk::Test::StreamCapture err(std::cerr);
        RunMainLoop(clock);
        errors = err.Text();
    }

    EXPECT_EQ(errors, "Windows returned a bad counter\n");
    EXPECT_EQ(log.frame, 1);
    EXPECT_EQ(clock.Reads(), 41u);
}

TEST_F(MainLoopTest, APauseRequestTakesEffectAtTheStartOfTheNextFrame)
{
    struct Seen
    {
        std::vector<bool> messages;
    } seen;
    ListenerList listener(&seen);
    listener.Listen(MessageType::Pause, [](MessageData* message, void* owner) {
        static_cast<Seen*>(owner)->messages.push_back(static_cast<PauseMessageData*>(message)->paused);
    });

    std::vector<bool> pausedInFrame;
    std::vector<std::size_t> messagesByFrame;
    recorders[2]->onUpdate = [&](int) {
        pausedInFrame.push_back(Paused());
        messagesByFrame.push_back(seen.messages.size());
    };
    recorders[8]->onUpdate = [](int frame) {
        if (frame == 2)
            PauseRequested() = true;
        if (frame == 4)
            Running() = false;
    };
    RunMainLoop(clock);
    listener.Clear();

    EXPECT_EQ(pausedInFrame, (std::vector<bool>{false, false, true, true}));
    // The frame's own pause message has been delivered by the bus (place 1) before place 2 runs.
    EXPECT_EQ(messagesByFrame, (std::vector<std::size_t>{1, 2, 3, 4}));
    EXPECT_EQ(seen.messages, (std::vector<bool>{false, false, true, true}));
}

TEST_F(MainLoopTest, AFrameWithoutGraphicsOrEditorPostsItsTraceAndDrawsNothing)
{
    recorders[0]->onUpdate = [](int frame) {
        if (frame == 4)
            Running() = false;
    };
    RunMainLoop(clock);
    // Posted in frames 1 to 4, delivered by the bus of frames 2 to 4.
    EXPECT_EQ(traces->Count("GRAPHICS or EDITOR WAS NULL\n"), 3);
    EXPECT_TRUE(traces->Contains("GRAPHICS or EDITOR WAS NULL\n", 1));
}

TEST(ShutdownEngineTest, ShutsDownAndDeletesEverySystemLastPlaceFirst)
{
    Engine engine;
    Engine* saved = EngineInstance();
    EngineInstance() = &engine;
    Log log;
    for (int place = 0; place < SystemPlace::Count; ++place)
        engine.systems.push_back(new Recorder(place, log));

    ShutdownEngine();
    EngineInstance() = saved;

    std::vector<std::string> expected;
    for (int place = SystemPlace::Count - 1; place >= 0; --place)
    {
        expected.push_back("shutdown " + std::to_string(place));
        expected.push_back("delete " + std::to_string(place));
    }
    EXPECT_EQ(log.teardown, expected);
    EXPECT_TRUE(engine.systems.empty());
}

} // namespace
