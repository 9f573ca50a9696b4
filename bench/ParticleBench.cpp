// The CPU cost of one frame of 10 000 live particles: the emitter's update (bursts, particle steps,
// behaviours, recycling) and their submission to the instanced batch (per-particle matrices, tints and
// uniform uploads, 100 draws). Run under xvfb-run -a -s "-screen 0 1920x1080x24".
//
// As in the sprite batch benchmark, llvmpipe would rasterise inside the draw call on the calling thread,
// so the instanced draw entry point is stood in for (counting calls and instances); the uniform uploads
// are the real thing. The baseline is the least any submission must do: one model matrix and one
// projection product per particle, written into an array; "ratio_to_matrices" compares against it.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <GL/glew.h>
#include <nlohmann/json.hpp>

#include "StubbedDraws.hpp"
#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "core/CurrentScene.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "render/Emitter.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"

namespace
{

using namespace Vesk;
using Bench::DrawCounter;
using Bench::StubbedDraws;
using json = nlohmann::json;

constexpr int ParticleCount = 10000;
constexpr float Step = 1.0f / 30.0f;

// The engine with one emitter whose 10 000 particles all stay alive, drifting up, swaying and spinning.
class ParticleScene
{
public:
    static ParticleScene& Get()
    {
        static ParticleScene* scene = new ParticleScene;
        return *scene;
    }

    Emitter* emitter = nullptr;
    SceneBuffer scene;

private:
    ParticleScene()
    {
        if (!std::getenv("DISPLAY"))
        {
            std::fprintf(stderr, "needs an X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
            std::exit(1);
        }
        InitEngine();
        SetShownSceneSource([this] { return static_cast<const SceneBuffer*>(&scene); });
        RunFrame(Step);
        const json emitterJson = {
            {"LayerType", "Midground"},
            {"LayerPrecedence", 0},
            {"ParticleNumber", ParticleCount},
            {"EmitterRate", ParticleCount},
            {"EmissionTimer", 0.5},
            {"Shape",
             {{"Mesh", "Square"},
              {"Life", {{"Low", 100000.0}, {"High", 100000.0}}},
              {"Speed", {{"Low", 0.1}, {"High", 0.3}}},
              {"Behavior", {"Up", "Back and Forth", "Spin Right"}},
              {"Interval", {{"Low", 0.5}, {"High", 1.0}}},
              {"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}, {"Width", 1.0}, {"Height", 1.0}}},
              {"Attached", true}}}};
        auto* archetype = new GameObject(json{{"Name", "Sparks"},
                                              {"Archetype", ""},
                                              {"EditorType", json::array()},
                                              {"Transform", {{"Width", 1600.0}, {"Height", 900.0}}},
                                              {"Emitter", emitterJson}});
        scene.archetypes.push_back(archetype);
        auto* object = new GameObject(*archetype);
        scene.AddObject(object, false);
        object->AttachComponents();
        for (Component* component : object->components)
            component->Start();
        emitter = object->GetComponent<Emitter>();
        RunFrame(Step); // the attach builds the source and starts the emitter
        emitter->Update(Step); // the first burst releases every particle
        glFinish();
    }
};

double MatricesOnlyMs(Emitter& emitter)
{
    static std::vector<glm::mat4> out(ParticleCount);
    const glm::mat4 projection = CameraManager()->GetViewProjection(0.0f, glm::vec2(0.0f));
    double best = 1e9;
    for (int run = 0; run < 20; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        std::size_t i = 0;
        for (Particle* particle : emitter.manager->pool)
        {
            particle->dirty = true;
            out[i++] = projection * particle->ModelMatrix();
        }
        benchmark::DoNotOptimize(out.data());
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

void Report(benchmark::State& state, double baselineMs)
{
    const double iterations = static_cast<double>(std::max<long>(1, static_cast<long>(state.iterations())));
    state.counters["live"] = static_cast<double>(ParticleScene::Get().emitter->manager->LiveCount());
    state.counters["draws_per_frame"] = static_cast<double>(DrawCounter::draws) / iterations;
    state.counters["instances_per_frame"] = static_cast<double>(DrawCounter::instances) / iterations;
    state.counters["baseline_ms"] = baselineMs;
    DrawCounter::draws = DrawCounter::instances = 0;
}

// The emitter's update alone: no GL.
void Update(benchmark::State& state)
{
    Emitter& emitter = *ParticleScene::Get().emitter;
    for (auto _ : state)
        emitter.Update(Step);
    Report(state, MatricesOnlyMs(emitter));
}

// The sprite layers' pass over the emitter: matrices, tints, uniform uploads, draws stubbed.
void Submit(benchmark::State& state)
{
    Emitter& emitter = *ParticleScene::Get().emitter;
    StubbedDraws stubbed;
    DrawCounter::draws = DrawCounter::instances = 0;
    for (auto _ : state)
    {
        SpriteLayersManager()->AddSprite(&emitter);
        SpriteLayersManager()->Draw();
    }
    Report(state, MatricesOnlyMs(emitter));
}

// One frame's particle work: the update, then the submission (the target: under 2 ms).
void UpdateAndSubmit(benchmark::State& state)
{
    Emitter& emitter = *ParticleScene::Get().emitter;
    const double baseline = MatricesOnlyMs(emitter);
    StubbedDraws stubbed;
    DrawCounter::draws = DrawCounter::instances = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        emitter.Update(Step);
        SpriteLayersManager()->AddSprite(&emitter);
        SpriteLayersManager()->Draw();
    }
    const auto end = std::chrono::steady_clock::now();
    const double perFrame = std::chrono::duration<double, std::milli>(end - start).count() /
                            static_cast<double>(std::max<long>(1, static_cast<long>(state.iterations())));
    Report(state, baseline);
    state.counters["ratio_to_matrices"] = perFrame / baseline;
}

double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(Update)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(Submit)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(UpdateAndSubmit)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);

} // namespace
