#pragma once

#include <cstdint>
#include <vector>

namespace Vesk::Platform
{

// The high-resolution counter the main loop's frame limiter reads. Main thread only.
class Clock
{
public:
    virtual ~Clock() = default;
    // The current reading in ticks. A reading of 0 means the counter failed: the main loop reports it
    // and stops.
    virtual std::uint64_t Counter() = 0;
    // Ticks per second; constant for the life of the clock and never 0.
    virtual std::uint64_t Frequency() = 0;
    // Gives the time until the next frame back to the machine instead of spinning on the counter (the
    // software rasteriser runs on the same cores); may return early or late. Does nothing by default.
    virtual void Wait(double seconds) { (void)seconds; }
};

// The game's clock: std::chrono::steady_clock in nanoseconds.
class SteadyClock final : public Clock
{
public:
    std::uint64_t Counter() override;
    std::uint64_t Frequency() override;
    void Wait(double seconds) override;
};

// A clock set by hand, for tests: each reading first advances the time by a fixed step, so a loop that
// spins on the clock moves forward without waiting; Advance adds time at any moment (a slow frame).
class ManualClock final : public Clock
{
public:
    // frequency ticks per second; stepPerRead ticks added before every reading.
    explicit ManualClock(std::uint64_t frequency = 1000, std::uint64_t stepPerRead = 1, std::uint64_t start = 1)
        : now_(start), frequency_(frequency), step_(stepPerRead)
    {
    }

    std::uint64_t Counter() override
    {
        ++reads_;
        if (failAfter_ >= 0 && reads_ > failAfter_)
            return 0;
        now_ += step_;
        return now_;
    }
    std::uint64_t Frequency() override { return frequency_; }
    // Records the wait; the time moves only by reading and Advance.
    void Wait(double seconds) override { waits_.push_back(seconds); }

    void Advance(std::uint64_t ticks) { now_ += ticks; }
    // The last value read (or the start value).
    std::uint64_t Now() const { return now_; }
    std::uint64_t Reads() const { return static_cast<std::uint64_t>(reads_); }
    // Every wait asked for, in seconds, in order.
    const std::vector<double>& Waits() const { return waits_; }
    // From the (reads + 1)-th reading on, the counter reads 0; a negative count never fails.
    void FailAfter(long long reads) { failAfter_ = reads; }

private:
    std::uint64_t now_;
    std::uint64_t frequency_;
    std::uint64_t step_;
    long long reads_ = 0;
    std::vector<double> waits_;
    long long failAfter_ = -1;
};

} // namespace Vesk::Platform
