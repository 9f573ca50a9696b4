// Message bus throughput: posting a message and delivering it to one listener, in frames of many
// messages (the way the game uses the bus), and immediate sends.
#include <benchmark/benchmark.h>

#include "core/EventSystem.hpp"

namespace
{

using namespace Vesk;

struct Counter
{
    long heard = 0;
    // The list is given this Counter as owner, the pointer Hear casts back from void*.
    ListenerList listeners{this};
    static void Hear(MessageData*, void* owner) { ++static_cast<Counter*>(owner)->heard; }
};

void PostAndDeliver(benchmark::State& state)
{
    const int perFrame = static_cast<int>(state.range(0));
    EventSystem bus;
    bus.Init();
    Counter counter;
    counter.listeners.Listen(MessageType::ComponentHandle, &Counter::Hear);
    // One update before the loop keeps work left over from the set-up out of the timing.
    bus.Update(0.0f);
    for (auto _ : state)
    {
        // Each message's allocation is inside the timed loop and so counts towards its cost.
        for (int i = 0; i < perFrame; ++i)
            (new ComponentHandleMessageData(nullptr))->Post();
        bus.Update(0.0f);
    }
    benchmark::DoNotOptimize(counter.heard);
    state.SetItemsProcessed(state.iterations() * perFrame);
    // kIsRate divides the messages by the elapsed time and kInvert turns that into time per
    // message: 1,000,000 messages in 0.05 s give 5e-8 s, or 50 ns.
    state.counters["ns_per_message"] = benchmark::Counter(
        static_cast<double>(state.iterations() * perFrame), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bus.Shutdown();
}
// The larger the batch, the more messages share the fixed cost of one Update.
BENCHMARK(PostAndDeliver)->Arg(1)->Arg(100)->Arg(1000);

void SendToOneListener(benchmark::State& state)
{
    EventSystem bus;
    bus.Init();
    Counter counter;
    counter.listeners.Listen(MessageType::CamShake, &Counter::Hear);
    bus.Update(0.0f);
    // Send delivers at once, so the loop needs no Update.
    for (auto _ : state)
        (new CamShakeMessageData(1.0f))->Send();
    benchmark::DoNotOptimize(counter.heard);
    state.SetItemsProcessed(state.iterations());
    bus.Shutdown();
}
BENCHMARK(SendToOneListener);

} // namespace
