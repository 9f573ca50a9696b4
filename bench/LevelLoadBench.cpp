// Loading a 3000-object level made from a handful of archetypes (parse and build) against parsing the same
// file with the JSON library alone. The LoadVsParse counter is the ratio of the two, measured in one run so
// that both see the same load of a shared machine: each load is followed by one parse on its own, timed
// before the level is torn down (timed after the teardown, the parse would pay for it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/EventSystem.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"

namespace
{

using json = nlohmann::json;
namespace fs = std::filesystem;

struct LevelFiles
{
    LevelFiles()
    {
        folder = (fs::temp_directory_path() / "emberlow_level_bench").string() + "/";
        fs::create_directories(folder);
        json archetypes = json::array();
        const char* kinds[] = {"Stone", "Torch", "Spider", "Web", "Platform"};
        for (const char* kind : kinds)
        {
            archetypes.push_back({{"Name", kind},
                                  {"Archetype", ""},
                                  {"EditorType", {{{"Type", "Props"}}}},
                                  {"Transform", {{"X", 0}, {"Y", 0}, {"Width", 64}, {"Height", 64}}},
                                  {"SpriteSheet", {{"Mesh", "Square"}, {"Texture", std::string("./") + kind + ".png"},
                                                   {"Rows", 2}, {"Columns", 2}, {"LayerType", "Midground"}}},
                                  {"RigidBody", {{"Type", "Static"}}}});
        }
        std::ofstream(folder + "BenchArch.json") << json{{"Archetypes", archetypes}}.dump(2);
        json scene = json::array();
        for (int i = 0; i < 3000; ++i)
        {
            scene.push_back({{"Archetype", kinds[i % 5]},
                             {"Name", std::string(kinds[i % 5]) + std::to_string(i)},
                             {"Transform", {{"X", i * 10.0}, {"Y", (i % 7) * 32.0}}}});
        }
        std::ofstream(folder + "BenchLevel.json")
            << json{{"Camera", {{"Height", 1080}}}, {"LightLevels", json::object()}, {"Scene", scene}}.dump(2);
        bus.Init();
    }
    ~LevelFiles() { fs::remove_all(folder); }
    std::string folder;
    Vesk::EventSystem bus;
};

LevelFiles& Files()
{
    static LevelFiles files;
    return files;
}

double ParseOnce()
{
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(Files().folder + "BenchLevel.json");
    json document;
    in >> document;
    benchmark::DoNotOptimize(document);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double LoadOnce(Vesk::SerialSystem& serial)
{
    const auto start = std::chrono::steady_clock::now();
    serial.LoadFile("BenchLevel.json", Vesk::SerialSystem::Level);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Destroys the loaded level and delivers what it posted.
void TearDown(Vesk::SceneBuffers& buffers)
{
    buffers.Back().Clear();
    Files().bus.Update(0.0f);
}

void ParseOnly(benchmark::State& state)
{
    for (auto _ : state)
        state.SetIterationTime(ParseOnce());
}
BENCHMARK(ParseOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

void LoadLevel(benchmark::State& state)
{
    Vesk::SceneBuffers buffers;
    Vesk::SerialSystem serial(buffers, Files().folder);
    serial.LoadFile("BenchArch.json", Vesk::SerialSystem::Archetypes);
    double load = 0, parse = 0;
    for (auto _ : state)
    {
        const double seconds = LoadOnce(serial);
        state.SetIterationTime(seconds);
        load += seconds;
        parse += ParseOnce();
        TearDown(buffers);
    }
    state.counters["LoadVsParse"] = load / parse;
    state.counters["ParseMs"] = 1000.0 * parse / static_cast<double>(state.iterations());
}
BENCHMARK(LoadLevel)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
