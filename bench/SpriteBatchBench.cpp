// The CPU cost of submitting a frame's sprites to the instanced batch: 2000 sheet sprites of one texture,
// drawn in 20 instanced calls of 100, with the view still (the sprites' matrices kept) and moving (all of
// them computed again). Run under xvfb-run -a -s "-screen 0 1920x1080x24".
//
// llvmpipe runs the vertex stage and bins the triangles inside the draw call, on the calling thread, so
// a draw costs that thread what a GPU would do. The "Engine" benchmarks therefore stand in for the
// instanced draw entry points (counting the calls and instances); everything else, the uniform uploads
// included, is the real thing. "WithDriver" draws for real, for comparison. Each frame's image is
// finished outside the timed part.
#include <algorithm>
#include <optional>

#include <benchmark/benchmark.h>

#include "StubbedDraws.hpp"
#include "RenderBenchScene.hpp"
#include "core/EventSystem.hpp"
#include "core/MessageData.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerCamera.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Sprite.hpp"

namespace
{

using namespace Vesk;
using Bench::DrawCounter;
using Bench::StubbedDraws;

std::vector<Sprite*> Sprites()
{
    std::vector<Sprite*> sprites;
    for (GameObject* object : Bench::RenderScene::Get().scene.objects)
        sprites.push_back(object->GetComponent<Sprite>());
    return sprites;
}

void Report(benchmark::State& state, std::size_t sprites, bool counted = true)
{
    state.counters["sprites"] = static_cast<double>(sprites);
    if (!counted)
        return;
    state.counters["draws_per_frame"] =
        static_cast<double>(DrawCounter::draws) / static_cast<double>(std::max<long>(1, state.iterations()));
    state.counters["instances_per_frame"] =
        static_cast<double>(DrawCounter::instances) / static_cast<double>(std::max<long>(1, state.iterations()));
    DrawCounter::draws = DrawCounter::instances = 0;
}

// Filing the sprites and the sprite layers' pass: batch adds, matrices, uniform uploads, draw calls.
void FileAndSubmit(benchmark::State& state, bool stub)
{
    const std::vector<Sprite*> sprites = Sprites();
    std::optional<StubbedDraws> stubbed;
    if (stub)
        stubbed.emplace();
    DrawCounter::draws = DrawCounter::instances = 0;
    for (auto _ : state)
    {
        for (Sprite* sprite : sprites)
            SpriteLayersManager()->AddSprite(sprite);
        SpriteLayersManager()->Draw();
        if (!stub)
        {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    Report(state, sprites.size(), stub);
}

void Engine(benchmark::State& state) { FileAndSubmit(state, true); }

// The sprite layers' pass alone (the sprites are filed outside the timed part, as the bus files them at
// the start of a frame): batch adds, matrices, uniform uploads and draw calls, draws stubbed as above.
void EnginePassOnly(benchmark::State& state)
{
    const std::vector<Sprite*> sprites = Sprites();
    StubbedDraws stubbed;
    DrawCounter::draws = DrawCounter::instances = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (Sprite* sprite : sprites)
            SpriteLayersManager()->AddSprite(sprite);
        state.ResumeTiming();
        SpriteLayersManager()->Draw();
    }
    Report(state, sprites.size());
}
void WithDriver(benchmark::State& state) { FileAndSubmit(state, false); }

// Filing and the pass while the view moves every frame, as it does while the camera follows the player:
// every sprite's matrix is computed again (draws stubbed as above). The view is put back afterwards.
void EngineMovingView(benchmark::State& state)
{
    const std::vector<Sprite*> sprites = Sprites();
    ManagerCamera* camera = CameraManager();
    const glm::vec3 start = camera->Position();
    const auto moveTo = [camera](float x, float y) {
        auto* options = new CamOptionsMessageData;
        options->usePosition = true;
        options->positionX = x;
        options->positionY = y;
        options->Send();
        camera->Update(0.0f);
    };
    StubbedDraws stubbed;
    DrawCounter::draws = DrawCounter::instances = 0;
    float x = start.x;
    for (auto _ : state)
    {
        state.PauseTiming();
        x = x == start.x ? start.x + 1.0f : start.x;
        moveTo(x, start.y);
        state.ResumeTiming();
        for (Sprite* sprite : sprites)
            SpriteLayersManager()->AddSprite(sprite);
        SpriteLayersManager()->Draw();
    }
    moveTo(start.x, start.y);
    Report(state, sprites.size());
}

// The whole way of a frame's sprites: each registration posted from its Draw, delivered by the bus to the
// graphics system and filed, then the sprite layers' pass (draws stubbed as above).
void EngineThroughTheBus(benchmark::State& state)
{
    const std::vector<Sprite*> sprites = Sprites();
    auto* bus = static_cast<EventSystem*>(EngineInstance()->At(SystemPlace::Event));
    StubbedDraws stubbed;
    DrawCounter::draws = DrawCounter::instances = 0;
    for (auto _ : state)
    {
        for (Sprite* sprite : sprites)
            sprite->Draw();
        bus->Update(0.0f);
        SpriteLayersManager()->Draw();
    }
    Report(state, sprites.size());
}

// The machine is shared: the fastest of several runs is the one least disturbed by other work.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(Engine)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(10)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(EnginePassOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(10)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(EngineThroughTheBus)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(10)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(EngineMovingView)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(10)
    ->ComputeStatistics("min", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(WithDriver)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
