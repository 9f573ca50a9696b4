// One physics step of a busy level: 100 dynamic movers, 500 static boxes and a 200 by 50 tile map (two
// solid floor rows, walls at both ends and twenty 8-tile platforms), registrations filed as the bus files
// them. Reported against a 0.2 ms budget per step (what Box2D 2.4 takes for the same scene with sleeping
// off on these machines) and as a ratio to the full walk (every collider tested), measured in this run.
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

#include <benchmark/benchmark.h>

#include "core/ComponentRegistry.hpp"
#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/PhysicsSystem.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "physics/TileMapColliderBuilder.hpp"

namespace
{

using namespace Vesk;
using json = nlohmann::json;

constexpr float Dt = 1.0f / 30.0f;

json Body(const char* type, float vx)
{
    return {{"Type", type}, {"Velocity", {{"X", vx}, {"Y", 0.0f}}}, {"Acceleration", {{"X", 0.0f}, {"Y", 0.0f}}}};
}
constexpr double BudgetMs = 0.2;

class Level
{
public:
    explicit Level(bool prune)
    {
        physics.Init();
        physics.pruneUnreachable = prune;
        std::mt19937 random(2024);
        auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };

        constexpr int columns = 200, rows = 50;
        std::vector<int> tiles(static_cast<std::size_t>(columns * rows), 0);
        auto set = [&](int c, int r) { tiles[static_cast<std::size_t>(r * columns + c)] = 1; };
        for (int c = 0; c < columns; ++c)
        {
            set(c, rows - 2);
            set(c, rows - 1);
        }
        for (int r = 0; r < rows; ++r)
        {
            set(0, r);
            set(columns - 1, r);
        }
        for (int p = 0; p < 20; ++p)
        {
            const int row = 10 + static_cast<int>(random() % 34), column = 2 + static_cast<int>(random() % 188);
            for (int c = column; c < column + 8; ++c)
                set(c, row);
        }
        auto* map = new TileMapCollider;
        map->tileWidth = map->tileHeight = 32.0f;
        map->worldToGrid[0][0] = 1.0f / 32.0f;
        map->worldToGrid[1][1] = -1.0f / 32.0f;
        map->bitRows = BuildBitRows(tiles, columns);
        map->rowCount = rows;
        map->columnCount = columns;
        Add("TileMap", 0, 0, {}, map);

        // The level spans x 0 to 6368 and y 0 down to -1568 (the floor's top at -1520).
        for (int i = 0; i < 500; ++i)
            Add("Box" + std::to_string(i), uniform(64, 6300), uniform(-1500, -100),
                {{"RigidBody", Body("Static", 0.0f)},
                 {"Rectangle", {{"Width", uniform(16, 64)}, {"Height", uniform(16, 64)}}}});
        for (int i = 0; i < 100; ++i)
            movers.push_back(Add("Mover" + std::to_string(i), uniform(64, 6300), uniform(-1400, -100),
                                 {{"RigidBody", Body("Dynamic", uniform(-300, 300))},
                                  {"Rectangle", {{"Width", 24.0f}, {"Height", 24.0f}, {"Layer", 1}}}}));
        EventSystem::DiscardPosted();
        // Into a steady state: most movers have landed somewhere.
        for (int i = 0; i < 90; ++i)
            Step();
    }
    ~Level()
    {
        physics.Shutdown();
        for (GameObject* object : objects)
            object->Destroy();
        EventSystem::DiscardPosted();
    }

    // Files every body and collider as the bus delivery does. Every two seconds the movers jump off in a
    // new direction first, so the scene keeps falling, landing, sliding and hitting walls.
    void File()
    {
        if (++steps % 60 == 0)
        {
            for (std::size_t i = 0; i < movers.size(); ++i)
            {
                auto* body = movers[i]->GetComponent<RigidBody>();
                *body->velocityX = (i % 2 ? 1.0f : -1.0f) * static_cast<float>(50 + (steps + i * 37) % 300);
                *body->velocityY = 700.0f;
            }
        }
        for (Component* component : registered)
            physics.Register(component);
    }
    // The physics system's update.
    void Update() { physics.Update(Dt); }
    void Step()
    {
        File();
        Update();
    }

    std::vector<glm::vec2> Positions() const
    {
        std::vector<glm::vec2> at;
        for (GameObject* mover : movers)
            at.push_back(mover->GetComponent<Transform>()->position);
        return at;
    }

private:
    GameObject* Add(const std::string& name, float x, float y, const json& components, Component* extra = nullptr)
    {
        auto* object = new GameObject;
        object->SetName(Hash_String(name));
        object->AddComponent(CreateComponent(Hash_String("Transform"), {{"X", x}, {"Y", y}}));
        if (extra)
            object->AddComponent(extra);
        if (!components.is_object() && extra)
            object->AddComponent(CreateComponent(Hash_String("RigidBody"), json::object()));
        for (auto it = components.begin(); components.is_object() && it != components.end(); ++it)
            object->AddComponent(CreateComponent(Hash_String(it.key()), it.value()));
        object->Start();
        for (Component* component : object->components)
        {
            if (component->GetName() == RigidBody::Family() || component->GetName() == Collider::Family())
                registered.push_back(component);
        }
        objects.push_back(object);
        return object;
    }

    PhysicsSystem physics;
    std::vector<GameObject*> objects, movers;
    std::vector<Component*> registered;
    std::uint64_t steps = 0;
};

using Clock = std::chrono::steady_clock;

// The step alone (PhysicsSystem::Update) is timed; filing the registrations, which the bus delivery does
// before it, is reported beside it.
void PhysicsStep(benchmark::State& state)
{
    const bool prune = state.range(0) != 0;
    Level level(prune);
    double filing = 0.0;
    for (auto _ : state)
    {
        const auto t0 = Clock::now();
        level.File();
        const auto t1 = Clock::now();
        level.Update();
        const auto t2 = Clock::now();
        filing += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    state.SetLabel(prune ? "pruned" : "full walk");
    state.counters["filing_us"] = filing * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(PhysicsStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(1.0)->Repetitions(3);

// Collects the per-step times to print the budget and the ratio to the full walk.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The median of the repetitions where there is one (the machines are shared), else the run.
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && !medians.count(run.report_label)))
            {
                if (median)
                    medians.insert(run.report_label);
                ms[run.report_label] = run.GetAdjustedRealTime() * 1e-3; // microseconds -> ms
                auto filing = run.counters.find("filing_us");
                if (filing != run.counters.end())
                    filingMs[run.report_label] = filing->second.value * 1e-3;
            }
        }
    }
    std::map<std::string, double> ms, filingMs;
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    {
        // The two walks must agree before their times mean anything.
        Level pruned(true), full(false);
        for (int i = 0; i < 120; ++i)
        {
            pruned.Step();
            full.Step();
        }
        if (pruned.Positions() != full.Positions())
        {
            std::fprintf(stderr, "pruned and full steps disagree\n");
            return 1;
        }
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto pruned = reporter.ms.find("pruned"), full = reporter.ms.find("full walk");
    if (pruned != reporter.ms.end())
        std::printf("step: %.4f ms (budget %.2f ms: %s); filing the registrations before it: %.4f ms\n",
                    pruned->second, BudgetMs, pruned->second < BudgetMs ? "met" : "NOT met",
                    reporter.filingMs["pruned"]);
    if (pruned != reporter.ms.end() && full != reporter.ms.end())
        std::printf("ratio to the full walk: %.3f (%.4f ms)\n", pruned->second / full->second, full->second);
    benchmark::Shutdown();
    return 0;
}
