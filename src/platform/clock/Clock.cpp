#include "platform/clock/Clock.hpp"

#include <chrono>

namespace Vesk::Platform
{

std::uint64_t SteadyClock::Counter()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
}

std::uint64_t SteadyClock::Frequency() { return 1'000'000'000ull; }

} // namespace Vesk::Platform
