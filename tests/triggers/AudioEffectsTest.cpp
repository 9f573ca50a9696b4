// The audio effects against the commands the audio system receives, in a running world with the shipped
// sounds on the silent output.
#include <gtest/gtest.h>

#include "core/AudioCommand.hpp"
#include "core/Effect.hpp"
#include "core/MessageData.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/ActionLogic.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::HeardAudio;
using Vesk::Test::WorldHarness;

// Music is an event the audio system holds and reports as playing once started. Unknown is one it
// does not hold, so each question about it is answered with no.
constexpr const char* Music = "event:/Music/Menu_Music";
constexpr const char* Unknown = "event:/SFX/none/Nothing_here";

// One object "Speaker" whose triggers pair the given causes and effects, element by element.
json Speaker(const json& elements)
{
    // The elements become the archetype's "ActionLogic" array, so an index into them is the index
    // EffectOf takes. "Override" keeps the object updating, since a Transform alone is not in
    // view.
    return json::array({{{"Name", "Speaker"},
                         {"Override", true},
                         {"Transform", json::object()},
                         {"ActionLogic", elements}}});
}
json World()
{
    // The level object has no "ActionLogic" of its own and so gets copies of the archetype's.
    return {{"Scene", json::array({{{"Name", "Speaker"}, {"Archetype", "Speaker"}}})}};
}

// The commands heard since the last call, as (command, name) pairs, and the full records.
class AudioWorld
{
public:
    // Loading the world may send commands too; clearing the records afterwards makes each test
    // count from zero.
    explicit AudioWorld(const json& elements) : world(Speaker(elements), World()) { world.ClearRecords(); }

    // Returns null when the speaker is missing or the index is past the last trigger, so callers
    // check it before relying on it.
    Effect* EffectOf(std::size_t index)
    {
        GameObject* speaker = world.Find("Speaker");
        if (!speaker)
            return nullptr;
        std::vector<Component*> logics = speaker->GetComponentsByName(ActionLogic::Family());
        return index < logics.size() ? static_cast<ActionLogic*>(logics[index])->effect : nullptr;
    }
    std::vector<std::pair<int, std::string>> Heard()
    {
        std::vector<std::pair<int, std::string>> heard;
        for (const HeardAudio& command : world.audio)
            heard.emplace_back(command.command, command.name);
        // Reading empties the record, so each call covers just the time since the last one. Tests
        // also call Heard() and ignore the result to drop commands they sent themselves.
        world.audio.clear();
        return heard;
    }

    // Public because some tests need fields that Heard() leaves out, such as spare and parameter.
    // Read those before calling Heard(), which clears them.
    WorldHarness world;
};

using Heard = std::vector<std::pair<int, std::string>>;
const std::pair<int, std::string> AskMusic{AudioCommand::IsPlaying, Music};
const std::pair<int, std::string> StartMusic{AudioCommand::PlayEvent, Music};

TEST(AudioEffects, AStartEffectAsksFirstAndStartsOnlyAnEventThatIsNotPlaying)
{
    // A timer cause with the defaults fires at every frame.
    AudioWorld audio(json::array(
        {{{"Cause", {{"Type", "Timer"}}}, {"Effect", {{"Type", "AudioEvent"}, {"EventName", Music}}}}}));
    ASSERT_TRUE(audio.world.ready);
    audio.world.Frame();
    EXPECT_EQ(audio.Heard(), (Heard{AskMusic, StartMusic}));
    // Two frames give two questions and no start, because the event started in the first frame is
    // still playing.
    audio.world.Frames(2);
    EXPECT_EQ(audio.Heard(), (Heard{AskMusic, AskMusic})); // still playing: not started again
    EXPECT_TRUE(audio.EffectOf(0)->activated);
}

TEST(AudioEffects, TimerCountsActivationsAndDoOnceLetsOnlyTheFirstAct)
{
    struct Case
    {
        double timer;
        bool doOnce;
        std::vector<int> acting; // the activations (from 1) that ask and start
    };
    // Timer 3.0 acts at each third activation, hence 3 and 6. A fraction such as 2.5 is never met
    // by whole counts. With DoOnce only the first activation can act, so Timer 2.0, due at the
    // second, never does.
    const Case cases[] = {
        {-1.0, false, {1, 2, 3, 4, 5, 6}},
        {1.0, false, {1, 2, 3, 4, 5, 6}},
        {0.0, false, {2, 3, 4, 5, 6}},
        {3.0, false, {3, 6}},
        {2.5, false, {}},
        {-2.0, false, {}},
        {-1.0, true, {1}},
        {1.0, true, {1}},
        {2.0, true, {}},
    };
    // A new world for each case, so that neither the count nor the activated flag carries over.
    for (const Case& c : cases)
    {
        // An event the audio system does not hold is never playing, so every acting activation starts it.
        AudioWorld audio(json::array({{{"Effect",
                                        {{"Type", "AudioEvent"},
                                         {"EventName", Unknown},
                                         {"Timer", c.timer},
                                         {"DoOnce", c.doOnce}}}}}));
        ASSERT_TRUE(audio.world.ready);
        // The form has no cause, so nothing but the calls below activates the effect.
        Effect* effect = audio.EffectOf(0);
        ASSERT_NE(effect, nullptr);
        std::vector<int> acting;
        for (int activation = 1; activation <= 6; ++activation)
        {
            effect->Activate();
            // Draining after each activation ties the commands to that one activation; silence
            // means it did not act.
            const Heard heard = audio.Heard();
            if (!heard.empty())
            {
                acting.push_back(activation);
                EXPECT_EQ(heard,
                          (Heard{{AudioCommand::IsPlaying, Unknown}, {AudioCommand::PlayEvent, Unknown}}));
            }
        }
        EXPECT_EQ(acting, c.acting) << "Timer " << c.timer << " DoOnce " << c.doOnce;
    }
}

TEST(AudioEffects, AStopEffectStopsAPlayingEventWithItsFadeFlag)
{
    AudioWorld audio(json::array(
        {{{"Effect", {{"Type", "StopAudioEvent"}, {"EventName", Music}, {"Fade", true}}}},
         {{"Effect", {{"Type", "StopAudioEvent"}, {"EventName", Music}, {"Fade", false}, {"Timer", 2.0}}}}}));
    ASSERT_TRUE(audio.world.ready);
    Effect* stop = audio.EffectOf(0);
    Effect* everySecond = audio.EffectOf(1);
    ASSERT_TRUE(stop && everySecond);

    stop->Activate(); // nothing plays: only the question
    EXPECT_EQ(audio.Heard(), (Heard{AskMusic}));

    // Starts the music directly, and the next line discards that command so that only the effect's
    // own are counted.
    SendAudio(AudioCommand::PlayEvent, Music);
    audio.Heard();
    stop->Activate();
    // Record 0 is the question and record 1 the stop. This is an ASSERT because the lines below
    // index record 1.
    ASSERT_EQ(audio.world.audio.size(), 2u);
    EXPECT_EQ(audio.world.audio[1].command, AudioCommand::StopEvent);
    EXPECT_EQ(audio.world.audio[1].name, Music);
    // The Fade flag travels in spare: 1 here for true, and 0 for the second effect, whose Fade is
    // false.
    EXPECT_EQ(audio.world.audio[1].spare, 1);
    EXPECT_EQ(audio.world.audio[1].value, -1.0f);
    audio.Heard();

    // The first effect has stopped the music, so it must be started again for the second to have
    // something to stop.
    SendAudio(AudioCommand::PlayEvent, Music);
    audio.Heard();
    everySecond->Activate(); // counts down only
    // An activation that is not yet due does not even ask whether the event is playing.
    EXPECT_EQ(audio.Heard(), Heard{});
    everySecond->Activate();
    ASSERT_EQ(audio.world.audio.size(), 2u);
    EXPECT_EQ(audio.world.audio[1].command, AudioCommand::StopEvent);
    EXPECT_EQ(audio.world.audio[1].spare, 0);
}

TEST(AudioEffects, AParameterEffectSetsItsParameterAtEveryActivation)
{
    // The first trigger has a timer cause that fires each frame. The second has no cause, so it
    // stays silent during the frames and is activated by hand later.
    AudioWorld audio(json::array({{{"Cause", {{"Type", "Timer"}}},
                                   {"Effect",
                                    {{"Type", "AudioEventSetParameter"},
                                     {"EventName", "event:/SFX/enemy/Whispers"},
                                     {"ParameterName", "Whispers_of_death"},
                                     {"Value", 0.25},
                                     {"DoOnce", true}}}},
                                  {{"Effect", {{"Type", "AudioEventSetParameter"}}}}}));
    ASSERT_TRUE(audio.world.ready);
    audio.world.Frames(3);
    // Three frames give three commands, so this effect sends its parameter without asking first
    // whether the event is playing.
    ASSERT_EQ(audio.world.audio.size(), 3u); // "DoOnce" plays no part
    for (const HeardAudio& heard : audio.world.audio)
    {
        EXPECT_EQ(heard.command, AudioCommand::SetParameter);
        EXPECT_EQ(heard.name, "event:/SFX/enemy/Whispers");
        EXPECT_EQ(heard.parameter, "Whispers_of_death");
        EXPECT_EQ(heard.value, 0.25f);
    }
    // The flag stays false after three activations, unlike that of the start effect, which is why
    // DoOnce has nothing to hold it back.
    EXPECT_FALSE(audio.EffectOf(0)->activated);
    audio.world.audio.clear();

    // Empty names are sent as they are.
    audio.EffectOf(1)->Activate();
    ASSERT_EQ(audio.world.audio.size(), 1u);
    EXPECT_EQ(audio.world.audio[0].command, AudioCommand::SetParameter);
    EXPECT_EQ(audio.world.audio[0].name, "");
    EXPECT_EQ(audio.world.audio[0].parameter, "");
    // A missing "Value" is sent as 0.0.
    EXPECT_EQ(audio.world.audio[0].value, 0.0f);
}

} // namespace
} // namespace Vesk
