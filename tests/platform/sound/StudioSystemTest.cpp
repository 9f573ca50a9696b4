/*
 * Exercises the studio sound layer from outside, through tone files and a bank written to a
 * scratch folder and a system opened with silent output, so results come back as states, gains and
 * positions and not as sound. A test fetches an event description by path, makes an instance,
 * starts it and feeds seconds to Update, which is how time passes here. The first Update after a
 * start only begins playback, so many tests call it with zero before they measure anything. Most
 * tests share one fixture that loads the same bank, while the last one builds its own system to
 * check calls made before initialisation.
 */
#include <gtest/gtest.h>

#include "platform/sound/CoreSystem.hpp"
#include "platform/sound/SoundResult.hpp"
#include "platform/sound/StudioSystem.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"

namespace Vesk::SoundLayer
{
namespace
{

// The numbers here are the basis of the expected values below: half.wav lasts 0.5 s and one.wav 1
// s, and each fade-out, gain, distance and curve point is worked into some assertion. Changing one
// means recalculating the tests that use its event.
const char* const TestBank = R"({
  "Format": "EmberlowBank", "Version": 1,
  "Events": [
    {"Path": "event:/Test/OneShot", "Sound": "half.wav"},
    {"Path": "event:/Test/FadingShot", "Sound": "half.wav", "FadeOut": 2.0},
    {"Path": "event:/Test/Loop", "Sound": "one.wav", "Loop": true, "FadeOut": 0.5, "Gain": 0.8},
    {"Path": "event:/Test/Param", "Sound": "one.wav", "Loop": true,
     "Parameters": [{"Name": "Level", "Min": -1, "Max": 1, "Default": 0.5, "Gain": [[0, 0], [1, 1]]}]},
    {"Path": "event:/Test/Spatial", "Sound": "one.wav", "Loop": true, "Is3D": true,
     "MinDistance": 10, "MaxDistance": 110},
    {"Path": "event:/Music/Theme", "Sound": "one.wav", "Loop": true}
  ],
  "Snapshots": [
    {"Path": "snapshot:/Duck", "FadeOut": 1.0, "Gains": [{"Prefix": "event:/Music/", "Gain": 0.5}]}
  ]
})";

// Gives each test a fresh folder, system and loaded bank, so volumes, snapshots and listener
// positions set by one test cannot reach the next. The instance helpers use EXPECT because the
// ASSERT macros return without a value and so cannot stand in a function that returns one.
class StudioSystemTest : public ::testing::Test
{
protected:
    // The order matters: the files must exist before the bank is loaded, and loading is refused
    // until Initialize has succeeded. A failed ASSERT here makes the framework skip the test body.
    void SetUp() override
    {
        Vesk::Test::WriteFile(folder.Path() + "half.wav", Vesk::Test::ToneWav(0.5));
        Vesk::Test::WriteFile(folder.Path() + "one.wav", Vesk::Test::ToneWav(1.0));
        Vesk::Test::WriteFile(folder.Path() + "Test.bank", TestBank);
        ASSERT_EQ(StudioSystem::Create(&studio), Result::Ok);
        ASSERT_EQ(studio->Initialize(64, StudioInit::Normal, CoreInit::SilentOutput, nullptr), Result::Ok);
        ASSERT_EQ(studio->GetCoreSystem(&core), Result::Ok);
        Bank* bank = nullptr;
        ASSERT_EQ(studio->LoadBankFile(folder.Path() + "Test.bank", LoadBank::Normal, &bank), Result::Ok);
        ASSERT_NE(bank, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp failed, so the system may never have been created.
        if (studio != nullptr)
            studio->Release();
    }

    // Makes a new instance on each call, so two calls with one path give instances with their own
    // state. An unknown path is recorded as a failure and yields null.
    EventInstance* Instance(const std::string& path)
    {
        EventDescription* description = nullptr;
        EXPECT_EQ(studio->GetEvent(path, &description), Result::Ok);
        EventInstance* instance = nullptr;
        if (description != nullptr)
        {
            EXPECT_EQ(description->CreateInstance(&instance), Result::Ok);
        }
        return instance;
    }
    static PlaybackState State(EventInstance* instance)
    {
        PlaybackState state = PlaybackState::Stopped;
        EXPECT_EQ(instance->GetPlaybackState(&state), Result::Ok);
        return state;
    }
    static float Gain(EventInstance* instance)
    {
        // Starts at a value no real gain has, so a call that reported Ok without writing its
        // result would not pass for silence. Position does the same.
        float gain = -1.0f;
        EXPECT_EQ(instance->GetAudibleGain(&gain), Result::Ok);
        return gain;
    }
    static float Position(EventInstance* instance)
    {
        float seconds = -1.0f;
        EXPECT_EQ(instance->GetTimelinePosition(&seconds), Result::Ok);
        return seconds;
    }
    // Advances in steps of a frame.
    void Run(double seconds)
    {
        // Ten seconds come to 300 steps. The small margin in the loop condition keeps rounding in
        // the summed time from adding one more step. The ASSERT leaves only Run, not the test that
        // called it.
        const float frame = 1.0f / 30.0f;
        for (double t = 0.0; t < seconds - 1e-6; t += frame)
            ASSERT_EQ(studio->Update(frame), Result::Ok);
    }

    Vesk::Test::ScratchFolder folder;
    StudioSystem* studio = nullptr;
    CoreSystem* core = nullptr;
};

// Start only marks the instance, and the next Update moves it to Playing at position zero. The
// step of 1 s is longer than the 0.5 s sound on purpose: if that time counted, the state would
// already be Stopped.
TEST_F(StudioSystemTest, StartingCountsUntilTheNextUpdateThenTheSoundPlays)
{
    EventInstance* shot = Instance("event:/Test/OneShot");
    EXPECT_EQ(State(shot), PlaybackState::Stopped);
    shot->Start();
    EXPECT_EQ(State(shot), PlaybackState::Starting);
    ASSERT_EQ(studio->Update(1.0f), Result::Ok); // the time before the start is not heard
    EXPECT_EQ(State(shot), PlaybackState::Playing);
    EXPECT_FLOAT_EQ(Position(shot), 0.0f);
    bool silent = false;
    ASSERT_EQ(core->IsSilentOutput(&silent), Result::Ok);
    EXPECT_TRUE(silent);
}

TEST_F(StudioSystemTest, AOneShotEndsWithItsSoundAndALoopNever)
{
    EventInstance* shot = Instance("event:/Test/OneShot");
    EventInstance* loop = Instance("event:/Test/Loop");
    shot->Start();
    loop->Start();
    // Begins both instances without using up any time, so the steps that follow count from zero:
    // 0.45 s is still inside the 0.5 s sound and 0.55 s is past its end.
    studio->Update(0.0f);
    ASSERT_EQ(studio->Update(0.45f), Result::Ok);
    EXPECT_EQ(State(shot), PlaybackState::Playing);
    ASSERT_EQ(studio->Update(0.1f), Result::Ok);
    EXPECT_EQ(State(shot), PlaybackState::Stopped);
    Run(10.0);
    EXPECT_EQ(State(loop), PlaybackState::Playing);
    EXPECT_NEAR(Position(loop), 0.55f, 0.05f); // 10.55 s into a 1 s loop
}

TEST_F(StudioSystemTest, StartOnAPlayingInstanceRestartsIt)
{
    EventInstance* shot = Instance("event:/Test/OneShot");
    shot->Start();
    studio->Update(0.0f);
    studio->Update(0.4f);
    EXPECT_NEAR(Position(shot), 0.4f, 1e-5f);
    // Starting again goes back through Starting, so the next 0.3 s is swallowed and the position
    // is zero, not 0.7. After another 0.3 s the sound is at 0.3 of 0.5 s and still playing.
    shot->Start();
    EXPECT_EQ(State(shot), PlaybackState::Starting);
    studio->Update(0.3f);
    EXPECT_FLOAT_EQ(Position(shot), 0.0f);
    studio->Update(0.3f);
    // It would have ended 0.5 s after its first start.
    EXPECT_EQ(State(shot), PlaybackState::Playing);
}

// A fade scales the gain linearly down over the event's fade-out time. The loop has gain 0.8 and
// fades for 0.5 s, so after 0.25 s it is at 0.8 * 0.5 = 0.4.
TEST_F(StudioSystemTest, StopWithFadeOutIsStoppingForTheFadeTime)
{
    EventInstance* loop = Instance("event:/Test/Loop");
    loop->Start();
    studio->Update(0.0f);
    EXPECT_FLOAT_EQ(Gain(loop), 0.8f);
    ASSERT_EQ(loop->Stop(StopMode::AllowFadeOut), Result::Ok);
    EXPECT_EQ(State(loop), PlaybackState::Stopping);
    studio->Update(0.25f);
    EXPECT_EQ(State(loop), PlaybackState::Stopping);
    EXPECT_NEAR(Gain(loop), 0.4f, 1e-5f);
    loop->Stop(StopMode::AllowFadeOut); // a second stop does not start the fade again
    // Brings the fade to 0.51 s in total, just past its 0.5 s. Had the second stop begun it anew,
    // only 0.26 s would have passed and the state would still be Stopping.
    studio->Update(0.26f);
    EXPECT_EQ(State(loop), PlaybackState::Stopped);

    // Covers what decides between Stopping and Stopped. Only a begun instance, with a fade-out
    // time, stopped with AllowFadeOut, goes through Stopping; the other combinations end at once.
    struct Case
    {
        const char* name;
        const char* path;
        // False leaves the instance in Starting when it is stopped. Nothing has been heard yet, so
        // there is nothing to fade, even though the event has a fade-out time.
        bool updateFirst;
        StopMode mode;
        PlaybackState after;
    };
    const Case cases[] = {
        {"no fade-out time", "event:/Test/OneShot", true, StopMode::AllowFadeOut, PlaybackState::Stopped},
        {"still starting", "event:/Test/Loop", false, StopMode::AllowFadeOut, PlaybackState::Stopped},
        {"immediate", "event:/Test/Loop", true, StopMode::Immediate, PlaybackState::Stopped},
        {"fading one-shot", "event:/Test/FadingShot", true, StopMode::AllowFadeOut, PlaybackState::Stopping},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EventInstance* instance = Instance(c.path);
        instance->Start();
        if (c.updateFirst)
            studio->Update(0.0f);
        instance->Stop(c.mode);
        // Read with no Update in between, since Stop itself changes the state.
        EXPECT_EQ(State(instance), c.after);
    }
}

// Whichever comes first ends the instance. The fade would last 2 s, but 0.3 + 0.25 = 0.55 s is
// already past the end of the 0.5 s sound.
TEST_F(StudioSystemTest, AFadingOneShotStillEndsWithItsSound)
{
    EventInstance* shot = Instance("event:/Test/FadingShot");
    shot->Start();
    studio->Update(0.0f);
    studio->Update(0.3f);
    shot->Stop(StopMode::AllowFadeOut);
    studio->Update(0.25f);
    EXPECT_EQ(State(shot), PlaybackState::Stopped);
}

TEST_F(StudioSystemTest, PauseIsAFlagBesideTheStateAndFreezesTime)
{
    EventInstance* shot = Instance("event:/Test/OneShot");
    shot->Start();
    studio->Update(0.0f);
    studio->Update(0.2f);
    ASSERT_EQ(shot->SetPaused(true), Result::Ok);
    // Ten times the length of the sound, so any leak of time through the pause would end it. The
    // position stays at 0.2 s, and the later steps take it to 0.4 s and then past the end.
    studio->Update(5.0f);
    bool paused = false;
    shot->GetPaused(&paused);
    EXPECT_TRUE(paused);
    EXPECT_EQ(State(shot), PlaybackState::Playing);
    EXPECT_NEAR(Position(shot), 0.2f, 1e-5f);
    shot->SetPaused(false);
    studio->Update(0.2f);
    EXPECT_EQ(State(shot), PlaybackState::Playing);
    EXPECT_NEAR(Position(shot), 0.4f, 1e-5f);
    studio->Update(0.2f);
    EXPECT_EQ(State(shot), PlaybackState::Stopped);

    // A paused fade stands still too; the flag outlives the stop.
    EventInstance* loop = Instance("event:/Test/Loop");
    loop->Start();
    studio->Update(0.0f);
    loop->SetPaused(true);
    loop->Stop(StopMode::AllowFadeOut);
    // Much longer than the 0.5 s fade, which must not move while paused. Once the pause is lifted,
    // 0.6 s completes it.
    studio->Update(3.0f);
    EXPECT_EQ(State(loop), PlaybackState::Stopping);
    loop->SetPaused(false);
    studio->Update(0.6f);
    EXPECT_EQ(State(loop), PlaybackState::Stopped);
    loop->GetPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST_F(StudioSystemTest, ParametersStartAtTheirDefaultAreClampedAndShapeTheGain)
{
    EventInstance* instance = Instance("event:/Test/Param");
    float value = 0.0f;
    ASSERT_EQ(instance->GetParameterByName("Level", &value), Result::Ok);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The gain can be read from an instance that was never started. The curve runs from (0, 0) to
    // (1, 1), so the default of 0.5 gives a gain of 0.5.
    EXPECT_FLOAT_EQ(Gain(instance), 0.5f);
    // Pairs of the value set and the value kept, for a range of -1 to 1: 7 becomes 1 and -3
    // becomes -1, both without an error. The last pair must stay below zero, because the gain
    // check after the loop relies on the parameter being left at -0.5.
    const std::vector<std::pair<float, float>> cases = {{0.25f, 0.25f}, {7.0f, 1.0f}, {-3.0f, -1.0f}, {-0.5f, -0.5f}};
    for (auto [set, kept] : cases)
    {
        ASSERT_EQ(instance->SetParameterByName("Level", set), Result::Ok);
        instance->GetParameterByName("Level", &value);
        EXPECT_FLOAT_EQ(value, kept) << set;
    }
    EXPECT_FLOAT_EQ(Gain(instance), 0.0f); // the curve holds its first point below it
    EXPECT_EQ(instance->SetParameterByName("", 1.0f), Result::ParameterNotFound);
    // NaN compares false with both ends of the range, so it cannot be clamped like other values
    // and is refused instead.
    EXPECT_EQ(instance->SetParameterByName("Level", std::nanf("")), Result::InvalidParameter);
    EXPECT_EQ(instance->GetParameterByName("Other", &value), Result::ParameterNotFound);
    // Each instance keeps its own.
    EventInstance* other = Instance("event:/Test/Param");
    other->GetParameterByName("Level", &value);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(StudioSystemTest, MasterVolumeMultipliesEveryInstanceIncludingLaterOnes)
{
    EventInstance* loop = Instance("event:/Test/Loop");
    loop->SetVolume(0.5f);
    // The master volume is a separate factor applied when the gain is read. Setting the instance's
    // own volume back to 1 therefore does not bring sound back, and an instance created while the
    // master is zero is silent too.
    ASSERT_EQ(core->SetMasterVolume(0.0f), Result::Ok);
    EXPECT_FLOAT_EQ(Gain(loop), 0.0f);
    loop->SetVolume(1.0f);
    EventInstance* later = Instance("event:/Test/Loop");
    EXPECT_FLOAT_EQ(Gain(loop), 0.0f);
    EXPECT_FLOAT_EQ(Gain(later), 0.0f);
    core->SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(Gain(loop), 0.8f * 0.3f);
    float volume = 0.0f;
    loop->GetVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 1.0f); // its own volume is untouched
    // A negative volume is accepted and kept as zero, whereas NaN is an error.
    core->SetMasterVolume(-2.0f);
    core->GetMasterVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.0f);
    EXPECT_EQ(core->SetMasterVolume(std::nanf("")), Result::InvalidParameter);
}

// The snapshot lowers events whose path begins with event:/Music/ to half and leaves others alone,
// so the loop keeps its 0.8. It has an effect only once an Update has begun it, like any other
// instance.
TEST_F(StudioSystemTest, APlayingSnapshotScalesTheEventsItNamesAndFadesBack)
{
    EventInstance* theme = Instance("event:/Music/Theme");
    EventInstance* loop = Instance("event:/Test/Loop");
    EventInstance* duck = Instance("snapshot:/Duck");
    duck->Start();
    EXPECT_FLOAT_EQ(Gain(theme), 1.0f); // not yet begun
    studio->Update(0.0f);
    EXPECT_FLOAT_EQ(Gain(theme), 0.5f);
    EXPECT_FLOAT_EQ(Gain(loop), 0.8f);
    Run(20.0);
    EXPECT_EQ(State(duck), PlaybackState::Playing); // a snapshot never ends by itself
    duck->Stop(StopMode::AllowFadeOut);
    studio->Update(0.5f);
    // Halfway through the 1 s fade-out, half of the reduction is gone: 0.5 + 0.5 * 0.5 = 0.75. The
    // next step passes the end of the fade and restores full gain.
    EXPECT_NEAR(Gain(theme), 0.75f, 1e-5f);
    studio->Update(0.6f);
    EXPECT_FLOAT_EQ(Gain(theme), 1.0f);
}

TEST_F(StudioSystemTest, ThreeDimensionalEventsFadeWithDistanceToTheListener)
{
    EventInstance* spatial = Instance("event:/Test/Spatial");
    Attributes3D at;
    at.position = {100.0f, 50.0f, 0.0f};
    ASSERT_EQ(spatial->Set3DAttributes(at), Result::Ok);
    // Pairs of listener x and expected gain. The listener shares y and z with the event at x =
    // 100, so the distance is the difference in x. Gain is 1 up to 10, falls linearly and reaches
    // 0 at 110: at x = 40 the distance is 60, which gives (110 - 60) / 100 = 0.5.
    const std::vector<std::pair<float, float>> cases = {
        {100.0f, 1.0f}, {95.0f, 1.0f}, {90.0f, 1.0f}, {40.0f, 0.5f}, {-10.0f, 0.0f}, {-500.0f, 0.0f}};
    for (auto [x, gain] : cases)
    {
        Attributes3D listener;
        listener.position = {x, 50.0f, 0.0f};
        ASSERT_EQ(studio->SetListenerAttributes(0, listener, nullptr), Result::Ok);
        EXPECT_NEAR(Gain(spatial), gain, 1e-5f) << x;
    }
    Attributes3D listener;
    // Only listener 0 is used here; index 1 is refused.
    EXPECT_EQ(studio->SetListenerAttributes(1, listener, nullptr), Result::InvalidParameter);
    // A 2D event does not care where the listener is.
    EXPECT_FLOAT_EQ(Gain(Instance("event:/Test/Loop")), 0.8f);
}

// A refused bank leaves nothing behind: the bank pointer stays null and none of its events can be
// found afterwards.
TEST_F(StudioSystemTest, BanksThatCannotBeReadFailWholeAndSayWhy)
{
    const std::string f = folder.Path();
    Vesk::Test::WriteFile(f + "Broken.bank", "{ not json");
    Vesk::Test::WriteFile(f + "Outside.bank",
                    R"({"Format": "EmberlowBank", "Version": 1, "Events": [{"Path": "event:/x", "Sound": "../half.wav"}]})");
    struct Case
    {
        std::string path;
        int code;
        std::string why;
    };
    const std::vector<Case> cases = {
        {f + "Missing.bank", Result::FileNotFound, "there is no such file"},
        {f, Result::FileNotFound, "it is a folder, not a file"},
        {f + "Broken.bank", Result::BankInvalid, "not JSON"},
        {f + "Outside.bank", Result::BankInvalid, "event event:/x: the sound is not a plain file name"},
        {f + "Test.bank", Result::BankAlreadyLoaded, ""},
    };
    for (const Case& c : cases)
    {
        Bank* bank = nullptr;
        // Filled beforehand to show that the call replaces the text even when it has no reason to
        // give, as for a bank that is already loaded.
        std::string why = "left over";
        EXPECT_EQ(studio->LoadBankFile(c.path, LoadBank::Normal, &bank, &why), c.code) << c.path;
        EXPECT_EQ(bank, nullptr) << c.path;
        if (c.why.empty())
            EXPECT_EQ(why, "") << c.path;
        else
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
    EventDescription* description = nullptr;
    // This path occurs only in Outside.bank, whose sound name tried to leave the folder.
    EXPECT_EQ(studio->GetEvent("event:/x", &description), Result::EventNotFound);
    EXPECT_EQ(description, nullptr);
}

// A missing or unreadable sound does not fail the load, unlike a fault in the bank's own text. The
// call returns Ok, and GetSilentSounds tells which files failed and why.
TEST_F(StudioSystemTest, ABadSoundLeavesItsEventsSilentAndTheRestOfTheBankPlays)
{
    const std::string f = folder.Path();
    Vesk::Test::WriteFile(f + "junk.wav", "RIFF junk");
    Vesk::Test::WriteFile(f + "Partly.bank", R"({"Format": "EmberlowBank", "Version": 1, "Events": [
        {"Path": "event:/y", "Sound": "half.wav"},
        {"Path": "event:/x", "Sound": "junk.wav"},
        {"Path": "event:/loop", "Sound": "none.wav", "Loop": true},
        {"Path": "event:/x2", "Sound": "junk.wav"}]})");
    Bank* bank = nullptr;
    ASSERT_EQ(studio->LoadBankFile(f + "Partly.bank", LoadBank::Normal, &bank), Result::Ok);
    ASSERT_NE(bank, nullptr);
    std::vector<SilentSound> silent;
    ASSERT_EQ(bank->GetSilentSounds(&silent), Result::Ok);
    ASSERT_EQ(silent.size(), 2u); // one entry per file, with every event that names it
    EXPECT_EQ(silent[0].file, "junk.wav");
    EXPECT_EQ(silent[0].reason, "a RIFF file that is not WAVE data");
    EXPECT_EQ(silent[0].events, (std::vector<std::string>{"event:/x", "event:/x2"}));
    EXPECT_EQ(silent[1].file, "none.wav");
    EXPECT_EQ(silent[1].reason, "there is no such file");

    EventInstance* good = Instance("event:/y");
    EventInstance* bad = Instance("event:/x");
    EventInstance* loop = Instance("event:/loop");
    // Starting an event whose sound failed still reports Ok, so a caller need not treat it
    // differently.
    for (EventInstance* instance : {good, bad, loop})
        ASSERT_EQ(instance->Start(), Result::Ok);
    // The first step begins the instances and the second moves them 0.1 s on, well inside the 0.5
    // s of the good sound. The silent one-shot has length zero and is over by then.
    studio->Update(0.1f);
    studio->Update(0.1f);
    PlaybackState state;
    good->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Playing);
    bad->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopped); // a silent one-shot ends at once
    loop->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Playing); // a silent loop plays on, unheard
    float length = -1.0f;
    EventDescription* description = nullptr;
    bad->GetDescription(&description);
    description->GetLength(&length);
    EXPECT_EQ(length, 0.0f);
}

TEST_F(StudioSystemTest, DescriptionsTellWhatKindOfEventTheyAre)
{
    // A snapshot is neither a one-shot nor 3D and reports length zero, as it has no sound and runs
    // until it is stopped.
    struct Case
    {
        const char* path;
        bool oneShot, is3D, snapshot;
        float length;
    };
    const Case cases[] = {{"event:/Test/OneShot", true, false, false, 0.5f},
                          {"event:/Test/Spatial", false, true, false, 1.0f},
                          {"snapshot:/Duck", false, false, true, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EventDescription* description = nullptr;
        ASSERT_EQ(studio->GetEvent(c.path, &description), Result::Ok);
        bool oneShot = false, is3D = false, snapshot = false;
        float length = -1.0f;
        description->IsOneShot(&oneShot);
        description->Is3D(&is3D);
        description->IsSnapshot(&snapshot);
        description->GetLength(&length);
        EXPECT_EQ(oneShot, c.oneShot);
        EXPECT_EQ(is3D, c.is3D);
        EXPECT_EQ(snapshot, c.snapshot);
        EXPECT_FLOAT_EQ(length, c.length);
    }
}

// A channel plays from the moment of PlaySound, without the Starting phase of an event instance,
// so a single step of 0.6 s is enough to end a 0.5 s sound.
TEST_F(StudioSystemTest, ChannelsPlayASoundOnceAndEndWithItOrWithItsRelease)
{
    Sound* sound = nullptr;
    ASSERT_EQ(core->CreateSound(folder.Path() + "half.wav", SoundMode::LoopOff | SoundMode::Mode3D, nullptr, &sound),
              Result::Ok);
    unsigned mode = 0;
    sound->GetMode(&mode);
    EXPECT_EQ(mode, SoundMode::LoopOff | SoundMode::Mode3D);
    Channel* first = nullptr;
    Channel* second = nullptr;
    ASSERT_EQ(core->PlaySound(sound, nullptr, false, &first), Result::Ok);
    ASSERT_EQ(core->PlaySound(sound, nullptr, true, &second), Result::Ok);
    bool playing = false;
    EXPECT_EQ(first->IsPlaying(&playing), Result::Ok);
    EXPECT_TRUE(playing);
    studio->Update(0.6f);
    // An ended channel reports InvalidHandle, not Ok with playing set to false. Callers must read
    // that result as the normal end of a sound.
    EXPECT_EQ(first->IsPlaying(&playing), Result::InvalidHandle);
    EXPECT_EQ(second->IsPlaying(&playing), Result::Ok); // paused: its time stands still
    // Releasing a sound also ends the channels that play it, including paused ones. Calls through
    // the old channel and sound pointers then answer InvalidHandle.
    ASSERT_EQ(sound->Release(), Result::Ok);
    EXPECT_EQ(second->IsPlaying(&playing), Result::InvalidHandle);
    EXPECT_EQ(second->SetVolume(1.0f), Result::InvalidHandle);
    Channel* third = nullptr;
    EXPECT_EQ(core->PlaySound(sound, nullptr, false, &third), Result::InvalidHandle);
    EXPECT_EQ(core->CreateSound(folder.Path() + "none.wav", SoundMode::Default, nullptr, &sound),
              Result::FileNotFound);
}

// Stands outside the fixture because SetUp would already have initialised the system. It must
// therefore release the system itself.
TEST(StudioSystemLifecycleTest, RefusesWorkBeforeItIsInitialised)
{
    StudioSystem* studio = nullptr;
    // The second argument is a version that must match; on a mismatch the output pointer stays
    // null.
    EXPECT_EQ(StudioSystem::Create(&studio, 0x10000), Result::VersionMismatch);
    EXPECT_EQ(studio, nullptr);
    ASSERT_EQ(StudioSystem::Create(&studio), Result::Ok);
    CoreSystem* core = nullptr;
    ASSERT_EQ(studio->GetCoreSystem(&core), Result::Ok);
    // The software format can be set only before Initialize. The same call is refused further
    // down, once the system is running.
    EXPECT_EQ(core->SetSoftwareFormat(0, SpeakerMode::Stereo, 0), Result::Ok);
    Bank* bank = nullptr;
    EXPECT_EQ(studio->Update(0.1f), Result::NotInitialised);
    EXPECT_EQ(studio->LoadBankFile("x.bank", LoadBank::Normal, &bank), Result::NotInitialised);
    // The zero in the first argument is what is refused, since the next call differs only there
    // and succeeds. The failed attempt leaves the system uninitialised, so trying again is
    // allowed.
    EXPECT_EQ(studio->Initialize(0, 0, CoreInit::SilentOutput, nullptr), Result::InvalidParameter);
    ASSERT_EQ(studio->Initialize(8, 0, CoreInit::SilentOutput, nullptr), Result::Ok);
    EXPECT_EQ(studio->Initialize(8, 0, CoreInit::SilentOutput, nullptr), Result::AlreadyInitialised);
    EXPECT_EQ(core->SetSoftwareFormat(0, SpeakerMode::Stereo, 0), Result::AlreadyInitialised);
    // Time cannot run backwards. The refusal does no lasting harm, as the next Update succeeds.
    EXPECT_EQ(studio->Update(-1.0f), Result::InvalidParameter);
    EXPECT_EQ(studio->Update(0.1f), Result::Ok);
    EXPECT_EQ(studio->Release(), Result::Ok);
}

} // namespace
} // namespace Vesk::SoundLayer
