// Making a name from text: hashing plus the table look-up, for a 16-character name already in the table
// (the common case: level files name the same archetypes again and again), against copying a name.
#include <benchmark/benchmark.h>

#include <string>

#include "core/Hash_String.hpp"

namespace
{

using Vesk::Hash_String;

void ConstructFrom16Characters(benchmark::State& state)
{
    const std::string text = "FallingPlatform1"; // 16 characters
    Hash_String warm(text);
    for (auto _ : state)
    {
        Hash_String name(text);
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(ConstructFrom16Characters);

void CopyAName(benchmark::State& state)
{
    Hash_String original("FallingPlatform1");
    for (auto _ : state)
    {
        Hash_String copy = original;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyAName);

} // namespace

namespace
{

// The bare hash of the same text, the floor under any name construction.
void HashLoopOnly(benchmark::State& state)
{
    const std::string text = "FallingPlatform1";
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(text.data());
        std::uint32_t h = 0x84222325u;
        for (char c : text)
            h = (h ^ static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) * 0x84222325u;
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(HashLoopOnly);

} // namespace
