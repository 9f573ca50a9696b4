// What the benchmarks that run the whole game share: the scene list, showing a scene through the game's
// own scene change, and the process's memory as the kernel counts it. Header-only; each benchmark program
// that includes it is one translation unit. Main thread only, between InitEngine and ShutdownEngine.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/glew.h>
#include <nlohmann/json.hpp>

#include "app/MainLoop.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/MessageData.hpp"
#include "core/SerialSystem.hpp"
#include "core/System.hpp"
#include "core/WindowSystem.hpp"

namespace BenchGame
{

inline Vesk::GameLogicSystem* Logic()
{
    return static_cast<Vesk::GameLogicSystem*>(Vesk::EngineInstance()->At(Vesk::SystemPlace::GameLogic));
}

// Whether the argument starts with the prefix (an option such as "--frames="), and the rest of it.
inline bool TakeOption(const std::string& argument, const char* prefix, std::string& value)
{
    const std::string p(prefix);
    if (argument.compare(0, p.size(), p) != 0)
        return false;
    value = argument.substr(p.size());
    return true;
}

// The names of a comma-separated list, empty ones left out.
inline std::vector<std::string> SplitNames(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start)
            names.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return names;
}

// Whether the process has an X display, with the hint to run under Xvfb on the error stream when not.
inline bool HasDisplay()
{
    if (std::getenv("DISPLAY"))
        return true;
    std::fprintf(stderr, "needs an X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
    return false;
}

// The scene names of the pack's scene list, in its order.
inline std::vector<std::string> ListedScenes()
{
    std::vector<std::string> names;
    std::ifstream file(std::string(Vesk::SerialSystem::DataFolder) + "Scenes.json");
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

// Whether the scene is the shown, fully loaded scene with no change pending.
inline bool Shown(const std::string& name)
{
    Vesk::GameLogicSystem* logic = Logic();
    const Vesk::Hash_String scene(name);
    return logic->Scenes().Current() == scene && !logic->Serial().LoadPending() && logic->Scenes().Next() == scene;
}

// Requests the scene with the scene message a level-change effect sends and runs frames until it is shown
// (false after maxFrames frames).
inline bool Show(const std::string& name, int maxFrames = 900)
{
    const Vesk::Hash_String scene(name);
    if (Logic()->Scenes().Current() != scene)
        (new Vesk::SceneMessageData(scene))->Post();
    for (int i = 0; i < maxFrames; ++i)
    {
        if (Shown(name))
            return true;
        Vesk::RunFrame(static_cast<float>(Vesk::FramePeriod));
    }
    return false;
}

// The frame in the back buffer, bottom row first, RGBA: read before the frame's swap.
inline void ReadBackBuffer(std::vector<unsigned char>& pixels)
{
    const int width = Vesk::ScreenWidth(), height = Vesk::ScreenHeight();
    pixels.resize(static_cast<std::size_t>(width) * height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

inline double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double MiB(long long kib) { return static_cast<double>(kib) / 1024.0; }

// A "Name:  value kB" line of /proc/self/status, in KiB (0 when absent).
inline long long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
    {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stoll(line.substr(prefix.size()));
    }
    return 0;
}

inline long long ResidentKiB() { return StatusKiB("VmRSS"); }
inline long long PeakResidentKiB() { return StatusKiB("VmHWM"); }

// Starts the peak resident figure (VmHWM) again from the present resident size; false where the kernel
// does not allow it.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Resident memory by where it lives, from /proc/self/smaps, in KiB.
struct ResidentParts
{
    long long softwareGl = 0; // the GL driver's code and data mapped from its libraries (LLVM, Mesa)
    long long heap = 0;       // [heap] and anonymous mappings: malloc'd memory, render targets, textures
    long long shared = 0;     // shared memory: the X server's copy of the window image
    long long ownCode = 0;    // the program's own file
    long long otherFiles = 0; // every other library and file
    long long stack = 0;
};

inline ResidentParts ReadResidentParts()
{
    ResidentParts parts;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    std::string self;
    {
        char buffer[4096];
        const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        if (length > 0)
            self.assign(buffer, static_cast<std::size_t>(length));
    }
    while (std::getline(smaps, line))
    {
        if (line.empty())
            continue;
        // A mapping's first line: "start-end perms offset dev inode [name]".
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' '))
        {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode;
            fields >> range >> perms >> offset >> device >> inode;
            // An anonymous mapping has no name field: the last mapping's name must not carry over.
            name.clear();
            std::getline(fields >> std::ws, name);
            continue;
        }
        if (line.compare(0, 4, "Rss:") != 0)
            continue;
        const long long kib = std::stoll(line.substr(4));
        const auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
        if (has("libLLVM") || has("/dri/") || has("libgallium") || has("libglapi") || has("libGLX_mesa"))
            parts.softwareGl += kib;
        else if (name.empty() || name == "[heap]")
            parts.heap += kib;
        else if (has("SYSV") || has("/dev/shm") || has("memfd:"))
            parts.shared += kib;
        else if (name == "[stack]")
            parts.stack += kib;
        else if (!self.empty() && name == self)
            parts.ownCode += kib;
        else
            parts.otherFiles += kib;
    }
    return parts;
}

inline void PrintResidentParts(const ResidentParts& parts)
{
    std::printf("    software GL libraries %7.1f MiB\n", MiB(parts.softwareGl));
    std::printf("    heap and anonymous    %7.1f MiB\n", MiB(parts.heap));
    std::printf("    shared (window image) %7.1f MiB\n", MiB(parts.shared));
    std::printf("    program file          %7.1f MiB\n", MiB(parts.ownCode));
    std::printf("    other files           %7.1f MiB\n", MiB(parts.otherFiles));
    std::printf("    stack                 %7.1f MiB\n", MiB(parts.stack));
}

} // namespace BenchGame
