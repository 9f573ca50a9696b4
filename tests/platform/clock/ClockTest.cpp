/*
 * Checks the steady clock against real sleeps, with lower bounds only because a sleep may run
 * long, and the manual clock by exact counts.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/clock/Clock.hpp"

namespace
{
using namespace Vesk::Platform;

TEST(SteadyClockTest, CountsNanosecondsForward)
{
    SteadyClock clock;
    EXPECT_EQ(clock.Frequency(), 1'000'000'000u);
    const std::uint64_t before = clock.Counter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uint64_t after = clock.Counter();
    EXPECT_NE(before, 0u); // 0 would read as a failed counter
    EXPECT_GE(after - before, 20'000'000u);
}

TEST(SteadyClockTest, WaitGivesTheTimeBack)
{
    SteadyClock clock;
    const std::uint64_t before = clock.Counter();
    clock.Wait(0.015);
    clock.Wait(-1.0); // nothing to wait for
    EXPECT_GE(clock.Counter() - before, 15'000'000u);
}

TEST(ManualClockTest, StepsOnEveryReadingAndFailsWhenTold)
{
    // Each reading adds the step of 5 before it answers, so the start of 100 first reads as 105.
    ManualClock clock(1000, 5, 100);
    EXPECT_EQ(clock.Counter(), 105u);
    clock.Advance(50);
    EXPECT_EQ(clock.Counter(), 160u);
    // The limit counts readings from the start: two are done, the third still works, and the
    // fourth gives 0 yet is counted.
    clock.FailAfter(3);
    EXPECT_EQ(clock.Counter(), 165u);
    EXPECT_EQ(clock.Counter(), 0u);
    EXPECT_EQ(clock.Reads(), 4u);
}

} // namespace
