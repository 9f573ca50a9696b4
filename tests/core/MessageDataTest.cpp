/*
 * Checks the helpers that build a message and put it on the bus. SendAudio() and Trace() send, so
 * listeners have run when they return; RequestScene() and PostTrace() post, so nothing shows until
 * Deliver(). The sinks register a static function with themselves as owner and record what
 * arrives.
 */
#include <deque>

#include <gtest/gtest.h>

#include "core/MessageData.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

class MessageDataTest : public Test::BusFixture
{
};

struct AudioSink
{
    // A deque builds its entries in place and does not move them when it grows at the end, as a
    // vector would have to.
    std::deque<AudioMessageData> heard; // messages are not copyable
    ListenerList listeners{this};
    static void Hear(MessageData* message, void* owner)
    {
        auto* audio = static_cast<AudioMessageData*>(message);
        // The fields are carried over one by one, so a new field of the message can be checked
        // only after it is added here too.
        auto& copy = static_cast<AudioSink*>(owner)->heard.emplace_back();
        copy.command = audio->command;
        copy.eventPath = audio->eventPath;
        copy.value = audio->value;
        copy.parameterName = audio->parameterName;
        copy.channel = audio->channel;
        copy.result = audio->result;
        copy.position = audio->position;
        copy.instanceName = audio->instanceName;
    }
};

TEST_F(MessageDataTest, SendAudioIsExecutedBeforeItReturns)
{
    AudioSink sink;
    sink.listeners.Listen(MessageType::Audio, &AudioSink::Hear);
    Deliver();
    // Its address travels in the message unchanged. A local can serve as the target because the
    // message is handled before SendAudio() returns.
    float answer = 0.0f;
    SendAudio(12, "", 0.3f);
    ASSERT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(sink.heard[0].command, 12);
    EXPECT_FLOAT_EQ(sink.heard[0].value, 0.3f);
    SendAudio(2, "event:/SFX/player/jump", 0.5f, 0, "Whispers_of_death", &answer, glm::vec3(1, 2, 3), "Solo");
    ASSERT_EQ(sink.heard.size(), 2u);
    const AudioMessageData& full = sink.heard[1];
    EXPECT_EQ(full.eventPath, "event:/SFX/player/jump");
    EXPECT_EQ(full.parameterName, "Whispers_of_death");
    EXPECT_EQ(full.channel, -1);
    EXPECT_EQ(full.result, &answer);
    EXPECT_EQ(full.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(full.instanceName, "Solo");
}

TEST_F(MessageDataTest, RequestSceneArrivesAtTheNextUpdateWithItsHash)
{
    struct SceneSink
    {
        std::vector<std::pair<std::string, std::uint32_t>> heard;
        ListenerList listeners{this};
        static void Hear(MessageData* message, void* owner)
        {
            auto* scene = static_cast<SceneMessageData*>(message);
            static_cast<SceneSink*>(owner)->heard.emplace_back(scene->name, scene->hash);
        }
    } sink;
    sink.listeners.Listen(MessageType::Scene, &SceneSink::Hear);
    Deliver();
    RequestScene("Restart");
    EXPECT_TRUE(sink.heard.empty());
    Deliver();
    ASSERT_EQ(sink.heard.size(), 1u);
    EXPECT_EQ(sink.heard[0].first, "Restart");
    // The listener gets the text and its hash together, so it can compare by hash without working
    // it out again.
    EXPECT_EQ(sink.heard[0].second, Hash_String("Restart").Hash());
}

TEST_F(MessageDataTest, TracesAreSentOrPosted)
{
    Trace("sent", 1);
    EXPECT_TRUE(traces->Contains("sent", 1));
    PostTrace("posted", 2);
    // Looked for both before and after the bus update, since a trace sent at once would pass the
    // second check as well.
    EXPECT_FALSE(traces->Contains("posted"));
    Deliver();
    EXPECT_TRUE(traces->Contains("posted", 2));
}

// Needs no bus, as the message is only built. The height is 0 from the start, even while its flag
// says it is unused.
TEST(MessageDataDefaults, CamOptionsStartUnused)
{
    CamOptionsMessageData options;
    EXPECT_EQ(options.type, MessageType::CamOptions);
    EXPECT_FALSE(options.usePosition || options.useZoom || options.useBorder || options.useSpeed ||
                 options.useHeight);
    EXPECT_EQ(options.viewHeight, 0.0f);
}

} // namespace
} // namespace Vesk
