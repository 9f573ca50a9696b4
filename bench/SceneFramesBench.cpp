// The game's own frames on its shipped scenes: the real engine (the game's systems and asset pack) shows
// each scene of the scene list in turn and runs a few hundred frames of it back to back, each frame
// timed by phase: update (every system's update), draw submission (the light pass, the sprite layers and
// the editor's frame) and swap (presenting, which on a software renderer also waits for the rasteriser
// to finish the frame). Reports the median and the 95th percentile of each phase's wall time and the
// whole frame's against the game's frame period (median within 33.3 ms, 95th percentile within 40 ms),
// and the process CPU time of each phase per frame (every rasteriser thread counted), which other work
// on a shared machine disturbs far less than the wall time.
//
// Run under xvfb-run -a -s "-screen 0 1920x1080x24" from the repository root; bench/scene_frames runs it
// with LP_NUM_THREADS 8 and 15. Options:
//   --scenes=A,B     the scenes to show, in that order (default: every scene of Scenes.json)
//   --frames=N       measured frames per scene (default 300)
//   --warmup=N       frames shown before measuring (default 30)
//   --screenshots=D  saves D/<scene>.png: one more frame after the measured ones, read back before its swap
// The exit code is 0 whether or not a target is met; the figures say it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <GL/glew.h>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/MessageData.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"

namespace
{

using namespace Vesk;

constexpr double MedianTarget = 33.3;
constexpr double P95Target = 40.0;

struct Options
{
    std::vector<std::string> scenes;
    int frames = 300;
    int warmup = 30;
    std::string screenshots;
};

bool StartsWith(const std::string& text, const char* prefix, std::string& rest)
{
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0)
        return false;
    rest = text.substr(p.size());
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        std::string value;
        if (StartsWith(argument, "--scenes=", value))
        {
            std::size_t start = 0;
            while (start <= value.size())
            {
                const std::size_t comma = std::min(value.find(',', start), value.size());
                if (comma > start)
                    options.scenes.push_back(value.substr(start, comma - start));
                start = comma + 1;
            }
        }
        else if (StartsWith(argument, "--frames=", value))
            options.frames = std::max(1, std::atoi(value.c_str()));
        else if (StartsWith(argument, "--warmup=", value))
            options.warmup = std::max(0, std::atoi(value.c_str()));
        else if (StartsWith(argument, "--screenshots=", value))
            options.screenshots = value;
        else
        {
            std::fprintf(stderr, "unknown option %s\n", argument.c_str());
            return false;
        }
    }
    return true;
}

// Wall and process CPU clocks, in milliseconds.
struct Reading
{
    double wall;
    double cpu;
};

double Milliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

Reading Now() { return {Milliseconds(CLOCK_MONOTONIC), Milliseconds(CLOCK_PROCESS_CPUTIME_ID)}; }

// One phase's figures over the measured frames.
struct Phase
{
    std::vector<double> wall;
    std::vector<double> cpu;

    void Add(const Reading& from, const Reading& to)
    {
        wall.push_back(to.wall - from.wall);
        cpu.push_back(to.cpu - from.cpu);
    }
};

// The nearest-rank percentile (0 to 100) of the values.
double Percentile(std::vector<double> values, double percent)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t rank = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(values.size()) + 0.999999);
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

// The scene names of the pack's scene list, in its order.
std::vector<std::string> ListedScenes()
{
    std::vector<std::string> names;
    std::ifstream file(std::string(SerialSystem::DataFolder) + "Scenes.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    if (list.is_object() && list.contains("Files") && list["Files"].is_array())
    {
        for (const nlohmann::json& record : list["Files"])
        {
            if (record.is_object() && record.contains("Name") && record["Name"].is_string())
                names.push_back(record["Name"].get<std::string>());
        }
    }
    return names;
}

GameLogicSystem* Logic() { return static_cast<GameLogicSystem*>(EngineInstance()->At(SystemPlace::GameLogic)); }

// Requests the scene and runs frames until it is the shown, fully loaded scene (false after 900 frames).
bool Show(const std::string& name)
{
    GameLogicSystem* logic = Logic();
    const Hash_String scene(name);
    if (logic->Scenes().Current() != scene)
        (new SceneMessageData(scene))->Post();
    for (int i = 0; i < 900; ++i)
    {
        if (logic->Scenes().Current() == scene && !logic->Serial().LoadPending() && logic->Scenes().Next() == scene)
            return true;
        RunFrame(static_cast<float>(FramePeriod));
    }
    return false;
}

void SaveBackBuffer(const std::string& folder, const std::string& scene)
{
    const int width = ScreenWidth(), height = ScreenHeight();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + "/" + scene + ".png";
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4))
        std::printf("screenshot: %s\n", path.c_str());
    else
        std::fprintf(stderr, "could not write %s\n", path.c_str());
}

const char* Verdict(bool met) { return met ? "ok" : "MISSED"; }

// One line of the closing summary.
struct Summary
{
    std::string scene;
    double median, p95, cpu;
};

Summary Report(const std::string& scene, int frames, const Phase& update, const Phase& draw, const Phase& swap,
               const Phase& frame)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\n%s: %d frames at %dx%d, LP_NUM_THREADS=%s\n", scene.c_str(), frames, ScreenWidth(), ScreenHeight(),
                threads ? threads : "(unset)");
    std::printf("  %-16s %12s %12s %16s %16s\n", "phase", "median ms", "p95 ms", "mean wall ms", "CPU ms/frame");
    const auto row = [](const char* name, const Phase& phase) {
        std::printf("  %-16s %12.2f %12.2f %16.2f %16.2f\n", name, Percentile(phase.wall, 50.0),
                    Percentile(phase.wall, 95.0), Mean(phase.wall), Mean(phase.cpu));
    };
    row("update", update);
    row("draw submission", draw);
    row("swap", swap);
    row("frame", frame);
    const double median = Percentile(frame.wall, 50.0), p95 = Percentile(frame.wall, 95.0);
    std::printf("  frame median %.2f ms against %.1f ms: %s\n", median, MedianTarget, Verdict(median <= MedianTarget));
    std::printf("  frame p95    %.2f ms against %.1f ms: %s\n", p95, P95Target, Verdict(p95 <= P95Target));
    std::printf("  frames a second at the median: %.1f (the loop asks for 30)\n", median > 0.0 ? 1000.0 / median : 0.0);
    return {scene, median, p95, Mean(frame.cpu)};
}

void PrintSummary(const std::vector<Summary>& lines)
{
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nSummary, LP_NUM_THREADS=%s (median within %.1f ms, p95 within %.1f ms):\n",
                threads ? threads : "(unset)", MedianTarget, P95Target);
    for (const Summary& line : lines)
        std::printf("  %-20s median %7.2f ms %-6s p95 %7.2f ms %-6s CPU %7.2f ms/frame\n", line.scene.c_str(),
                    line.median, Verdict(line.median <= MedianTarget), line.p95, Verdict(line.p95 <= P95Target),
                    line.cpu);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "needs an X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 1;
    }
    if (!InitEngine())
        return 1;
    if (ScreenWidth() != 1920 || ScreenHeight() != 1080)
        std::printf("note: the window is %dx%d, not 1920x1080 (Xvfb's screen: -screen 0 1920x1080x24)\n", ScreenWidth(),
                    ScreenHeight());
    if (options.scenes.empty())
    {
        options.scenes = ListedScenes();
    }

    std::vector<Summary> summary;
    for (const std::string& scene : options.scenes)
    {
        if (!Logic()->Scenes().sceneList.Contains(Hash_String(scene)))
        {
            std::printf("\n%s: not in the scene list, skipped\n", scene.c_str());
            continue;
        }
        if (!Show(scene))
        {
            std::printf("\n%s: not shown after 900 frames, skipped\n", scene.c_str());
            continue;
        }
        for (int i = 0; i < options.warmup; ++i)
            RunFrame(static_cast<float>(FramePeriod));
        glFinish();

        Phase update, draw, swap, frame;
        const float step = static_cast<float>(FramePeriod);
        for (int i = 0; i < options.frames; ++i)
        {
            const Reading start = Now();
            StepSystems(step);
            const Reading updated = Now();
            DrawFrame();
            const Reading drawn = Now();
            PresentFrame();
            const Reading presented = Now();
            update.Add(start, updated);
            draw.Add(updated, drawn);
            swap.Add(drawn, presented);
            frame.Add(start, presented);
        }
        summary.push_back(Report(scene, options.frames, update, draw, swap, frame));
        if (!options.screenshots.empty())
        {
            // One more frame, read back before its swap and left out of the figures.
            StepSystems(step);
            DrawFrame();
            SaveBackBuffer(options.screenshots, scene);
            PresentFrame();
        }
        std::fflush(stdout);
    }
    PrintSummary(summary);
    ShutdownEngine();
    return 0;
}
