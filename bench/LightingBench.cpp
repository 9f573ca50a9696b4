// The light pass with bloom at 1920 by 1080 (light map and output 1920 x 1055, blur targets 480 x 263,
// two blur passes each way) against a bare extract / blur / mix chain of the same sizes, programs and
// mesh drawn with nothing but GL calls, measured alternately in the same run. Each is timed until its
// image is finished (glFinish). The "ratio" counter is pass / bare. Run under
// xvfb-run -a -s "-screen 0 1920x1080x24".
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "BareLightChain.hpp"
#include "RenderBenchScene.hpp"
#include "core/LightingSettings.hpp"
#include "core/MessageData.hpp"
#include "render/Light.hpp"
#include "render/ManagerLighting.hpp"

namespace
{

using namespace Vesk;
using Clock = std::chrono::steady_clock;

// Lights on objects of their own (kept for the process), Strength 300, spread over the screen.
std::vector<Light*>& Lights(int count)
{
    static std::vector<Light*> lights;
    while (static_cast<int>(lights.size()) < count)
    {
        const int i = static_cast<int>(lights.size());
        auto* object = new GameObject(nlohmann::json{
            {"Name", "Lamp"},
            {"EditorType", nlohmann::json::array()},
            {"Transform", {{"X", -700.0f + 200.0f * i}, {"Y", (i % 2 == 0 ? 150.0f : -150.0f)}}},
            {"Light",
             {{"Strength", 300.0},
              {"Texture", "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png"},
              {"Blend_Type", "Add"},
              {"R", 2.0},
              {"G", 1.4},
              {"B", 0.6}}}});
        object->alive = std::make_shared<bool>(true);
        lights.push_back(object->GetComponent<Light>());
    }
    return lights;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void LightPassAgainstBareChain(benchmark::State& state)
{
    Bench::RenderScene::Get(); // the engine
    LightingSettings::Change([](LightingSettings& s) {
        s.bloom = true;
        s.blurPasses = 2;
        s.downsampling = 4.0f;
    });
    const int lightCount = static_cast<int>(state.range(0));
    std::vector<Light*>& lights = Lights(lightCount);
    ManagerLighting* lighting = LightingManager();
    const Bench::BareLightChain bare(1920, 1055, 4.0f);
    // Warm both up (first-use allocations in the driver).
    lighting->Draw();
    bare.Frame(2);
    glFinish();
    double pass = 0.0, baseline = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < lightCount; ++i)
        {
            ComponentHandleMessageData message(lights[i]);
            ManagerLighting::OnLightMessage(&message, lighting);
        }
        state.ResumeTiming();
        auto start = Clock::now();
        lighting->Draw();
        glFinish();
        pass += Milliseconds(Clock::now() - start);

        start = Clock::now();
        bare.Frame(2);
        glFinish();
        baseline += Milliseconds(Clock::now() - start);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["lights"] = lightCount;
    state.counters["pass_ms"] = pass / frames;
    state.counters["bare_ms"] = baseline / frames;
    state.counters["ratio"] = pass / baseline;
}

// The machine is shared: the fastest of several runs is the one least disturbed by other work.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(LightPassAgainstBareChain)
    ->Arg(0)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

} // namespace
