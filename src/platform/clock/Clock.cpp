/*
 * Reads the standard monotonic clock as nanoseconds, which is why Frequency is one billion, and
 * sleeps the calling thread in Wait, where zero, negative and NaN durations return at once.
 */
#include "platform/clock/Clock.hpp"

#include <chrono>
#include <thread>

namespace Vesk::Platform
{

std::uint64_t SteadyClock::Counter()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::uint64_t SteadyClock::Frequency() { return 1'000'000'000ull; }

void SteadyClock::Wait(double seconds)
{
    if (seconds > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

} // namespace Vesk::Platform
