/*
 * Drives an AudioSystem by sending it numbered commands and checks the answers, the internal maps
 * and what it prints. Most tests write a bank, a GUID list and tone files into a scratch folder,
 * start the system on a silent output, then step time by hand with Update, so that nothing waits
 * on a real clock. The large table gives each row a newly started system, and the tests after it
 * cover the command recorder, list parsing, start-up failures and shutdown. The last test loads
 * the shipped pack from the working directory instead.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "audio/AudioImpl.hpp"
#include "audio/AudioSystem.hpp"
#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"
#include "platform/sound/SoundResult.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using namespace SoundLayer;

// The expected numbers below come from this bank. Hum has a fade-out and Blip has none, so a stop
// leaves the first Stopping and the second Stopped at once. Music's gain of 0.5 multiplies its own
// volume. Spatial fades between distances 10 and 110.
const char* const FixtureBank = R"({
  "Format": "EmberlowBank", "Version": 1,
  "Events": [
    {"Path": "event:/SFX/Test/Blip", "Sound": "blip.wav"},
    {"Path": "event:/SFX/Test/Hum", "Sound": "hum.wav", "Loop": true, "FadeOut": 0.5},
    {"Path": "event:/Music/Test_Music", "Sound": "hum.wav", "Loop": true, "Gain": 0.5},
    {"Path": "event:/SFX/enemy/Whispers", "Sound": "hum.wav", "Loop": true,
     "Parameters": [{"Name": "Whispers_of_death", "Min": 0, "Max": 0.5, "Gain": [[0, 0], [0.5, 0.1]]}]},
    {"Path": "event:/SFX/Test/Spatial", "Sound": "hum.wav", "Loop": true, "Is3D": true,
     "MinDistance": 10, "MaxDistance": 110},
    {"Path": "event:/SFX/Test/Unlisted", "Sound": "blip.wav"}
  ],
  "Snapshots": [{"Path": "snapshot:/StateFlow", "FadeOut": 1}]
})";

// The bank line stands first because the list is read in order and an event can be created only
// from a bank already loaded. Unlisted is in the bank but not here; the rows for commands 0 and 11
// rely on that.
const char* const FixtureGuids = "{aa} bank:/Master\n"
                                 "{01} event:/SFX/Test/Blip\n"
                                 "{02} event:/SFX/Test/Hum\n"
                                 "{03} event:/Music/Test_Music\n"
                                 "{04} event:/SFX/enemy/Whispers\n"
                                 "{05} event:/SFX/Test/Spatial\n"
                                 "{06} snapshot:/StateFlow\n";

// Each of these strings is both the path sent with a command and the key of the listed event's
// instance in the map.
const char* const Blip = "event:/SFX/Test/Blip";
const char* const Hum = "event:/SFX/Test/Hum";
const char* const Music = "event:/Music/Test_Music";
const char* const Whispers = "event:/SFX/enemy/Whispers";
const char* const Spatial = "event:/SFX/Test/Spatial";
const char* const Unlisted = "event:/SFX/Test/Unlisted";
// The step given to Update, in seconds; durations in the tests are whole numbers of these steps.
const float Frame = 1.0f / 30.0f;

// Members are public so that the command table's rows can use them.
class AudioSystemTest : public Vesk::Test::BusFixture
{
public:
    // Writes the sounds and the bank but not the GUID list, which Start or WriteGuids adds, so a
    // test can go without one. tone.wav lies outside the bank's folder because commands 1 and 3
    // take a file path rather than an event.
    void SetUp() override
    {
        BusFixture::SetUp();
        const std::string desktop = root.Path() + "Kolt_Assets/Audio_Assets/Build/Desktop/";
        Vesk::Test::WriteFile(desktop + "blip.wav", Vesk::Test::ToneWav(0.3));
        Vesk::Test::WriteFile(desktop + "hum.wav", Vesk::Test::ToneWav(1.0, 110.0));
        Vesk::Test::WriteFile(desktop + "Master.bank", FixtureBank);
        Vesk::Test::WriteFile(root.Path() + "tone.wav", Vesk::Test::ToneWav(0.3));
    }
    // The audio system goes before the base fixture it was started on.
    void TearDown() override
    {
        Stop();
        BusFixture::TearDown();
    }

    void WriteGuids(const std::string& text) { Vesk::Test::WriteFile(root.Path() + "Kolt_Assets/Audio_Assets/Build/GUIDs.txt", text); }

    // A fresh audio system on the silent output over the fixture root, listening.
    void Start(const std::string& guids = FixtureGuids)
    {
        // Ends the system of an earlier Start, so that no instance, channel or volume carries over
        // from one table row to the next.
        Stop();
        WriteGuids(guids);
        audio = std::make_unique<AudioSystem>(AudioSystem::Settings{root.Path(), true});
        audio->Init();
        Deliver();
    }
    // Does nothing when no system is held. Shutdown must also bear being called on a system
    // already shut down, as after AfterShutdownNothingIsExecuted, and on one whose Init never ran
    // in this process, as after the missing-list test.
    void Stop()
    {
        if (audio)
            audio->Shutdown();
        audio.reset();
    }

    // Valid between Start and Stop only: Impl() is null once the system has shut down, and this
    // dereferences it.
    AudioImpl& Impl() { return *audio->Impl(); }
    // Looks the instance up by its map key, which is the event path for a listed event and the
    // given name for one made by command 11. Gives null when there is none.
    EventInstance* Instance(const std::string& name)
    {
        auto found = Impl().instances.find(name);
        return found == Impl().instances.end() ? nullptr : found->second;
    }
    PlaybackState State(const std::string& name) { return StateOf(Instance(name)); }
    // Takes the instance itself so that one no longer in the map can still be asked. A null
    // instance records a failure and reads as Stopped, so the test goes on instead of crashing.
    static PlaybackState StateOf(EventInstance* instance)
    {
        PlaybackState state = PlaybackState::Stopped;
        EXPECT_NE(instance, nullptr);
        if (instance)
            instance->GetPlaybackState(&state);
        return state;
    }
    // Unlike State, this and the volume and position readers below do not check for null, so the
    // name must be in the map.
    bool Paused(const std::string& name)
    {
        bool paused = false;
        Instance(name)->GetPaused(&paused);
        return paused;
    }
    float Volume(const std::string& name)
    {
        // Starts at -1, which no test expects as a volume, so a read that writes nothing shows up
        // as a mismatch.
        float volume = -1.0f;
        Instance(name)->GetVolume(&volume);
        return volume;
    }
    // What is heard after all factors: the instance's own volume, the event's gain in the bank,
    // the distance fade and the factor of command 12. Volume above gives the first of these alone.
    static float GainOf(EventInstance* instance)
    {
        float gain = -1.0f;
        instance->GetAudibleGain(&gain);
        return gain;
    }
    float Position(const std::string& name)
    {
        float seconds = -1.0f;
        Instance(name)->GetTimelinePosition(&seconds);
        return seconds;
    }
    // What commands 2 and 17 answer (the value left in place when they write nothing).
    int Ask(int command, const std::string& name, int before = -7)
    {
        // The default of -7 is no real answer, so a command that writes nothing can be told from
        // one that answers 0. The variable is read as soon as SendAudio returns, so the command
        // has to be carried out within that call.
        std::int32_t answer = before;
        SendAudio(command, name, -1.0f, 0, "", &answer);
        return answer;
    }
    void Run(double seconds)
    {
        // The small margin keeps rounding in the running sum from adding a frame. Run(0.4) makes
        // 12 updates, with t going from 0 to about 11/30.
        for (double t = 0.0; t < seconds - 1e-6; t += Frame)
            audio->Update(Frame);
    }

    // Declared before the audio system, so it is destroyed after it and the files outlast their
    // reader.
    Vesk::Test::ScratchFolder root;
    std::unique_ptr<AudioSystem> audio;
};

// One row of the command table. The number is counted for coverage and shown with the text when a
// check fails. A failed ASSERT inside the check leaves that check alone, and the loop goes on to
// the next row.
struct CommandCase
{
    int command;
    const char* what;
    std::function<void(AudioSystemTest&)> check;
};

// Several rows may share a command number. Rows do not depend on their order, since each gets its
// own system.
TEST_F(AudioSystemTest, EveryCommandDoesWhatItSays)
{
    const std::vector<CommandCase> table = {
        {0, "starts a listed event, which counts as playing until it plays",
         [](AudioSystemTest& t) {
             SendAudio(0, Blip);
             EXPECT_EQ(t.State(Blip), PlaybackState::Starting);
             // Command 2 already answers 1 before any Update, so a caller that asks right after
             // starting an event does not take it for finished.
             EXPECT_EQ(t.Ask(2, Blip), 1);
             t.audio->Update(Frame);
             EXPECT_EQ(t.State(Blip), PlaybackState::Playing);
             // Blip lasts 0.3 s, so 0.4 s more takes it past its end.
             t.Run(0.4);
             EXPECT_EQ(t.State(Blip), PlaybackState::Stopped);
         }},
        {0, "restarts the one instance of a playing event",
         [](AudioSystemTest& t) {
             SendAudio(0, Hum);
             t.Run(0.5);
             // The pointer is kept to show that the restart reuses the instance instead of putting
             // a new one under the same name.
             EventInstance* before = t.Instance(Hum);
             SendAudio(0, Hum);
             EXPECT_EQ(t.Instance(Hum), before);
             EXPECT_EQ(t.State(Hum), PlaybackState::Starting);
             t.audio->Update(Frame);
             // The update that turns Starting into Playing does not move the timeline, so the
             // position is exactly 0 here and not one frame on. Later position checks count from
             // this point.
             EXPECT_FLOAT_EQ(t.Position(Hum), 0.0f);
         }},
        {0, "creates an event missing from the list on first use and reuses it",
         [](AudioSystemTest& t) {
             // The GUID list leaves this event out, so start-up made no instance of it.
             EXPECT_EQ(t.Instance(Unlisted), nullptr);
             ::testing::internal::CaptureStdout();
             SendAudio(0, Unlisted);
             EventInstance* first = t.Instance(Unlisted);
             ASSERT_NE(first, nullptr);
             SendAudio(0, Unlisted);
             EXPECT_EQ(t.Instance(Unlisted), first);
             EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
             EventDescription* description = nullptr;
             first->GetDescription(&description);
             int count = 0;
             description->GetInstanceCount(&count);
             // The description's own count also rules out a second instance that never reached the
             // map.
             EXPECT_EQ(count, 1);
         }},
        {0, "prints an event that cannot be found, and tries again the next time",
         [](AudioSystemTest& t) {
             ::testing::internal::CaptureStdout();
             // Sent twice because a failure must not be remembered: both sends try the lookup and
             // both print.
             SendAudio(0, "event:/SFX/Test/Nothing");
             SendAudio(0, "event:/SFX/Test/Nothing");
             EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                       "FMOD ERROR 10\nDidnt create Event event:/SFX/Test/Nothing\n"
                       "FMOD ERROR 10\nDidnt create Event event:/SFX/Test/Nothing\n");
             EXPECT_EQ(t.Instance("event:/SFX/Test/Nothing"), nullptr);
         }},
        {1, "plays a sound file on a new channel until it ends",
         [](AudioSystemTest& t) {
             const std::string tone = t.root.Path() + "tone.wav";
             SendAudio(1, tone, -6.0f);
             SendAudio(1, tone, 0.0f);
             // Two plays of one file give two channels, with ids 0 and 1, that share one loaded
             // sound.
             ASSERT_EQ(t.Impl().channels.size(), 2u);
             EXPECT_EQ(t.Impl().sounds.size(), 1u);
             float volume = 0.0f;
             t.Impl().channels.at(0)->GetVolume(&volume);
             // The value is in decibels here: -6 dB gives 10^(-6/20), about 0.501.
             EXPECT_NEAR(volume, std::pow(10.0f, -6.0f / 20.0f), 1e-5f);
             t.Run(0.4);
             t.audio->Update(Frame); // finished channels leave at the update after they end
             EXPECT_TRUE(t.Impl().channels.empty());
             ::testing::internal::CaptureStdout();
             SendAudio(1, t.root.Path() + "none.wav", 0.0f);
             EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                       "FMOD ERROR 6\nDidn't load sound " + t.root.Path() + "none.wav\n");
             // The two plays took ids 0 and 1, and the failed load used up id 2 as well, so the
             // next is 3.
             EXPECT_EQ(t.Impl().nextChannelId, 3);
         }},
        {2, "answers 1 while starting or playing, 0 when stopping, stopped or absent, nothing without a result",
         [](AudioSystemTest& t) {
             EXPECT_EQ(t.Ask(2, Hum), 0);
             SendAudio(0, Hum);
             EXPECT_EQ(t.Ask(2, Hum), 1);
             t.audio->Update(Frame);
             EXPECT_EQ(t.Ask(2, Hum), 1);
             SendAudio(4, Hum);
             // Hum's 0.5 s fade keeps it sounding after the stop, yet command 2 answers 0 from
             // this moment.
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopping);
             EXPECT_EQ(t.Ask(2, Hum), 0);
             EXPECT_EQ(t.Ask(2, "event:/SFX/Test/Nothing"), 0);
             SendAudio(2, Blip); // no result: nothing to write, nothing done
         }},
        {3, "unloads a loaded sound, whose channels end",
         [](AudioSystemTest& t) {
             const std::string tone = t.root.Path() + "tone.wav";
             SendAudio(1, tone, 0.0f);
             SendAudio(3, tone);
             // The sound leaves the map at once, while its channel is removed by the next Update.
             EXPECT_TRUE(t.Impl().sounds.empty());
             t.audio->Update(Frame);
             EXPECT_TRUE(t.Impl().channels.empty());
             SendAudio(3, tone); // no longer loaded: nothing
         }},
        {4, "stops with fade-out: stopping for the fade time, then stopped",
         [](AudioSystemTest& t) {
             SendAudio(0, Hum);
             t.audio->Update(Frame);
             SendAudio(4, Hum, -1.0f, 1);
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopping);
             // 0.4 s is still within the 0.5 s fade; the further 0.2 s makes 0.6 s and passes its
             // end.
             t.Run(0.4);
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopping);
             t.Run(0.2);
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopped);
             // Stopping an event that has no instance must simply pass without a crash.
             SendAudio(4, "event:/SFX/Test/Nothing");
         }},
        {5, "sets a channel's volume by its id; SendAudio's -1 finds none",
         [](AudioSystemTest& t) {
             SendAudio(1, t.root.Path() + "tone.wav", 0.0f);
             SendAudio(5, "", -20.0f);
             float volume = 0.0f;
             t.Impl().channels.at(0)->GetVolume(&volume);
             // The volume stays at the 0 dB it was played with, since the command named no
             // existing channel.
             EXPECT_FLOAT_EQ(volume, 1.0f);
             // Filled in by hand to name channel 0. Its -20 dB gives 10^(-20/20) = 0.1.
             auto* message = new AudioMessageData;
             message->command = 5;
             message->channel = 0;
             message->value = -20.0f;
             message->Send();
             t.Impl().channels.at(0)->GetVolume(&volume);
             EXPECT_NEAR(volume, 0.1f, 1e-5f);
         }},
        {6, "sets an event's own volume, linear",
         [](AudioSystemTest& t) {
             SendAudio(6, Hum, 0.25f);
             EXPECT_FLOAT_EQ(t.Volume(Hum), 0.25f);
             // A volume above 1 is kept as given, not clamped. Whispers needs this, because its
             // parameter's gain reaches no more than 0.1.
             SendAudio(6, Whispers, 10.0f);
             EXPECT_FLOAT_EQ(t.Volume(Whispers), 10.0f);
             EXPECT_FLOAT_EQ(t.Volume(Blip), 1.0f);
         }},
        {7, "sets a parameter by name, clamped to its range",
         [](AudioSystemTest& t) {
             auto level = [&] {
                 float value = -1.0f;
                 t.Instance(Whispers)->GetParameterByName("Whispers_of_death", &value);
                 return value;
             };
             EXPECT_FLOAT_EQ(level(), 0.0f);
             SendAudio(7, Whispers, 0.2f, 0, "Whispers_of_death");
             EXPECT_FLOAT_EQ(level(), 0.2f);
             // The range is 0 to 0.5, so 0.9 becomes 0.5, and the -1 sent next becomes 0.
             SendAudio(7, Whispers, 0.9f, 0, "Whispers_of_death");
             EXPECT_FLOAT_EQ(level(), 0.5f);
             SendAudio(7, Whispers, -1.0f, 0, "Whispers_of_death");
             EXPECT_FLOAT_EQ(level(), 0.0f);
             ::testing::internal::CaptureStdout();
             SendAudio(7, Whispers, 0.3f, 0, ""); // no such parameter: its result is not reported
             EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
             EXPECT_FLOAT_EQ(level(), 0.0f);
         }},
        {8, "places the listener, facing +x with +y up",
         [](AudioSystemTest& t) {
             SendAudio(8, "", -1.0f, 0, "", nullptr, glm::vec3(3.0f, 4.0f, 0.0f));
             Attributes3D listener;
             t.Impl().studio->GetListenerAttributes(0, &listener);
             EXPECT_FLOAT_EQ(listener.position.x, 3.0f);
             EXPECT_FLOAT_EQ(listener.position.y, 4.0f);
             EXPECT_FLOAT_EQ(listener.forward.x, 1.0f);
             EXPECT_FLOAT_EQ(listener.up.y, 1.0f);
             EXPECT_FLOAT_EQ(listener.velocity.x + listener.velocity.y + listener.velocity.z, 0.0f);
         }},
        {9, "places an event; distance from the listener fades a 3D one",
         [](AudioSystemTest& t) {
             SendAudio(9, Spatial, -1.0f, 0, "", nullptr, glm::vec3(60.0f, 0.0f, 0.0f));
             Attributes3D at;
             t.Instance(Spatial)->Get3DAttributes(&at);
             EXPECT_FLOAT_EQ(at.position.x, 60.0f);
             EXPECT_FLOAT_EQ(at.forward.x, 1.0f);
             // The listener has not been moved from the origin, so the distance is 60 and the gain
             // (110 - 60) / (110 - 10) = 0.5. The event need not be playing for its gain to be
             // read.
             EXPECT_NEAR(GainOf(t.Instance(Spatial)), 0.5f, 1e-5f);
             // The listener is now 5 away, inside the minimum distance of 10, so there is no fade.
             // No Update is needed in between.
             SendAudio(8, "", -1.0f, 0, "", nullptr, glm::vec3(60.0f, 5.0f, 0.0f));
             EXPECT_FLOAT_EQ(GainOf(t.Instance(Spatial)), 1.0f);
         }},
        {10, "stops every instance of the map; a replaced named instance keeps playing",
         [](AudioSystemTest& t) {
             SendAudio(11, Hum, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Hum0");
             // Keeps hold of the first Hum0 before the next command puts another instance under
             // that name. Command 10 walks the map, so it no longer reaches this one.
             EventInstance* replaced = t.Instance("Hum0");
             SendAudio(11, Hum, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Hum0");
             SendAudio(0, Hum);
             SendAudio(0, Blip);
             SendAudio(0, "snapshot:/StateFlow");
             t.audio->Update(Frame);
             SendAudio(10);
             for (auto& [name, instance] : t.Impl().instances)
                 EXPECT_NE(t.Ask(2, name), 1) << name;
             // Hum has a fade-out in the bank and is still stopping; Blip has none and has stopped
             // already.
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopping);
             EXPECT_EQ(t.State(Blip), PlaybackState::Stopped);
             EXPECT_EQ(StateOf(replaced), PlaybackState::Playing);
         }},
        {11, "creates a named instance of a listed event and starts it",
         [](AudioSystemTest& t) {
             SendAudio(11, Hum, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Hum7");
             ASSERT_NE(t.Instance("Hum7"), nullptr);
             EXPECT_NE(t.Instance("Hum7"), t.Instance(Hum));
             EXPECT_EQ(t.State("Hum7"), PlaybackState::Starting);
             // The named instance is separate: the listed one under the event's own path does not
             // start with it.
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopped);
             ::testing::internal::CaptureStdout();
             SendAudio(11, "event:/SFX/Test/Nothing", -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Nothing0");
             // This event is in the bank but not in the GUID list. Command 0 would create it on
             // first use, while command 11 refuses it.
             SendAudio(11, Unlisted, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Unlisted0");
             EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                       " This event doesnt existevent:/SFX/Test/Nothing\n"
                       " This event doesnt existevent:/SFX/Test/Unlisted\n");
             EXPECT_EQ(t.Instance("Nothing0"), nullptr);
         }},
        {12, "sets a factor over every volume, later instances and volumes included",
         [](AudioSystemTest& t) {
             SendAudio(6, Hum, 0.5f);
             SendAudio(12, "", 0.3f);
             // 0.5 of its own times the factor 0.3 gives 0.15. The next check shows that the own
             // volume is left alone.
             EXPECT_FLOAT_EQ(GainOf(t.Instance(Hum)), 0.15f);
             EXPECT_FLOAT_EQ(t.Volume(Hum), 0.5f);
             SendAudio(12, "", 0.0f);
             // With the factor at 0, a new named instance, a changed volume and an event created
             // on first use must all stay silent.
             SendAudio(11, Hum, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "Hum0");
             SendAudio(6, Hum, 1.0f);
             SendAudio(0, Unlisted);
             for (const char* name : {Hum, "Hum0", Unlisted, Music})
                 EXPECT_FLOAT_EQ(GainOf(t.Instance(name)), 0.0f) << name;
             SendAudio(12, "", 1.0f);
             // The volume of 1 set while muted was stored, and shows once the factor is back at 1.
             EXPECT_FLOAT_EQ(GainOf(t.Instance(Hum)), 1.0f);
             EXPECT_FLOAT_EQ(GainOf(t.Instance("Hum0")), 1.0f);
             // Music's own volume is 1, so what remains is its gain of 0.5 from the bank.
             EXPECT_FLOAT_EQ(GainOf(t.Instance(Music)), 0.5f);
         }},
        {13, "stops every instance like command 10",
         [](AudioSystemTest& t) {
             SendAudio(0, Hum);
             SendAudio(0, Music);
             t.audio->Update(Frame);
             SendAudio(13);
             EXPECT_EQ(t.Ask(2, Hum), 0);
             EXPECT_EQ(t.Ask(2, Music), 0);
         }},
        {14, "sets the volume of the instances named with Music only",
         [](AudioSystemTest& t) {
             // The instance's name decides, not its event: MyMusic1 contains Music and is set too.
             SendAudio(11, Music, -1.0f, 0, "", nullptr, glm::vec3(0.0f), "MyMusic1");
             SendAudio(14, "", 0.2f);
             EXPECT_FLOAT_EQ(t.Volume(Music), 0.2f);
             EXPECT_FLOAT_EQ(t.Volume("MyMusic1"), 0.2f);
             EXPECT_FLOAT_EQ(t.Volume(Hum), 1.0f);
         }},
        {15, "pauses every playing instance, which still reports playing",
         [](AudioSystemTest& t) {
             SendAudio(0, Hum);
             SendAudio(0, Music);
             t.audio->Update(Frame);
             SendAudio(15);
             EXPECT_TRUE(t.Paused(Hum));
             EXPECT_TRUE(t.Paused(Music));
             // Blip was never started, so the pause passes it by.
             EXPECT_FALSE(t.Paused(Blip));
             EXPECT_EQ(t.Ask(2, Hum), 1);
             const float at = t.Position(Hum);
             t.Run(0.3);
             EXPECT_FLOAT_EQ(t.Position(Hum), at);
         }},
        {16, "resumes every playing instance",
         [](AudioSystemTest& t) {
             SendAudio(0, Hum);
             t.audio->Update(Frame);
             SendAudio(15);
             SendAudio(16);
             EXPECT_FALSE(t.Paused(Hum));
             t.Run(0.3);
             // The 0.3 s run is nine frames. The tolerance of 0.02 is less than one frame, so a
             // missing or extra step would fail.
             EXPECT_NEAR(t.Position(Hum), 0.3f, 0.02f);
         }},
        {17, "answers whether an instance is paused; an absent name leaves the value",
         [](AudioSystemTest& t) {
             EXPECT_EQ(t.Ask(17, Hum), 0);
             SendAudio(0, Hum);
             // Hum has had no Update and is still Starting, which is enough for command 18 to
             // pause it.
             SendAudio(18, Hum);
             EXPECT_EQ(t.Ask(17, Hum), 1);
             // The 7 comes back untouched, so an absent name cannot be mistaken for an answer of 0
             // or 1.
             EXPECT_EQ(t.Ask(17, "event:/SFX/Test/Nothing", 7), 7);
             SendAudio(17, Hum); // no result: nothing to write, nothing done
         }},
        {18, "pauses one playing instance; a stopped one stays as it is",
         [](AudioSystemTest& t) {
             SendAudio(18, Blip);
             EXPECT_FALSE(t.Paused(Blip));
             SendAudio(0, Whispers);
             t.audio->Update(Frame);
             SendAudio(18, Whispers);
             EXPECT_TRUE(t.Paused(Whispers));
             EXPECT_EQ(t.State(Whispers), PlaybackState::Playing);
             t.Run(1.0);
             // It was paused right after the update that made it Playing, at position 0, and a
             // second of updates leaves it there.
             EXPECT_FLOAT_EQ(t.Position(Whispers), 0.0f);
         }},
        {19, "resumes one playing instance, so that it really goes on; a stopped one stays paused",
         [](AudioSystemTest& t) {
             SendAudio(0, Whispers);
             t.audio->Update(Frame);
             SendAudio(18, Whispers);
             t.Run(0.5);
             SendAudio(19, Whispers);
             EXPECT_FALSE(t.Paused(Whispers));
             t.Run(0.3);
             // The half second spent paused does not count: the position is 0.3, not 0.8.
             EXPECT_NEAR(t.Position(Whispers), 0.3f, 0.02f);
             SendAudio(0, Hum);
             t.audio->Update(Frame);
             SendAudio(18, Hum);
             SendAudio(4, Hum); // stopping, frozen by the pause
             SendAudio(19, Hum);
             // Command 19 acts on playing instances only. This one is already stopping, so it
             // stays paused and its fade does not go on.
             EXPECT_TRUE(t.Paused(Hum));
             EXPECT_EQ(t.State(Hum), PlaybackState::Stopping);
         }},
    };

    std::set<int> covered;
    for (const CommandCase& row : table)
    {
        SCOPED_TRACE(std::to_string(row.command) + ": " + row.what);
        covered.insert(row.command);
        Start();
        ASSERT_NE(audio->Impl(), nullptr);
        row.check(*this);
        Stop();
    }
    // A set, because some commands have several rows. The rows cover 0 to 19, twenty numbers, so a
    // command added to the enumeration fails here until it has a row.
    EXPECT_EQ(covered.size(), static_cast<std::size_t>(AudioCommand::Count));
}

TEST_F(AudioSystemTest, IgnoresCommandNumbersOutsideTheSetAndRecordsWhatItExecutes)
{
    Start();
    std::vector<AudioCommandRecord> records;
    audio->SetCommandRecorder([&](const AudioCommandRecord& r) { records.push_back(r); });
    // 20 is the first number past the last command, and -1 lies below the first. Neither may act
    // or reach the recorder.
    SendAudio(20, Hum);
    SendAudio(-1, Hum);
    EXPECT_EQ(State(Hum), PlaybackState::Stopped);
    EXPECT_TRUE(records.empty());

    std::int32_t answer = 5;
    SendAudio(0, Hum, -1.0f, 0, "", nullptr, glm::vec3(1, 2, 3), "x");
    SendAudio(2, Hum, -1.0f, 0, "", &answer);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].command, 0);
    EXPECT_EQ(records[0].eventPath, Hum);
    EXPECT_EQ(records[0].position, glm::vec3(1, 2, 3));
    EXPECT_EQ(records[0].instanceName, "x");
    EXPECT_FALSE(records[0].hasResult);
    EXPECT_TRUE(records[1].hasResult);
    // The variable held 5 before, so a recorded 1 shows that the record is made after the command
    // has written its answer.
    EXPECT_EQ(records[1].resultAfter, 1);
    EXPECT_EQ(records[1].channel, -1);
}

// Feeds one list that mixes line endings, repeats, a blank line and refused names, then checks the
// exact output, the loaded banks and the instances left.
TEST_F(AudioSystemTest, ReadsTheGuidListInOrderSoBanksMustComeFirst)
{
    ::testing::internal::CaptureStdout();
    // Blip comes before its bank and fails. The blank line and the bus line are passed over
    // without a word, and so is the second Master line. A path that merely contains "bank" is
    // taken for a bank and refused. The last line has no line break and must still be read.
    Start("{01} event:/SFX/Test/Blip\r\n"
          "{aa} bank:/Master\r\n"
          "\r\n"
          "{02} event:/SFX/Test/Hum\r\n"
          "{bb} bus:/\r\n"
          "{02} event:/SFX/Test/Hum\r\n"
          "{06} snapshot:/StateFlow\r\n"
          "{07} event:/SFX/bankrupt\r\n"
          "{aa} bank:/Master\n"
          "{cc} bank:/Other\n"
          "{dd} bank:/../Outside\n"
          "{ee} bank:/\n"
          "{03} event:/Music/Test_Music");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    const std::string bankFolder = root.Path() + "Kolt_Assets/Audio_Assets/Build/Desktop/";
    EXPECT_EQ(printed, "FMOD ERROR 10\n"
                       "Didnt create Event event:/SFX/Test/Blip\n"
                       " There is already an Event named event:/SFX/Test/Hum\n"
                       "Refused bank name SFX/bankrupt\n"
                       "FMOD ERROR 6\n"
                       "Didnt create bank " +
                           bankFolder + "Other.bank\n"
                                        "Refused bank name ../Outside\n"
                                        "Refused bank name \n");
    // Of all the bank lines only Master was loaded, and once, though it is listed twice with
    // different line endings.
    EXPECT_EQ(Impl().banks.size(), 1u);
    EXPECT_EQ(Impl().banks.count(bankFolder + "Master.bank"), 1u);
    std::set<std::string> names;
    for (auto& [name, instance] : Impl().instances)
        names.insert(name);
    // Blip is missing although its bank loaded one line later: a failed line is not tried again.
    EXPECT_EQ(names, (std::set<std::string>{Hum, Music, "snapshot:/StateFlow"}));
}

TEST_F(AudioSystemTest, ASecondLineOfAnEventKeepsTheFirstInstance)
{
    Start(std::string(FixtureGuids));
    EventInstance* first = Instance(Hum);
    ::testing::internal::CaptureStdout();
    // Reads the same list a second time on the running system, so that its lines are all repeats.
    audio->LoadGUIDs();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(" There is already an Event named event:/SFX/Test/Hum\n"), std::string::npos);
    EXPECT_EQ(printed.find("Didnt create"), std::string::npos); // the bank is not loaded twice
    EXPECT_EQ(Instance(Hum), first);
}

TEST_F(AudioSystemTest, AMissingGuidListEndsStartUpWithItsPathAndWhy)
{
    // This style runs the test program anew for the child process instead of carrying on from a
    // bare fork, which matters when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Start is not used because it would write the list. Init runs and exits in the child process,
    // so the system held here is never initialised.
    audio = std::make_unique<AudioSystem>(AudioSystem::Settings{root.Path(), true});
    EXPECT_EXIT(audio->Init(), ::testing::ExitedWithCode(1),
                "Kolt_Assets/Audio_Assets/Build/GUIDs.txt: The GUID couldn't be opened!\n"
                "The audio GUID list cannot be read: there is no such file\n");
}

TEST_F(AudioSystemTest, FallsBackToTheSilentOutputWhenNoDeviceOpensAndKeepsTime)
{
    // No OpenAL back-end of that name exists, so no device opens, as on a machine without a sound card.
    // (OpenAL Soft reads this once per process; nothing in this program opens a device before.)
    ::setenv("ALSOFT_DRIVERS", "emberlow-no-device", 1);
    ::setenv("ALSOFT_CONF", "/dev/null", 1);
    // Start is not used here because it asks for the silent output; this test passes false and has
    // to arrive there by falling back.
    WriteGuids(FixtureGuids);
    audio = std::make_unique<AudioSystem>(AudioSystem::Settings{root.Path(), false});
    ::testing::internal::CaptureStdout();
    audio->Init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    Deliver();
    bool silent = false;
    ASSERT_EQ(Impl().core->IsSilentOutput(&silent), Result::Ok);
    EXPECT_TRUE(silent);
    SendAudio(0, Blip);
    // Blip lasts 0.3 s: it still plays after 0.2 s and is over after 0.4 s, so updates move time
    // on without a device.
    Run(0.2);
    EXPECT_EQ(Ask(2, Blip), 1);
    Run(0.2);
    EXPECT_EQ(Ask(2, Blip), 0);
}

TEST_F(AudioSystemTest, AfterShutdownNothingIsExecuted)
{
    Start();
    audio->Shutdown();
    // A command and an update after shutdown must both be harmless, with Impl() staying null
    // rather than being made again.
    SendAudio(0, Hum);
    audio->Update(Frame);
    EXPECT_EQ(audio->Impl(), nullptr);
}

// Has no scratch folder or held system; its test makes its own.
class AudioShippedPackTest : public Vesk::Test::BusFixture
{
};

// The shipped pack, as the game loads it from the working directory.
TEST_F(AudioShippedPackTest, HasEveryEventTheGameUsesWithItsLoopAnd3DFacts)
{
    struct Event
    {
        const char* path;
        bool loop;
        bool is3D;
    };
    // The table has to name the pack's events exactly. The count below is compared with it, so an
    // event added to the GUID list needs a row here too.
    const std::vector<Event> events = {
        {"event:/SFX/player/jump", false, false},
        {"event:/SFX/player/footsteps", false, false},
        {"event:/SFX/player/On_Off_Platform_steps", false, false},
        {"event:/SFX/player/Olvi_landing", false, false},
        {"event:/SFX/player/Swing_torch", false, false},
        {"event:/SFX/player/Lantern_Light", false, false},
        {"event:/SFX/player/Lantern_Extinguish", false, false},
        {"event:/SFX/player/Out_of_Juice", false, false},
        {"event:/SFX/player/web_destroy", false, false},
        {"event:/SFX/player/Gasp", false, false},
        {"event:/SFX/player/Checkpoint", false, false},
        {"event:/SFX/player/Crumbly_Platform_Land", false, false},
        {"event:/SFX/enemy/Whispers", true, false},
        {"event:/SFX/enemy/End_Whispers", true, true},
        {"event:/SFX/enemy/Spider_step", false, false},
        {"event:/SFX/enemy/Spider_swipe", false, false},
        {"event:/SFX/enemy/Spider_burrow", false, false},
        {"event:/SFX/enemy/Spider_burrow_out", false, false},
        {"event:/SFX/enemy/Worm_Idle", true, true},
        {"event:/SFX/enemy/Worm_attack", false, false},
        {"event:/SFX/enemy/torch_extinguish", false, false},
        {"event:/SFX/menu/Pause_menu", false, false},
        {"event:/SFX/menu/button_hover", false, false},
        {"event:/SFX/menu/button_press", false, false},
        {"event:/Music/Menu_Music", true, false},
        {"event:/Music/Animatic", true, false},
        {"event:/Music/End_Animatic", true, false},
        {"event:/Music/end_credits", true, false},
        {"event:/Music/level_music01", true, false},
        {"event:/Music/Enemy_drums", true, false},
        {"event:/Soundscapes/Cave_sounds", true, false},
        {"event:/Soundscapes/Platform_open", false, false},
        {"event:/Soundscapes/Platforms_close", false, false},
        {"event:/Soundscapes/Platforms_fall", false, false},
        {"event:/Soundscapes/Platforms_moving", true, true},
        {"event:/Soundscapes/Wind", true, true},
        {"event:/Soundscapes/Wind_gust", false, false},
    };
    // The empty root makes the paths relative to the working directory, so the test must be run
    // from where Kolt_Assets lies.
    AudioSystem audio(AudioSystem::Settings{"", true});
    ::testing::internal::CaptureStdout();
    audio.Init();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), ""); // every bank and event loaded
    ASSERT_NE(audio.Impl(), nullptr);
    AudioImpl& impl = *audio.Impl();
    // The one extra instance is the snapshot, which has no row in the table.
    EXPECT_EQ(impl.instances.size(), events.size() + 1);
    EXPECT_EQ(impl.instances.count("snapshot:/StateFlow"), 1u);
    for (const Event& e : events)
    {
        SCOPED_TRACE(e.path);
        auto found = impl.instances.find(e.path);
        ASSERT_NE(found, impl.instances.end());
        EventDescription* description = nullptr;
        found->second->GetDescription(&description);
        // The length starts at 0, so a description that gives none fails the lower bound below.
        bool oneShot = true, is3D = false;
        float length = 0.0f;
        description->IsOneShot(&oneShot);
        description->Is3D(&is3D);
        description->GetLength(&length);
        // A looping event is one that is not a one-shot, hence the negation.
        EXPECT_EQ(!oneShot, e.loop);
        EXPECT_EQ(is3D, e.is3D);
        EXPECT_GT(length, 0.05f);
        // Loops may last up to 30 s, and sounds that end by themselves must be shorter than 3 s.
        EXPECT_LT(length, e.loop ? 30.0f : 3.0f);
    }
    ParameterDefinition whispers;
    EventDescription* description = nullptr;
    impl.instances.at("event:/SFX/enemy/Whispers")->GetDescription(&description);
    ASSERT_EQ(description->GetParameterDescriptionByName("Whispers_of_death", &whispers), Result::Ok);
    EXPECT_FLOAT_EQ(whispers.minimum, 0.0f);
    EXPECT_FLOAT_EQ(whispers.maximum, 0.5f);
    // The shadows set the whisper volume to 10: at the parameter's top the whispers are at full gain.
    EventInstance* instance = impl.instances.at("event:/SFX/enemy/Whispers");
    // With a volume of 10, a final gain of 1 means the other factors come to 0.1 when the
    // parameter is at its maximum.
    instance->SetVolume(10.0f);
    instance->SetParameterByName("Whispers_of_death", 0.5f);
    float gain = 0.0f;
    instance->GetAudibleGain(&gain);
    EXPECT_NEAR(gain, 1.0f, 1e-5f);
    // The system is a local of this test, so no TearDown shuts it down.
    audio.Shutdown();
}

} // namespace
} // namespace Vesk
