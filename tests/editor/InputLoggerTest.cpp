// The input recorder and its replay without the window: frames of key messages, the numbered replay files
// and playing one back over the bus.
#include <gtest/gtest.h>

#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "editor/DebugToolFixture.hpp"
#include "editor/InputLogger.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

constexpr int Press = 1, Release = 0, Repeat = 2;

// Every key message delivered, by the frame it was delivered in.
struct KeyLog
{
    KeyLog() { listeners.Listen(MessageType::Input, &KeyLog::Hear); }
    static void Hear(MessageData* message, void* owner)
    {
        auto* key = static_cast<InputMessageData*>(message);
        auto* self = static_cast<KeyLog*>(owner);
        self->frames.back().push_back({key->key, key->mods, key->action});
    }
    std::vector<InputFrame> frames{1};
    ListenerList listeners{this};
};

class InputLoggerTest : public DebugToolFixture
{
protected:
    void SetUp() override
    {
        DebugToolFixture::SetUp();
        logger = std::make_unique<InputLogger>(folder);
        Deliver();
    }

    // One game frame as the editor sees it: the bus delivers what the last frame posted, then the window
    // draws (ends a recorded frame, plays one).
    void Frame(InputLogger& drawn)
    {
        Deliver();
        drawn.EndFrame();
        drawn.PlayFrame();
    }
    static void Key(int key, int action, int mods = 0) { (new InputMessageData(key, action, mods))->Post(); }

    std::unique_ptr<InputLogger> logger;
};

TEST_F(InputLoggerTest, EachDrawnFrameCollectsTheKeysDeliveredBeforeTheNext)
{
    Key(65, Press); // before recording: not kept
    Frame(*logger);
    logger->recording = true;
    Key(68, Press, 1);
    Key(32, Press);
    Frame(*logger);
    Frame(*logger);
    Key(68, Repeat, 1);
    Frame(*logger);
    EXPECT_EQ(logger->recordedFrames,
              (std::vector<InputFrame>{{{68, 1, Press}, {32, 0, Press}}, {}, {{68, 1, Repeat}}, {}}));
}

TEST_F(InputLoggerTest, AKeyTheInputSystemCannotNameIsNotRecorded)
{
    logger->recording = true;
    Frame(*logger);
    Key(-1, Press);
    Key(81, Press);
    Key(-1, Release);
    Frame(*logger);
    EXPECT_EQ(logger->recordedFrames, (std::vector<InputFrame>{{{81, 0, Press}}, {}}));
    // So the file holds -1 only as frame ends, and reads back frame for frame.
    const std::string path = logger->Save();
    EXPECT_EQ(Read("Recording_0.replay"), Ints({-1, 81, 0, Press, -1}));
    const auto back = ReadReplayFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->frames, (std::vector<InputFrame>{{{81, 0, Press}}, {}}));
}

TEST_F(InputLoggerTest, ABareMessageOfTheKeyTypeIsNotTakenForAKey)
{
    // The windows listen in every program with the editor; any code may post a plain message of type 11.
    logger->recording = true;
    (new MessageData(MessageType::Input))->Post();
    Key(81, Press);
    Frame(*logger);
    EXPECT_EQ(logger->recordedFrames, (std::vector<InputFrame>{{{81, 0, Press}}, {}}));
}

TEST_F(InputLoggerTest, FinishWritesTheFramesNewestFirstAndStartsAgainFromOneEmptyFrame)
{
    // Record ticked during a draw, then three draws; the middle frame's polling saw a press.
    logger->recording = true;
    Frame(*logger);
    Frame(*logger);
    Key(68, Press, 1);
    Frame(*logger);
    EXPECT_EQ(logger->Save(), folder + "Recording_0.replay");
    EXPECT_EQ(Read("Recording_0.replay"), Ints({-1, 68, 1, Press, -1, -1}));
    EXPECT_FALSE(logger->recording);
    EXPECT_EQ(logger->recordedFrames, std::vector<InputFrame>(1));

    // Finish right after Record: one frame end per drawn frame.
    logger->recordedFrames.clear();
    logger->recording = true;
    for (int i = 0; i < 4; ++i)
        Frame(*logger);
    logger->Files();
    EXPECT_EQ(logger->Save(), folder + "Recording_1.replay");
    EXPECT_EQ(Read("Recording_1.replay"), Ints({-1, -1, -1, -1}));
}

TEST_F(InputLoggerTest, NewRecordingsSkipTakenNumbersAndAFolderThatCannotBeWrittenKeepsTheRecording)
{
    Write("Recording_0.replay", Ints({-1}));
    Write("Recording_2.replay", Ints({32, 0, 1, -1}));
    logger->recording = true;
    Key(65, Press);
    Frame(*logger);
    logger->Files();
    EXPECT_EQ(logger->fileCount, 2);
    EXPECT_EQ(logger->Save(), folder + "Recording_3.replay");
    EXPECT_EQ(Read("Recording_2.replay"), Ints({32, 0, 1, -1}));

    logger->folder = folder + "missing/";
    logger->recording = true;
    Key(66, Press);
    Frame(*logger);
    const auto kept = logger->recordedFrames;
    EXPECT_EQ(logger->Save(), "");
    EXPECT_FALSE(logger->recording);
    EXPECT_EQ(logger->recordedFrames, kept);
}

TEST_F(InputLoggerTest, AReplayPostsTheRecordedKeysOnTheFramesTheyWereRecordedOn)
{
    const std::vector<InputFrame> played{{{68, 0, Press}},
                                         {},
                                         {{68, 0, Repeat}, {32, 0, Press}},
                                         {{32, 0, Release}},
                                         {},
                                         {{68, 0, Release}, {81, 2, Press}}};
    logger->recording = true;
    for (const InputFrame& frame : played)
    {
        for (const InputRecord& record : frame)
            Key(record.key, record.action, record.mods);
        Frame(*logger);
    }
    Deliver();
    const std::string path = logger->Save();
    ASSERT_FALSE(path.empty());

    InputLogger player(folder);
    Deliver();
    KeyLog log;
    Deliver();
    player.Play(path);
    EXPECT_TRUE(player.playing);
    // The frame that pressed "Play" plays the empty frame; each later draw posts one recorded frame,
    // delivered at the next bus update.
    player.PlayFrame();
    for (std::size_t i = 0; i <= played.size(); ++i)
    {
        log.frames.emplace_back();
        Frame(player);
    }
    ASSERT_EQ(log.frames.size(), played.size() + 2);
    EXPECT_TRUE(log.frames[0].empty());
    EXPECT_TRUE(log.frames[1].empty());
    EXPECT_EQ(std::vector<InputFrame>(log.frames.begin() + 2, log.frames.end()), played);
    EXPECT_TRUE(player.playbackFrames.empty());
    // Posted as messages only: code that polls the keyboard does not see them.
    EXPECT_FALSE(InputSystem::IsKeyDown(81));
}

TEST_F(InputLoggerTest, PlayReplacesWhatIsLeftAndAFileThatCannotBeOpenedPlaysNothing)
{
    Write("Recording_0.replay", Ints({65, 0, Press, -1, 66, 0, Press, -1, 67, 0, Press, -1}));
    logger->Play(folder + "Recording_0.replay");
    EXPECT_EQ(logger->playbackFrames,
              (std::vector<InputFrame>{{{65, 0, Press}}, {{66, 0, Press}}, {{67, 0, Press}}, {}}));
    logger->recording = true;
    logger->Play(folder + "Recording_9.replay");
    EXPECT_FALSE(logger->recording);
    EXPECT_EQ(logger->playbackFrames, std::vector<InputFrame>(1));
    KeyLog log;
    Deliver();
    Frame(*logger);
    Frame(*logger);
    EXPECT_EQ(log.frames, std::vector<InputFrame>(1));
    EXPECT_TRUE(logger->playbackFrames.empty());
}

TEST_F(InputLoggerTest, RecordingWhileAReplayPlaysRecordsTheReplayedKeys)
{
    Write("Recording_0.replay", Ints({67, 0, Press, -1, 66, 0, Press, -1}));
    logger->Play(folder + "Recording_0.replay");
    logger->recording = true;
    for (int i = 0; i < 4; ++i)
        Frame(*logger);
    EXPECT_EQ(logger->recordedFrames, (std::vector<InputFrame>{{}, {{66, 0, Press}}, {{67, 0, Press}}, {}}));
}

} // namespace
} // namespace Vesk
