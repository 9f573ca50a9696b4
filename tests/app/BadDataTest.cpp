// One broken data file at a time, the way a player or an artist breaks them: the whole game (without a
// window) starts on a small pack with one file broken, and each case either ends start-up with exit
// code 1 or plays on with its fallback, and tells on the error stream which file is at fault and why.
// Every case runs in a process of its own, so a crash fails only its own row.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioImpl.hpp"
#include "audio/AudioSystem.hpp"
#include "core/System.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"
#include "platform/sound/SoundResult.hpp"
#include "support/EngineHarness.hpp"

namespace Vesk
{
namespace
{

namespace fs = std::filesystem;
using namespace SoundLayer;

constexpr const char* FlowData = "tests/fixtures/flow/Data_Assets/";
constexpr const char* AudioBuild = "Kolt_Assets/Audio_Assets/Build/";

const char* const Bank = R"({"Format": "EmberlowBank", "Version": 1, "Events": [
  {"Path": "event:/Test/Good", "Sound": "good.wav"},
  {"Path": "event:/Test/Other", "Sound": "other.wav"}]})";

const char* const Guids = "{01} bank:/Master\n{02} event:/Test/Good\n{03} event:/Test/Other\n";

// What a case does to one file of the pack (a path relative to the pack's root).
struct Break
{
    enum How
    {
        Nothing,
        Write,     // replace the file's bytes with text
        Remove,    // delete the file
        CutInHalf, // keep the first half of its bytes
        Folder,    // a folder in the file's place
        CopyFrom   // replace its bytes with those of a file under the repository root (text)
    };
    How how = Nothing;
    std::string file;
    std::string text;
};

// What the game must still do when it plays on.
enum class Fallback
{
    Ends,        // start-up ends (exit code 1): nothing to check
    SplashShown, // the splash screen's logo is shown
    SplashEmpty, // the splash screen is entered and shown without its logo, and frames go on
    AllPlays,    // both events play and the splash screen's logo is shown
    OtherSilent, // "event:/Test/Other" has no sound and ends at once, "event:/Test/Good" plays
    NoBank       // no event of the bank exists, and the splash screen is shown
};

struct Case
{
    const char* name;
    Break broken;
    int exitCode;
    // Texts the error stream (with the standard output folded in) must hold, in this order. None: the
    // game must say nothing at all.
    std::vector<std::string> messages;
    Fallback fallback;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pack: the flow fixture's scenes and an audio pack of one bank with two one-shots.
void BuildPack(const std::string& root)
{
    fs::create_directories(root + "Data_Assets");
    for (const auto& entry : fs::directory_iterator(FlowData))
        fs::copy_file(entry.path(), root + "Data_Assets/" + entry.path().filename().string());
    const std::string build = root + AudioBuild;
    Test::WriteFile(build + "GUIDs.txt", Guids);
    Test::WriteFile(build + "Desktop/Master.bank", Bank);
    Test::WriteFile(build + "Desktop/good.wav", Test::ToneWav(1.0));
    Test::WriteFile(build + "Desktop/other.wav", Test::ToneWav(1.0));
}

void Apply(const Break& broken, const std::string& root)
{
    const std::string path = root + broken.file;
    switch (broken.how)
    {
    case Break::Nothing:
        break;
    case Break::Write:
        Test::WriteFile(path, broken.text);
        break;
    case Break::Remove:
        fs::remove(path);
        break;
    case Break::CutInHalf:
    {
        const std::string bytes = ReadBytes(path);
        Test::WriteFile(path, bytes.substr(0, bytes.size() / 2));
        break;
    }
    case Break::Folder:
        fs::remove(path);
        fs::create_directories(path);
        break;
    case Break::CopyFrom:
        Test::WriteFile(path, ReadBytes(broken.text));
        break;
    }
}

std::string& PackRoot()
{
    static std::string root;
    return root;
}

void RemovePack() { fs::remove_all(PackRoot()); }

AudioImpl& Audio()
{
    return *static_cast<AudioSystem*>(EngineInstance()->At(SystemPlace::Audio))->Impl();
}

float Length(const char* event)
{
    auto found = Audio().instances.find(event);
    if (found == Audio().instances.end())
        return -1.0f;
    EventDescription* description = nullptr;
    found->second->GetDescription(&description);
    float seconds = -1.0f;
    description->GetLength(&seconds);
    return seconds;
}

PlaybackState StateAfterStart(Test::EngineHarness& harness, const char* event)
{
    EventInstance* instance = Audio().instances.at(event);
    instance->Start();
    harness.Frame();
    harness.Frame();
    PlaybackState state = PlaybackState::Stopped;
    instance->GetPlaybackState(&state);
    return state;
}

// Answers what is missing, or empty when the fallback holds.
std::string CheckFallback(Fallback fallback, Test::EngineHarness& harness)
{
    auto splashCollected = [&] {
        return harness.Logic().Scenes().Current() == "Game_SplashScreen" && !harness.Logic().Serial().LoadPending();
    };
    switch (fallback)
    {
    case Fallback::Ends:
        return "start-up went on";
    case Fallback::SplashShown:
        return harness.FramesUntil([&] { return harness.Shown("Logo") != nullptr; }) ? "" : "no logo";
    case Fallback::SplashEmpty:
        if (!harness.FramesUntil(splashCollected))
            return "the splash screen was never entered";
        for (int frame = 0; frame < 30; ++frame)
            harness.Frame();
        return harness.Shown("Logo") == nullptr ? "" : "a logo came from the broken file";
    case Fallback::AllPlays:
        if (StateAfterStart(harness, "event:/Test/Other") != PlaybackState::Playing ||
            StateAfterStart(harness, "event:/Test/Good") != PlaybackState::Playing)
            return "an event does not play";
        return CheckFallback(Fallback::SplashShown, harness);
    case Fallback::OtherSilent:
        if (Length("event:/Test/Other") != 0.0f || Length("event:/Test/Good") <= 0.0f)
            return "the bank's sounds are not as expected";
        if (StateAfterStart(harness, "event:/Test/Other") != PlaybackState::Stopped)
            return "the silent one-shot did not end";
        if (StateAfterStart(harness, "event:/Test/Good") != PlaybackState::Playing)
            return "the good event does not play";
        return CheckFallback(Fallback::SplashShown, harness);
    case Fallback::NoBank:
        if (Audio().instances.count("event:/Test/Good") != 0)
            return "an event of the bank exists";
        return CheckFallback(Fallback::SplashShown, harness);
    }
    return "unknown fallback";
}

// The body of every case's own process: never returns.
[[noreturn]] void RunGame(const Case& c)
{
    std::cout.rdbuf(std::cerr.rdbuf()); // one stream, in the order written
    PackRoot() = (fs::temp_directory_path() / ("emberlow_baddata_" + std::to_string(::getpid()))).string() + "/";
    fs::remove_all(PackRoot());
    std::atexit(&RemovePack); // also when start-up ends the process
    BuildPack(PackRoot());
    Apply(c.broken, PackRoot());
    std::string missing;
    {
        Test::EngineHarness harness(PackRoot() + "Data_Assets/", PackRoot());
        missing = CheckFallback(c.fallback, harness);
    }
    if (!missing.empty())
    {
        std::cerr << "fallback missing: " << missing << std::endl;
        std::exit(3);
    }
    std::exit(0);
}

// The messages as a POSIX extended expression: each literally, in order, anything between them.
std::string InOrder(const std::vector<std::string>& messages)
{
    if (messages.empty())
        return "^$";
    std::string expression;
    for (const std::string& message : messages)
    {
        if (!expression.empty())
            expression += ".*";
        for (char ch : message)
        {
            if (std::string("\\.[]{}()*+?^$|").find(ch) != std::string::npos)
                expression += '\\';
            expression += ch;
        }
    }
    return expression;
}

class BadDataTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(BadDataTest, SaysWhichFileAndWhyThenEndsOrPlaysOn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Case& c = GetParam();
    EXPECT_EXIT(RunGame(c), ::testing::ExitedWithCode(c.exitCode), InOrder(c.messages));
}

const char* const Scenes = "Data_Assets/Scenes.json";
const char* const Splash = "Data_Assets/Splash.json";
const char* const SplashArch = "Data_Assets/SplashArch.json";
const char* const Other = "Kolt_Assets/Audio_Assets/Build/Desktop/other.wav";
const char* const MasterBank = "Kolt_Assets/Audio_Assets/Build/Desktop/Master.bank";
const std::string SceneListFailure = "Data_Assets/Scenes.json: The scene list cannot be read: ";
const std::string SilentOther = "Desktop/other.wav: ";
const std::string BankFailure = "Desktop/Master.bank: the bank cannot be loaded: ";
const std::string LoadFailure = "CheckThreads: Loading thread threw an error!";

// The scene list with the splash screen's entry given, after the loading scene's.
std::string SceneListWithSplash(const std::string& entry)
{
    return R"({"Files": [{"Name": "Game_Loading", "File": "Loading.json", "Archetypes": "LoadingArch.json"}, )" +
           entry + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    OneFileAtATime, BadDataTest,
    ::testing::Values(
        Case{"NothingBroken", {}, 0, {}, Fallback::AllPlays},

        // The scene list: start-up cannot go on without it.
        Case{"SceneListEmpty", {Break::Write, Scenes, ""}, 1,
             {SceneListFailure + "[json.exception.parse_error.101] parse error at line 1, column 1", "unexpected end of input"},
             Fallback::Ends},
        Case{"SceneListCutOff", {Break::CutInHalf, Scenes, ""}, 1,
             {SceneListFailure + "[json.exception.parse_error.101] parse error at line"}, Fallback::Ends},
        Case{"SceneListNotJson", {Break::Write, Scenes, "Files: Loading, Splash\n"}, 1,
             {SceneListFailure + "[json.exception.parse_error.101]", "syntax error"}, Fallback::Ends},
        Case{"SceneListWrongType",
             {Break::Write, Scenes, SceneListWithSplash(R"({"Name": 5, "File": "Splash.json", "Archetypes": "SplashArch.json"})")},
             1, {SceneListFailure + "[json.exception.type_error"}, Fallback::Ends},
        Case{"SceneListAnArray", {Break::Write, Scenes, "[]"}, 1, {SceneListFailure + "it is not a JSON object"},
             Fallback::Ends},
        Case{"SceneListWithoutFiles", {Break::Write, Scenes, R"({"Scenes": []})"}, 1,
             {SceneListFailure + "it has no \"Files\" array"}, Fallback::Ends},
        Case{"SceneListFilesNotAnArray", {Break::Write, Scenes, R"({"Files": {}})"}, 1,
             {SceneListFailure + "it has no \"Files\" array"}, Fallback::Ends},
        Case{"SceneListMissing", {Break::Remove, Scenes, ""}, 1, {SceneListFailure + "there is no such file"},
             Fallback::Ends},
        Case{"SceneListAFolder", {Break::Folder, Scenes, ""}, 1, {SceneListFailure + "it is a folder, not a file"},
             Fallback::Ends},
        Case{"SceneListWithoutTheSplashScreen", {Break::Write, Scenes, SceneListWithSplash(R"({"Name": "Game_Other", "File": "Splash.json", "Archetypes": "SplashArch.json"})")},
             1, {"Data_Assets/Scenes.json: The scene list names no \"Game_SplashScreen\" scene"}, Fallback::Ends},
        // An entry that lacks a key ends the list there; the splash screen's entry keeps its name and
        // loads nothing.
        Case{"SceneListEntryWithoutAKey",
             {Break::Write, Scenes, SceneListWithSplash(R"({"Name": "Game_SplashScreen", "Archetypes": "SplashArch.json"})")},
             0, {"Data_Assets/Scenes.json: entry 2 of \"Files\" has no \"File\"; it and the entries after it are left out."},
             Fallback::SplashEmpty},

        // A level: the scene is entered with what could be read.
        Case{"LevelEmpty", {Break::Write, Splash, ""}, 0,
             {LoadFailure, "Data_Assets/Splash.json: [json.exception.parse_error.101]"}, Fallback::SplashEmpty},
        Case{"LevelCutOff", {Break::CutInHalf, Splash, ""}, 0,
             {LoadFailure, "Data_Assets/Splash.json: [json.exception.parse_error.101]"}, Fallback::SplashEmpty},
        Case{"LevelWrongType",
             {Break::Write, Splash, R"({"LightLevels": {"Bloom": 3}, "Scene": [{"Archetype": "Logo", "Name": "Logo"}]})"},
             0, {LoadFailure, "Data_Assets/Splash.json: [json.exception.type_error.302] type must be boolean"},
             Fallback::SplashEmpty},
        Case{"LevelWithoutScene", {Break::Write, Splash, R"({"Camera": {"Height": 1080.0}})"}, 0,
             {"Data_Assets/Splash.json: it has no \"Scene\" array"}, Fallback::SplashEmpty},
        Case{"LevelSceneNotAnArray", {Break::Write, Splash, R"({"Scene": {"Archetype": "Logo"}})"}, 0,
             {"Data_Assets/Splash.json: its \"Scene\" is not an array"}, Fallback::SplashEmpty},
        Case{"LevelMissing", {Break::Remove, Splash, ""}, 0,
             {"Data_Assets/Splash.json: cannot be loaded: there is no such file"}, Fallback::SplashEmpty},
        Case{"LevelNamesAnUnknownArchetype",
             {Break::Write, Splash, R"({"Scene": [{"Archetype": "Lgo", "Name": "Logo"}, {"Archetype": "Lgo", "Name": "Logo2"}]})"},
             0, {"Data_Assets/Splash.json: no archetype \"Lgo\" was loaded; the objects made from it are left out\n"},
             Fallback::SplashEmpty},
        Case{"LevelElementWithoutArchetype", {Break::Write, Splash, R"({"Scene": [{"Archtype": "Logo", "Name": "Logo"}]})"},
             0, {"Data_Assets/Splash.json: element 1 of \"Scene\" names no \"Archetype\"; it is left out"},
             Fallback::SplashEmpty},
        Case{"LoadingSceneNotJson", {Break::Write, "Data_Assets/Loading.json", "{"}, 0,
             {LoadFailure, "Data_Assets/Loading.json: [json.exception.parse_error.101]"}, Fallback::SplashShown},

        // Archetypes: the level's objects that need them are left out.
        Case{"ArchetypesNotJson", {Break::Write, SplashArch, "Archetypes"}, 0,
             {LoadFailure, "Data_Assets/SplashArch.json: [json.exception.parse_error.101]"}, Fallback::SplashEmpty},
        Case{"ArchetypesWithoutTheirArray", {Break::Write, SplashArch, R"({"Archetype": []})"}, 0,
             {"Data_Assets/SplashArch.json: it has no \"Archetypes\" array",
              "Data_Assets/Splash.json: no archetype \"Logo\" was loaded"},
             Fallback::SplashEmpty},
        Case{"ArchetypesWrongType", {Break::Write, SplashArch, R"({"Archetypes": [{"Name": ["Logo"], "Archetype": ""}]})"},
             0, {LoadFailure, "Data_Assets/SplashArch.json: [json.exception.type_error"}, Fallback::SplashEmpty},

        // Paths that climb out of the data folder.
        Case{"SceneFileClimbsOut",
             {Break::Write, Scenes, SceneListWithSplash(R"({"Name": "Game_SplashScreen", "File": "../Data_Assets/Splash.json", "Archetypes": "SplashArch.json"})")},
             0, {"../Data_Assets/Splash.json: refused: a scene file is a plain name inside"}, Fallback::SplashEmpty},
        Case{"SceneFileAbsolute",
             {Break::Write, Scenes, SceneListWithSplash(R"({"Name": "Game_SplashScreen", "File": "/etc/passwd", "Archetypes": "SplashArch.json"})")},
             0, {"/etc/passwd: refused: a scene file is a plain name inside"}, Fallback::SplashEmpty},
        Case{"BankNameClimbsOut", {Break::Write, "Kolt_Assets/Audio_Assets/Build/GUIDs.txt", "{01} bank:/../Desktop/Master\n{02} event:/Test/Good\n"},
             0, {"Refused bank name ../Desktop/Master"}, Fallback::NoBank},
        Case{"SoundClimbsOut",
             {Break::Write, MasterBank, R"({"Format": "EmberlowBank", "Version": 1, "Events": [{"Path": "event:/Test/Good", "Sound": "../Desktop/good.wav"}]})"},
             0, {BankFailure + "event event:/Test/Good: the sound is not a plain file name"}, Fallback::NoBank},

        // The audio pack.
        Case{"GuidListMissing", {Break::Remove, "Kolt_Assets/Audio_Assets/Build/GUIDs.txt", ""}, 1,
             {"Build/GUIDs.txt: The GUID couldn't be opened!\nThe audio GUID list cannot be read: there is no such file"},
             Fallback::Ends},
        Case{"BankMissing", {Break::Remove, MasterBank, ""}, 0, {BankFailure + "there is no such file"}, Fallback::NoBank},
        Case{"BankNotJson", {Break::Write, MasterBank, "Events: jump"}, 0,
             {BankFailure + "not JSON: [json.exception.parse_error.101]"}, Fallback::NoBank},
        Case{"BankOfAnotherVersion", {Break::Write, MasterBank, R"({"Format": "EmberlowBank", "Version": 2})"}, 0,
             {BankFailure + "\"Version\" is not 1"}, Fallback::NoBank},

        // One bad sound: its event is silent, the other plays.
        Case{"SoundMissing", {Break::Remove, Other, ""}, 0,
             {SilentOther + "there is no such file; silent: event:/Test/Other\n"}, Fallback::OtherSilent},
        Case{"SoundEmpty", {Break::Write, Other, ""}, 0, {SilentOther + "the file is empty; silent: event:/Test/Other\n"},
             Fallback::OtherSilent},
        Case{"SoundNotASound", {Break::Write, Other, "not a sound at all"}, 0,
             {SilentOther + "neither a WAV nor an OGG file; silent: event:/Test/Other\n"}, Fallback::OtherSilent},
        Case{"SoundHeaderCutOff", {Break::Write, Other, Test::ToneWav(1.0).substr(0, 20)}, 0,
             {SilentOther + "WAV: the \"fmt \" chunk is cut short; silent: event:/Test/Other\n"}, Fallback::OtherSilent},
        Case{"SoundWithSixChannels", {Break::Write, Other, Test::WavBytes(1, 6, 8000, 16, std::string(120, '\0'))}, 0,
             {SilentOther + "WAV: 6 channels (1 or 2 are read); silent: event:/Test/Other\n"}, Fallback::OtherSilent},
        Case{"SoundAnOggCutOff", {Break::CopyFrom, Other, "tests/fixtures/sound/CutHeaders.ogg"}, 0,
             {SilentOther + "OGG: a page is damaged or cut short"}, Fallback::OtherSilent}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Vesk
