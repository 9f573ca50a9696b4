// Records the keys of a play session, or plays the game driven by a recording. Run from the repository
// root (the game reads ./Kolt_Assets/):
//
//   replay record         plays the game and records its keys from the start to quitting (Shift+Escape)
//                         into a new ./Kolt_Assets/Replays/Recording_<n>.replay
//   replay play <file>    plays the game with the recording's keys fed in, frame by frame from the start;
//                         the keyboard keeps working, and the game goes on once the recording has ended
//
// Frames in which a scene loads are neither recorded nor played, so a recording made here replays on the
// same game frames in a test (tests/support/README.md says how).
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "core/InputSystem.hpp"
#include "editor/ReplayFeed.hpp"
#include "platform/clock/Clock.hpp"

namespace
{

int Usage()
{
    std::cerr << "usage: replay record\n       replay play <file.replay>" << std::endl;
    return 2;
}

void RunLoop()
{
    Vesk::Platform::SteadyClock clock;
    Vesk::RunMainLoop(clock);
}

int Record()
{
    // Made before the engine, so that its first polling is the recording's start.
    Vesk::ReplayRecorder recorder;
    Vesk::CheckWorkingFolder();
    if (!Vesk::InitEngine())
        return 1;
    RunLoop();
    const std::size_t frames = recorder.Frames().size();
    const std::string path = recorder.Save();
    Vesk::ShutdownEngine();
    if (path.empty())
    {
        std::cerr << "replay: could not write a recording into " << Vesk::ReplayFolder << std::endl;
        return 1;
    }
    std::cout << "replay: " << frames << " frames recorded into " << path << std::endl;
    return 0;
}

int Play(const std::string& path)
{
    const std::optional<std::vector<std::uint8_t>> bytes = Vesk::ReadWholeFile(path);
    if (!bytes)
    {
        std::cerr << "replay: " << path << " could not be opened" << std::endl;
        return 1;
    }
    Vesk::CheckWorkingFolder();
    if (!Vesk::InitEngine())
        return 1;
    // Read once the bus runs, which carries the reader's traces.
    Vesk::DecodedReplay replay = Vesk::DecodeReplay(bytes->data(), bytes->size(), path);
    if (Vesk::EncodeReplay(replay.frames).size() != bytes->size())
        std::cerr << "replay: " << path << " is cut short; what could be read is played" << std::endl;
    Vesk::ReplayFeed feed(std::move(replay.frames));
    struct Announcer
    {
        const Vesk::ReplayFeed& feed;
        bool told = false;
    } announcer{feed};
    Vesk::InputSystem::AddPollingHook(&announcer, [](void* owner) {
        auto* self = static_cast<Announcer*>(owner);
        if (!self->told && self->feed.Done())
        {
            self->told = true;
            std::cout << "replay: the recording has ended (" << self->feed.Length() << " frames)" << std::endl;
        }
    });
    RunLoop();
    Vesk::InputSystem::RemovePollingHooks(&announcer);
    Vesk::ShutdownEngine();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "record") == 0)
        return Record();
    if (argc == 3 && std::strcmp(argv[1], "play") == 0)
        return Play(argv[2]);
    return Usage();
}
