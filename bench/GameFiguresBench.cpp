// The game's start-up, memory and level-load figures, each printed against its target. One figure per run,
// since two of them only mean something in a fresh process; bench/game_figures runs every figure on every
// shipped level under a virtual 1920x1080 X server with LP_NUM_THREADS=8.
//
//   --figure=first-frame   Starts the engine as the game's main does and shows frames at the main loop's
//                          pace, reading each back before its swap. Reports the seconds from the process's
//                          launch (its start as the kernel records it) to the first frame presented, the
//                          first frame that is not black, and the first such frame of "Game_SplashScreen";
//                          target: the splash screen within 0.8 s. The read-back time is left out.
//   --figure=memory --scene=NAME [--frames=N]
//                          Shows the main menu for two seconds and then the scene, as a player reaches a
//                          level (what the menu leaves behind, such as its render targets, stays in the
//                          figure), starts the peak resident figure (VmHWM) again, runs N frames
//                          (default 300) and reports the peak resident memory in the scene against 150 MiB,
//                          with the process's peak since launch and where the resident memory lives. A
//                          player opens the pause menu: in the second third of the frames Escape goes in
//                          through the input system's key callback, as a key press does, and again to
//                          resume; the figure includes those frames, and the peak before them is printed
//                          too. The breakdown counts the bytes of the textures resident (naming the
//                          largest) and of the light pass's render targets, and what malloc holds.
//   --figure=load --scene=NAME [--repeats=N] [--after-levels]
//                          Loads the scene's level file N times (default 20) into buffers of its own after
//                          its archetype file, as the loading task does, and parses the same file with the
//                          JSON library alone: once after each load, before the teardown (both see the same
//                          machine), and N times on its own before the loads. Reports the first load's
//                          time and the mean of the later ones against three times the parse on its own
//                          (the target) and, for comparison, the parse after each load. With
//                          --after-levels the levels listed before the scene are loaded and cleared first,
//                          as a player's way through the game does: the first load then finds what earlier
//                          levels left (the pools' blocks, names, skeleton data) as it does in the game.
//
//   --figure=heaviest      Prints the name of the heaviest level of the scene list: of the scenes named
//                          "Game_Level...", the one whose level and archetype files are largest together
//                          (of every scene when none is so named).
//
// Timings on a shared machine are noisy (run a figure several times; bench/game_figures reports the median
// of fresh runs); resident memory is not. The exit code is 0 whether or not a target is met.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "GameRun.hpp"
#include "app/InitEngine.hpp"
#include "core/CommandLine.hpp"
#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/InputSystem.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SceneList.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerLighting.hpp"
#include "render/Texture.hpp"

namespace
{

using namespace Vesk;
using BenchGame::MiB;
using BenchGame::Seconds;

constexpr double FirstFrameTarget = 0.8;
constexpr double PeakTargetMiB = 150.0;
constexpr double LoadRatioTarget = 3.0;
constexpr std::size_t LargestTexturesShown = 6;
constexpr const char* MenuScene = "Game_MainMenu";
constexpr int MenuFrames = 60;
constexpr int ClosingAnimaticFrames = 900;

const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

struct Options
{
    std::string figure;
    std::string scene;
    int frames = 300;
    int repeats = 20;
    bool afterLevels = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        std::string value;
        if (BenchGame::TakeOption(argument, "--figure=", value))
            options.figure = value;
        else if (BenchGame::TakeOption(argument, "--scene=", value))
            options.scene = value;
        else if (BenchGame::TakeOption(argument, "--frames=", value))
            options.frames = std::max(1, std::atoi(value.c_str()));
        else if (BenchGame::TakeOption(argument, "--repeats=", value))
            options.repeats = std::max(1, std::atoi(value.c_str()));
        else if (argument == "--after-levels")
            options.afterLevels = true;
        else
        {
            std::fprintf(stderr, "unknown option %s\n", argument.c_str());
            return false;
        }
    }
    const bool known = options.figure == "first-frame" || options.figure == "memory" || options.figure == "load" ||
                       options.figure == "heaviest";
    const bool sceneless = options.figure == "first-frame" || options.figure == "heaviest";
    if (!known || (!sceneless && options.scene.empty()))
    {
        std::fprintf(stderr, "usage: --figure=first-frame | --figure=memory --scene=NAME [--frames=N] | "
                             "--figure=load --scene=NAME [--repeats=N] [--after-levels] | --figure=heaviest\n");
        return false;
    }
    return true;
}

// The process's launch on the boot-time clock: its start time in /proc/self/stat (field 22, clock ticks
// since boot; a resolution of 10 ms).
double LaunchSeconds()
{
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces: the fields after it are counted from its closing bracket.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i)
    {
    }
    unsigned long long ticks = 0;
    fields >> ticks;
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double SinceLaunch(double launch) { return Seconds(CLOCK_BOOTTIME) - launch; }

// Whether the frame in the back buffer shows anything: at least one pixel in a thousand with a colour
// channel above 16 (of 255).
bool BackBufferLit()
{
    static std::vector<unsigned char> pixels;
    BenchGame::ReadBackBuffer(pixels);
    const int width = ScreenWidth(), height = ScreenHeight();
    std::size_t lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        lit += std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) > 16 ? 1 : 0;
    return lit * 1000 >= static_cast<std::size_t>(width) * height;
}

int FirstFrame()
{
    const double launch = LaunchSeconds();
    const double atMain = SinceLaunch(launch);
    const char* none[] = {"emberlow"};
    CheckCommandSwitches(1, none, std::cerr);
    if (!InitEngine())
        return 1;
    const double engineReady = SinceLaunch(launch);

    // The main loop's pace: its first frame one frame period after it starts, each later one a period
    // after the one before, or at once when that one took longer.
    const double period = FramePeriod;
    double frameStart = Seconds(CLOCK_MONOTONIC) + period;
    double readBack = 0.0;
    double firstPresented = -1.0, firstLit = -1.0, splashLit = -1.0;
    int frames = 0, litFrame = -1, splashFrame = -1;
    // Each frame: when it was presented, the seconds of its update and draw, what it showed.
    struct Shown
    {
        double presented, work;
        bool splash, lit;
    };
    std::vector<Shown> timeline;
    const Hash_String splash("Game_SplashScreen");
    while (splashLit < 0.0 && frames < 600)
    {
        const double wait = frameStart - Seconds(CLOCK_MONOTONIC);
        if (wait > 0.0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        frameStart = Seconds(CLOCK_MONOTONIC);
        StepSystems(static_cast<float>(FramePeriod));
        DrawFrame();
        const bool showsSplash = BenchGame::Logic()->Scenes().Current() == splash &&
                                 !BenchGame::Logic()->Serial().LoadPending();
        const double readStart = Seconds(CLOCK_MONOTONIC);
        const bool lit = BackBufferLit();
        readBack += Seconds(CLOCK_MONOTONIC) - readStart;
        PresentFrame();
        const double presented = SinceLaunch(launch) - readBack;
        ++frames;
        timeline.push_back({presented, readStart - frameStart, showsSplash, lit});
        if (firstPresented < 0.0)
            firstPresented = presented;
        if (lit && firstLit < 0.0)
        {
            firstLit = presented;
            litFrame = frames;
        }
        if (lit && showsSplash)
        {
            splashLit = presented;
            splashFrame = frames;
        }
        frameStart += period;
    }
    ShutdownEngine();

    std::printf("first frame, %dx%d, LP_NUM_THREADS=%s (seconds since launch)\n", ScreenWidth(), ScreenHeight(),
                std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)");
    std::printf("  main entered            %6.3f\n", atMain);
    std::printf("  engine started          %6.3f\n", engineReady);
    std::printf("  first frame presented   %6.3f\n", firstPresented);
    std::printf("  first non-black frame   %6.3f (frame %d)\n", firstLit, litFrame);
    std::printf("  splash screen shown     %6.3f (frame %d) against %.1f s: %s\n", splashLit, splashFrame,
                FirstFrameTarget, Verdict(splashLit >= 0.0 && splashLit <= FirstFrameTarget));
    std::printf("  read-back left out      %6.3f\n", readBack);
    std::printf("  frame  presented  update+draw  shows\n");
    for (std::size_t i = 0; i < timeline.size(); ++i)
        std::printf("  %5zu  %9.3f  %11.3f  %s%s\n", i + 1, timeline[i].presented, timeline[i].work,
                    timeline[i].splash ? "splash screen" : "not yet the splash screen", timeline[i].lit ? ", not black" : ", black");
    return 0;
}

// Escape pressed and let go, one frame each, through the key callback a real key press reaches.
void TapEscape()
{
    InputSystem::OnKey(WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    RunFrame(static_cast<float>(FramePeriod));
    InputSystem::OnKey(WindowHandle(), GLFW_KEY_ESCAPE, 0, GLFW_RELEASE, 0);
    RunFrame(static_cast<float>(FramePeriod));
}

// A level that ends in the closing animatic: Olvi is set down at its trigger, whose own cause starts it,
// and frames run while the scene is shown (at most ClosingAnimaticFrames). Answers the frames run, 0 for a
// scene without the trigger.
int PlayClosingAnimatic(const std::string& scene)
{
    SceneBuffer& shown = BenchGame::Logic()->FrontBuffer();
    GameObject* trigger = shown.FindByName(Hash_String("EndAnimaticTrigger"));
    GameObject* olvi = shown.FindByName(Hash_String("Olvi"));
    Transform* at = trigger ? trigger->GetComponent<Transform>() : nullptr;
    Transform* player = olvi ? olvi->GetComponent<Transform>() : nullptr;
    if (!at || !player)
        return 0;
    player->position = at->position;
    player->dirty = true;
    int frames = 0;
    while (frames < ClosingAnimaticFrames && BenchGame::Shown(scene))
    {
        RunFrame(static_cast<float>(FramePeriod));
        ++frames;
    }
    return frames;
}

double TargetMiB(const Framebuffer* target)
{
    return target ? static_cast<double>(target->Bytes()) / (1024.0 * 1024.0) : 0.0;
}

int Memory(const Options& options)
{
    if (!InitEngine())
        return 1;
    // Every level is reached through the main menu.
    const bool throughMenu = options.scene != MenuScene && BenchGame::Show(MenuScene);
    for (int i = 0; throughMenu && i < MenuFrames; ++i)
        RunFrame(static_cast<float>(FramePeriod));
    if (!BenchGame::Show(options.scene))
    {
        std::printf("%s: not shown after 900 frames\n", options.scene.c_str());
        ShutdownEngine();
        return 1;
    }
    const long long peakBefore = BenchGame::PeakResidentKiB();
    const bool reset = BenchGame::ResetPeakResident();
    const int pauseAt = options.frames / 3, resumeAt = 2 * options.frames / 3;
    long long peakUnpaused = 0;
    bool pausedShown = false;
    std::size_t pausedTextureBytes = 0;
    for (int i = 0; i < options.frames; ++i)
    {
        if (i == pauseAt || i == resumeAt)
        {
            if (i == pauseAt)
                peakUnpaused = BenchGame::PeakResidentKiB();
            TapEscape();
            ++i; // the tap ran two frames
            continue;
        }
        RunFrame(static_cast<float>(FramePeriod));
        if (i > pauseAt && i < resumeAt)
        {
            pausedShown = pausedShown || Paused();
            pausedTextureBytes = std::max(pausedTextureBytes, Texture::ResidentBytes());
        }
    }
    const long long peakPaused = BenchGame::PeakResidentKiB();
    const int animaticFrames = PlayClosingAnimatic(options.scene);
    const long long peakInScene = BenchGame::PeakResidentKiB();
    const long long peakSinceLaunch = std::max(peakBefore, peakInScene);
    std::printf("memory in %s, %d frames at %dx%d, LP_NUM_THREADS=%s\n", options.scene.c_str(), options.frames,
                ScreenWidth(), ScreenHeight(), std::getenv("LP_NUM_THREADS") ? std::getenv("LP_NUM_THREADS") : "(unset)");
    std::printf("  reached %s\n", throughMenu ? "through the main menu, as a player does" : "directly");
    if (!reset)
        std::printf("  (the peak could not be started again: the figure in the scene is the peak since launch)\n");
    std::printf("  pause menu open in frames %d to %d: %s\n", pauseAt, resumeAt,
                pausedShown ? "the game was paused" : "THE GAME DID NOT PAUSE");
    std::printf("  peak resident in the scene %7.1f MiB against %.0f MiB: %s (the pause menu%s included)\n",
                MiB(peakInScene), PeakTargetMiB, Verdict(MiB(peakInScene) < PeakTargetMiB),
                animaticFrames > 0 ? " and the closing animatic" : "");
    std::printf("  peak before the pause menu %7.1f MiB\n", MiB(peakUnpaused));
    if (animaticFrames > 0)
        std::printf("  peak before the closing animatic %7.1f MiB; the animatic ran %d frames in the scene\n",
                    MiB(peakPaused), animaticFrames);
    std::printf("  peak resident since launch %7.1f MiB\n", MiB(peakSinceLaunch));
    std::printf("  resident now               %7.1f MiB, of which\n", MiB(BenchGame::ResidentKiB()));
    BenchGame::PrintResidentParts(BenchGame::ReadResidentParts());
    const ManagerLighting* lighting = LightingManager();
    double targets = 0.0;
    if (lighting)
        targets = TargetMiB(lighting->LightMap()) + TargetMiB(lighting->Bright()) + TargetMiB(lighting->Blur(0)) +
                  TargetMiB(lighting->Blur(1));
    std::printf("  in the heap: textures resident %zu, %.1f MiB (%.1f MiB with the pause menu open); light-pass "
                "targets %.1f MiB\n",
                Texture::ResidentCount(), static_cast<double>(Texture::ResidentBytes()) / (1024.0 * 1024.0),
                static_cast<double>(pausedTextureBytes) / (1024.0 * 1024.0), targets);
    const std::vector<const Texture*> largest = Texture::Residents();
    std::printf("  the largest textures resident:");
    for (std::size_t i = 0; i < largest.size() && i < LargestTexturesShown; ++i)
        std::printf("%s %s %dx%d %.2f MiB", i ? "," : "", std::filesystem::path(largest[i]->path).filename().c_str(),
                    largest[i]->width, largest[i]->height, static_cast<double>(largest[i]->Bytes()) / (1024.0 * 1024.0));
    std::printf("\n");
    // What the allocator holds: the driver's shader and draw state, the objects, the render targets and
    // textures (mapped blocks); the heap's free space is resident memory that holds nothing.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("  malloc: %.1f MiB in use (%.1f MiB of it in mapped blocks), %.1f MiB free in its heaps\n",
                static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0),
                static_cast<double>(heap.hblkhd) / (1024.0 * 1024.0),
                static_cast<double>(heap.fordblks) / (1024.0 * 1024.0));
    ShutdownEngine();
    return 0;
}

// What a timed step cost besides its time on the clock: the thread's CPU time (which leaves out the time
// it waited for a core of the shared machine) and its page faults. Read just outside the clock's window.
struct Cost
{
    double cpu = 0.0;
    long faults = 0;

    static Cost Now()
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {Seconds(CLOCK_THREAD_CPUTIME_ID), usage.ru_minflt + usage.ru_majflt};
    }
    Cost operator-(const Cost& before) const { return {cpu - before.cpu, faults - before.faults}; }
};

double ParseOnce(const std::string& path, Cost* cost = nullptr)
{
    const Cost before = cost ? Cost::Now() : Cost{};
    double seconds = 0.0;
    {
        const auto start = std::chrono::steady_clock::now();
        std::ifstream in(path);
        nlohmann::json document;
        in >> document;
        asm volatile("" : : "r"(&document) : "memory");
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (cost)
            *cost = Cost::Now() - before; // before the document is freed, which the clock leaves out too
    }
    return seconds;
}

int Load(const Options& options)
{
    EventSystem bus;
    bus.Init();
    SceneList list;
    list.Read(std::string(SerialSystem::DataFolder) + "Scenes.json");
    const Hash_String name(options.scene);
    if (!list.Contains(name))
    {
        std::printf("%s: not in the scene list\n", options.scene.c_str());
        return 1;
    }
    const auto& files = *list.Find(name);
    SceneBuffers buffers;
    SerialSystem serial(buffers);
    std::vector<std::string> before;
    for (const std::string& listed : BenchGame::ListedScenes())
    {
        if (listed == options.scene)
            break;
        if (options.afterLevels && listed.rfind("Game_Level", 0) == 0 && list.Contains(Hash_String(listed)))
            before.push_back(listed);
    }
    for (const std::string& level : before)
    {
        const auto& earlier = *list.Find(Hash_String(level));
        serial.LoadFile(earlier.second, SerialSystem::Archetypes);
        serial.LoadFile(earlier.first, SerialSystem::Level);
        buffers.Back().Clear();
        buffers.Back().ClearArchetypes();
        bus.Update(0.0f);
    }
    serial.LoadFile(files.second, SerialSystem::Archetypes);
    const std::string levelPath = serial.DataPath(files.first.str());

    double alone = 0.0;
    Cost aloneCost;
    for (int i = 0; i < options.repeats; ++i)
    {
        Cost cost;
        alone += ParseOnce(levelPath, &cost);
        aloneCost.cpu += cost.cpu;
        aloneCost.faults += cost.faults;
    }
    // The first load pays once for what the level's objects share across loads (the skeleton data of
    // their skeletons, first allocations); the figure is given for it and for the loads after it.
    std::vector<double> loads, parses;
    std::vector<Cost> loadCosts;
    std::size_t objects = 0;
    for (int i = 0; i < options.repeats; ++i)
    {
        const Cost before = Cost::Now();
        const auto start = std::chrono::steady_clock::now();
        serial.LoadFile(files.first, SerialSystem::Level);
        loads.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        loadCosts.push_back(Cost::Now() - before);
        parses.push_back(ParseOnce(levelPath));
        objects = buffers.Back().objects.size();
        buffers.Back().Clear();
        bus.Update(0.0f);
    }
    const auto mean = [](const std::vector<double>& values, std::size_t from) {
        double sum = 0.0;
        for (std::size_t i = from; i < values.size(); ++i)
            sum += values[i];
        return values.size() > from ? sum / static_cast<double>(values.size() - from) : 0.0;
    };
    const double parseAlone = alone / options.repeats, parseAfter = mean(parses, 0);
    const double first = loads.front(), later = options.repeats > 1 ? mean(loads, 1) : first;
    std::printf("level load of %s (%s, %zu objects), %d loads\n", options.scene.c_str(), files.first.str().c_str(),
                objects, options.repeats);
    if (options.afterLevels)
    {
        std::string names;
        for (const std::string& level : before)
            names += (names.empty() ? "" : ", ") + level;
        std::printf("  after the levels before it: %s\n", names.empty() ? "(none)" : names.c_str());
    }
    std::printf("  parse on its own             %8.3f ms\n", 1000.0 * parseAlone);
    std::printf("  parse after each load        %8.3f ms\n", 1000.0 * parseAfter);
    const auto row = [&](const char* what, double seconds) {
        std::printf("  %-28s %8.3f ms: %.2fx the parse on its own, %.2fx the parse after it, against %.1fx: %s\n", what,
                    1000.0 * seconds, seconds / parseAlone, seconds / parseAfter, LoadRatioTarget,
                    Verdict(seconds / parseAlone <= LoadRatioTarget));
    };
    row("first load", first);
    row("later loads (mean)", later);
    // The mean of a shared machine moves with what else runs; the quickest and the middle load move less.
    if (loads.size() > 1)
    {
        std::vector<double> sorted(loads.begin() + 1, loads.end());
        std::sort(sorted.begin(), sorted.end());
        std::vector<double> parsesSorted = parses;
        std::sort(parsesSorted.begin(), parsesSorted.end());
        std::printf("  later loads: quickest %.3f ms, median %.3f ms; parse after a load: quickest %.3f ms, "
                    "median %.3f ms (quickest load %.2fx the quickest parse)\n",
                    1000.0 * sorted.front(), 1000.0 * sorted[sorted.size() / 2], 1000.0 * parsesSorted.front(),
                    1000.0 * parsesSorted[parsesSorted.size() / 2], sorted.front() / parsesSorted.front());
    }
    // The same steps in the thread's CPU time, which moves less with what else runs on the machine.
    double laterCpu = 0.0;
    long laterFaults = 0;
    for (std::size_t i = 1; i < loadCosts.size(); ++i)
    {
        laterCpu += loadCosts[i].cpu;
        laterFaults += loadCosts[i].faults;
    }
    const double laterCount = loadCosts.size() > 1 ? static_cast<double>(loadCosts.size() - 1) : 0.0;
    const double cpuAlone = aloneCost.cpu / options.repeats;
    const double cpuLater = laterCount > 0.0 ? laterCpu / laterCount : loadCosts.front().cpu;
    std::printf("  in CPU time: parse on its own %.3f ms, first load %.3f ms (%.2fx), later loads (mean) %.3f ms "
                "(%.2fx)\n",
                1000.0 * cpuAlone, 1000.0 * loadCosts.front().cpu, loadCosts.front().cpu / cpuAlone, 1000.0 * cpuLater,
                cpuLater / cpuAlone);
    std::printf("  page faults: parse on its own %.1f, first load %ld, later loads (mean) %.1f\n",
                static_cast<double>(aloneCost.faults) / options.repeats, loadCosts.front().faults,
                laterCount > 0.0 ? static_cast<double>(laterFaults) / laterCount
                                 : static_cast<double>(loadCosts.front().faults));
    return 0;
}

int Heaviest()
{
    SceneList list;
    list.Read(std::string(SerialSystem::DataFolder) + "Scenes.json");
    std::string heaviest;
    bool heaviestIsLevel = false;
    std::uintmax_t heaviestBytes = 0;
    for (const std::string& name : BenchGame::ListedScenes())
    {
        const auto* files = list.Find(Hash_String(name));
        if (!files)
            continue;
        std::uintmax_t bytes = 0;
        for (const std::string& file : {files->first.str(), files->second.str()})
        {
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(std::string(SerialSystem::DataFolder) + file, error);
            bytes += error ? 0 : size;
        }
        const bool level = name.rfind("Game_Level", 0) == 0;
        if (heaviest.empty() || (level && !heaviestIsLevel) || (level == heaviestIsLevel && bytes > heaviestBytes))
        {
            heaviest = name;
            heaviestIsLevel = level;
            heaviestBytes = bytes;
        }
    }
    if (heaviest.empty())
        return 1;
    std::printf("%s\n", heaviest.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (options.figure == "load")
        return Load(options);
    if (options.figure == "heaviest")
        return Heaviest();
    if (!BenchGame::HasDisplay())
        return 1;
    if (options.figure == "first-frame")
        return FirstFrame();
    return Memory(options);
}
