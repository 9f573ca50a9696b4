#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "audio/AudioImpl.hpp"
#include "audio/AudioSystem.hpp"
#include "core/MessageData.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using Clock = std::chrono::steady_clock;

// OpenAL Soft's wave-file back-end, chosen through its own configuration. It reads the configuration
// once per process, before the first device opens, so every test of the process writes the same file
// (each device rewrites it when it opens and completes it when it closes).
struct WaveOutput
{
    std::string folder;
    std::string wav;

    static WaveOutput& Get()
    {
        static WaveOutput* output = new WaveOutput;
        return *output;
    }

private:
    WaveOutput()
    {
        folder = ::testing::TempDir() + "emberlow_wave_" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(folder);
        wav = folder + "render.wav";
        Vesk::Test::WriteFile(folder + "alsoft.conf", "[general]\nfrequency = 22050\nchannels = stereo\n"
                                                      "sample-type = int16\n[wave]\nfile = " +
                                                          wav + "\n");
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_CONF", (folder + "alsoft.conf").c_str(), 1);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Get().folder, error);
        });
    }
};

// sox's RMS amplitude (0..1) of a stretch of the file; -1 when sox cannot tell.
double Rms(const std::string& wav, double from, double to)
{
    const std::string command = "sox \"" + wav + "\" -n trim " + std::to_string(from) + " " +
                                std::to_string(to - from) + " stat 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1.0;
    char line[256];
    double rms = -1.0;
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        if (std::sscanf(line, "RMS amplitude: %lf", &rms) == 1 || std::sscanf(line, "RMS     amplitude: %lf", &rms) == 1)
            break;
    ::pclose(pipe);
    return rms;
}

double Seconds(const std::string& wav)
{
    FILE* pipe = ::popen(("soxi -D \"" + wav + "\" 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return 0.0;
    double seconds = 0.0;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = 0.0;
    ::pclose(pipe);
    return seconds;
}

class AudioRenderTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        if (std::system("sox --version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sox measures the rendered file";
        output = &WaveOutput::Get();
        std::filesystem::remove(output->wav);
        BusFixture::SetUp();
    }

    // Runs frames at 30 a second of real time until the script's end, calling the step with the seconds
    // since the audio system began to start.
    void Play(AudioSystem& audio, double seconds, const std::function<void(double)>& step)
    {
        const auto frame = std::chrono::duration<double>(1.0 / 30.0);
        for (int k = 0;; ++k)
        {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame * k));
            const double now = std::chrono::duration<double>(Clock::now() - start).count();
            if (now >= seconds)
                break;
            step(now);
            audio.Update(1.0f / 30.0f);
        }
    }

    // Writes a master bank of one event on the sound file (already in the folder's "Desktop/") below
    // root, then starts the audio system on it, which must open the wave-file device.
    void StartOn(const std::string& root, AudioSystem& audio, const std::string& event, const std::string& sound)
    {
        const std::string build = root + "Kolt_Assets/Audio_Assets/Build/";
        Vesk::Test::WriteFile(build + "GUIDs.txt", "{aa} bank:/Master\n{01} " + event + "\n");
        Vesk::Test::WriteFile(build + "Desktop/Master.bank",
                              R"({"Format": "EmberlowBank", "Version": 1, "Events": [{"Path": ")" + event +
                                  R"(", "Sound": ")" + sound + R"(", "Loop": true}]})");
        start = Clock::now();
        audio.Init();
        Deliver();
        ASSERT_NE(audio.Impl(), nullptr);
        ASSERT_TRUE(Heard(audio)) << "the wave-file device did not open";
    }

    bool Heard(AudioSystem& audio)
    {
        bool silent = true;
        audio.Impl()->core->IsSilentOutput(&silent);
        return !silent;
    }

    WaveOutput* output = nullptr;
    Clock::time_point start;
};

TEST_F(AudioRenderTest, SoundAfterAnEventStartsAndSilenceWhileMuted)
{
    Vesk::Test::ScratchFolder root;
    Vesk::Test::WriteFile(root.Path() + "Kolt_Assets/Audio_Assets/Build/Desktop/tone.wav",
                          Vesk::Test::ToneWav(1.0, 440.0, 22050));
    AudioSystem audio(AudioSystem::Settings{root.Path(), false});
    StartOn(root.Path(), audio, "event:/Test/Tone", "tone.wav");
    if (HasFatalFailure())
        return;

    double started = 0, muted = 0, unmuted = 0;
    Play(audio, 2.8, [&](double now) {
        if (started == 0 && now >= 0.6)
        {
            SendAudio(0, "event:/Test/Tone");
            started = now;
        }
        if (muted == 0 && now >= 1.4)
        {
            SendAudio(12, "", 0.0f);
            muted = now;
        }
        if (muted != 0 && unmuted == 0 && now >= 1.7 && now < 1.8)
        {
            // Neither a new volume nor a restart breaks the mute.
            SendAudio(6, "event:/Test/Tone", 1.0f);
            SendAudio(0, "event:/Test/Tone");
        }
        if (unmuted == 0 && now >= 2.2)
        {
            SendAudio(12, "", 1.0f);
            unmuted = now;
        }
    });
    audio.Shutdown(); // closes the device, which completes the file

    ASSERT_TRUE(std::filesystem::exists(output->wav));
    ASSERT_GT(Seconds(output->wav), 2.6);
    EXPECT_LT(Rms(output->wav, 0.1, started - 0.1), 0.002) << "before the event";
    EXPECT_GT(Rms(output->wav, started + 0.2, muted - 0.1), 0.05) << "after the event starts";
    EXPECT_LT(Rms(output->wav, muted + 0.2, unmuted - 0.1), 0.002) << "while muted";
    EXPECT_GT(Rms(output->wav, unmuted + 0.2, 2.6), 0.05) << "after the mute ends";
}

TEST_F(AudioRenderTest, AStreamedLoopIsHeardWithoutAGapAcrossItsLoopPoint)
{
    Vesk::Test::ScratchFolder root;
    const std::string desktop = root.Path() + "Kolt_Assets/Audio_Assets/Build/Desktop/";
    std::filesystem::create_directories(desktop);
    // Long enough to be streamed; the loop point falls after a few seconds of play.
    const double length = 5.3;
    const std::string encode = "sox -R -n -r 22050 -c 1 \"" + desktop + "long.ogg\" synth " +
                               std::to_string(length) + " sine 440 2>/dev/null";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    AudioSystem audio(AudioSystem::Settings{root.Path(), false});
    StartOn(root.Path(), audio, "event:/Music/Long", "long.ogg");
    if (HasFatalFailure())
        return;
    double started = 0;
    Play(audio, length + 1.6, [&](double now) {
        if (started == 0 && now >= 0.3)
        {
            SendAudio(0, "event:/Music/Long");
            started = now;
        }
    });
    audio.Shutdown();
    ASSERT_TRUE(std::filesystem::exists(output->wav));
    ASSERT_GT(Seconds(output->wav), length + 1.4);
    // Every tenth of a second from the start to past the loop point carries the tone.
    for (double at = started + 0.2; at < started + length + 0.9; at += 0.1)
        EXPECT_GT(Rms(output->wav, at, at + 0.1), 0.05) << "at " << at - started << " s into the loop";
}

TEST_F(AudioRenderTest, TheShippedMenuMusicIsHeard)
{
    AudioSystem audio(AudioSystem::Settings{"", false});
    start = Clock::now();
    audio.Init();
    Deliver();
    ASSERT_NE(audio.Impl(), nullptr);
    ASSERT_TRUE(Heard(audio));
    double started = 0;
    Play(audio, 1.6, [&](double now) {
        if (started == 0)
        {
            SendAudio(0, "event:/Music/Menu_Music");
            started = now;
        }
    });
    audio.Shutdown();
    ASSERT_TRUE(std::filesystem::exists(output->wav));
    EXPECT_GT(Rms(output->wav, started + 0.3, 1.5), 0.01);
}

} // namespace
} // namespace Vesk
