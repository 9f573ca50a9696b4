// The game's resident memory over a long run: the real engine cycles through the scenes given, each
// reached through the game's own scene change (the scene message a level-change effect sends) and shown
// for a while, for the minutes given, and prints the resident memory every interval. Memory that the
// first cycle takes in (every texture, sound and shader met the first time) stays; after that the figure
// must stay flat: within 5 MB of the highest and lowest reading after the first cycle. The end also gives
// those readings' range in each scene (which scene sits high) and their drift over ten minutes.
//
// Run under xvfb-run -a -s "-screen 0 1920x1080x24" from the repository root; bench/soak runs it with
// LP_NUM_THREADS=8. Options:
//   --scenes=A,B     the scenes of one cycle, in order (default: "Game_SplashScreen", "Game_MainMenu" and
//                    every "Game_Level..." scene of the scene list, those the list holds)
//   --minutes=M      how long to cycle (default 10)
//   --dwell=N        frames each scene is shown once it is loaded (default 150: five seconds of play)
//   --interval=S     seconds between readings (default 10)
//   --detail         each reading also says where the resident memory is: the allocator's bytes in use,
//                    the free bytes it keeps in its arenas, its mmapped blocks and arenas, the heap and
//                    anonymous mappings and the software GL driver's mappings
// Frames run back to back, not at the main loop's pace, so that a run sees as many scene changes as it
// can; the cycle under way when the time is up is finished. The exit code is 0 whether or not the target is met; the figures say it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>

#include "GameRun.hpp"
#include "app/InitEngine.hpp"

namespace
{

using namespace Vesk;
using BenchGame::MiB;
using BenchGame::Seconds;

constexpr double FlatTargetMB = 5.0;

struct Options
{
    std::vector<std::string> scenes;
    double minutes = 10.0;
    int dwell = 150;
    double interval = 10.0;
    bool detail = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        std::string value;
        if (BenchGame::TakeOption(argument, "--scenes=", value))
            options.scenes = BenchGame::SplitNames(value);
        else if (BenchGame::TakeOption(argument, "--minutes=", value))
            options.minutes = std::max(0.0, std::atof(value.c_str()));
        else if (BenchGame::TakeOption(argument, "--dwell=", value))
            options.dwell = std::max(1, std::atoi(value.c_str()));
        else if (BenchGame::TakeOption(argument, "--interval=", value))
            options.interval = std::max(0.1, std::atof(value.c_str()));
        else if (argument == "--detail")
            options.detail = true;
        else
        {
            std::fprintf(stderr, "unknown option %s\n", argument.c_str());
            return false;
        }
    }
    return true;
}

std::vector<std::string> DefaultCycle()
{
    std::vector<std::string> cycle;
    const std::vector<std::string> listed = BenchGame::ListedScenes();
    for (const char* name : {"Game_SplashScreen", "Game_MainMenu"})
    {
        if (std::find(listed.begin(), listed.end(), name) != listed.end())
            cycle.push_back(name);
    }
    for (const std::string& name : listed)
    {
        if (name.rfind("Game_Level", 0) == 0)
            cycle.push_back(name);
    }
    return cycle;
}

// The allocator's arenas, counted from its own report.
int ArenaCount()
{
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report)
        return 0;
    malloc_info(0, report);
    std::fclose(report);
    int count = 0;
    for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at)
        ++count;
    std::free(text);
    return count;
}

void PrintDetail()
{
    const struct mallinfo2 heap = mallinfo2();
    const BenchGame::ResidentParts parts = BenchGame::ReadResidentParts();
    std::printf("    in use %.1f, free in arenas %.1f, mmapped %.1f (%zu), arenas %d; heap+anon %.1f, GL %.1f MiB\n",
                static_cast<double>(heap.uordblks) / 1048576.0, static_cast<double>(heap.fordblks) / 1048576.0,
                static_cast<double>(heap.hblkhd) / 1048576.0, heap.hblks, ArenaCount(), MiB(parts.heap),
                MiB(parts.softwareGl));
}

struct Reading
{
    double seconds;
    long long kib;
    int cycle;
    std::size_t scene; // its place in the cycle
};

// Where the readings after the first cycle lie, scene by scene, and how they drift: the slope of a
// least-squares line through them, over ten minutes.
void PrintLaterReadings(const std::vector<Reading>& readings, const std::vector<std::string>& cycle)
{
    std::printf("  by scene after the first cycle:\n");
    for (std::size_t scene = 0; scene < cycle.size(); ++scene)
    {
        long long low = 0, high = 0;
        int count = 0;
        for (const Reading& reading : readings)
        {
            if (reading.cycle < 1 || reading.scene != scene)
                continue;
            low = count == 0 ? reading.kib : std::min(low, reading.kib);
            high = count == 0 ? reading.kib : std::max(high, reading.kib);
            ++count;
        }
        if (count > 0)
            std::printf("    %-20s %.1f to %.1f MiB, %d reading%s\n", cycle[scene].c_str(), MiB(low), MiB(high), count,
                        count == 1 ? "" : "s");
        else
            std::printf("    %-20s no reading\n", cycle[scene].c_str());
    }
    double n = 0.0, sumT = 0.0, sumM = 0.0, sumTT = 0.0, sumTM = 0.0;
    for (const Reading& reading : readings)
    {
        if (reading.cycle < 1)
            continue;
        const double t = reading.seconds, m = static_cast<double>(reading.kib) * 1024.0 / 1e6;
        n += 1.0, sumT += t, sumM += m, sumTT += t * t, sumTM += t * m;
    }
    const double denominator = n * sumTT - sumT * sumT;
    if (denominator > 0.0)
        std::printf("  drift: %+.2f MB per 10 minutes\n", (n * sumTM - sumT * sumM) / denominator * 600.0);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (!BenchGame::HasDisplay())
        return 1;
    if (!InitEngine())
        return 1;
    if (options.scenes.empty())
        options.scenes = DefaultCycle();
    std::vector<std::string> cycle;
    for (const std::string& scene : options.scenes)
    {
        if (BenchGame::Logic()->Scenes().sceneList.Contains(Hash_String(scene)))
            cycle.push_back(scene);
        else
            std::printf("%s: not in the scene list, left out of the cycle\n", scene.c_str());
    }
    if (cycle.empty())
    {
        std::printf("no scene to cycle through\n");
        ShutdownEngine();
        return 1;
    }

    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("soak: %.1f minutes cycling", options.minutes);
    for (const std::string& scene : cycle)
        std::printf(" %s", scene.c_str());
    std::printf(" (%d frames each), LP_NUM_THREADS=%s\n", options.dwell, threads ? threads : "(unset)");
    std::printf("  %8s  %12s  %6s  %s\n", "seconds", "resident MiB", "cycle", "scene");
    std::fflush(stdout);

    const double start = Seconds(CLOCK_MONOTONIC);
    const double end = start + options.minutes * 60.0;
    double nextReading = start;
    std::vector<Reading> readings;
    int cycles = 0;
    // Cycles are counted from 0; the printed number is the cycle under way (from 1).
    const auto read = [&](double now, int under, std::size_t scene) {
        readings.push_back({now - start, BenchGame::ResidentKiB(), under, scene});
        std::printf("  %8.1f  %12.1f  %6d  %s\n", now - start, MiB(readings.back().kib), under + 1,
                    cycle[scene].c_str());
        if (options.detail)
            PrintDetail();
        std::fflush(stdout);
        nextReading += options.interval;
    };
    bool stuck = false;
    std::size_t shown = cycle.size() - 1;
    while (!stuck && Seconds(CLOCK_MONOTONIC) < end)
    {
        for (std::size_t scene = 0; scene < cycle.size(); ++scene)
        {
            // Shows the scene (the frames its load takes are frames of the run like any other), then plays it.
            if (!BenchGame::Show(cycle[scene]))
            {
                std::printf("%s: not shown after 900 frames; the soak stops\n", cycle[scene].c_str());
                stuck = true;
                break;
            }
            shown = scene;
            for (int frame = 0; frame < options.dwell; ++frame)
            {
                RunFrame(static_cast<float>(FramePeriod));
                const double now = Seconds(CLOCK_MONOTONIC);
                if (now >= nextReading)
                    read(now, cycles, scene);
            }
        }
        ++cycles;
    }
    read(Seconds(CLOCK_MONOTONIC), std::max(cycles - 1, 0), shown);
    ShutdownEngine();

    // The readings taken once the first cycle was over.
    long long low = 0, high = 0;
    std::size_t later = 0;
    for (const Reading& reading : readings)
    {
        if (reading.cycle < 1)
            continue;
        low = later == 0 ? reading.kib : std::min(low, reading.kib);
        high = later == 0 ? reading.kib : std::max(high, reading.kib);
        ++later;
    }
    std::printf("\n%d cycles in %.1f s\n", cycles, readings.back().seconds);
    if (later < 2)
    {
        std::printf("  too few readings after the first cycle to judge (run longer)\n");
        return 0;
    }
    const double spreadMB = static_cast<double>(high - low) * 1024.0 / 1e6;
    std::printf("  after the first cycle: %.1f to %.1f MiB, a spread of %.2f MB against %.0f MB: %s\n", MiB(low),
                MiB(high), spreadMB, FlatTargetMB, spreadMB <= FlatTargetMB ? "ok" : "MISSED");
    std::printf("  first reading %.1f MiB, last %.1f MiB\n", MiB(readings.front().kib), MiB(readings.back().kib));
    PrintLaterReadings(readings, cycle);
    return 0;
}
