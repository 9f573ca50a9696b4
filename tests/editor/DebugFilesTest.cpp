// The debug tools' two file formats, byte for byte, what the readers make of files that are cut short or
// of odd sizes, and the numbering of new files.
#include <gtest/gtest.h>

#include "editor/DebugFiles.hpp"
#include "editor/DebugToolFixture.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// Checks the debug tools' heat map and replay files at two levels. The encoders and decoders run
// on byte vectors in memory, so expected files are spelled out value by value with the fixture's
// little-endian builders, and a truncated file is just a smaller size passed with the same data.
// The listing, reading and writing functions run on real files in the fixture's scratch folder.
// Readers and writers report trouble through trace messages, which the tests look up on the
// fixture's bus, so cases that share a message text have to clear the traces between them.
class DebugFilesTest : public DebugToolFixture
{
};

TEST_F(DebugFilesTest, AHeatMapIsItsSamplesAsLittleEndianFloatPairsWithoutAHeader)
{
    const std::vector<glm::vec2> samples{{1.5f, -2.0f}, {-640.25f, 93.0f}, {0.0f, 1e6f}};
    const Bytes bytes = EncodeHeatMap(samples);
    EXPECT_EQ(bytes, Floats({1.5f, -2.0f, -640.25f, 93.0f, 0.0f, 1e6f}));
    // 1.5f is 0x3FC00000: the lowest byte first.
    EXPECT_EQ((Bytes(bytes.begin(), bytes.begin() + 4)), (Bytes{0x00, 0x00, 0xC0, 0x3F}));
    EXPECT_EQ(DecodeHeatMap(bytes.data(), bytes.size(), "map"), samples);
    // With no header to write, an empty map is zero bytes, and the decoder has to take the sample
    // count from the file size alone, at 8 bytes a sample.
    EXPECT_TRUE(EncodeHeatMap({}).empty());
}

TEST_F(DebugFilesTest, ARecordingIsWrittenNewestFrameFirstEachFrameClosedByMinusOne)
{
    // Three frames, the middle one holding a press of D with Shift.
    const std::vector<InputFrame> frames{{}, {{68, 1, 1}}, {}};
    // The first -1 is the newest frame, which is empty; 68, 1, 1, -1 is the middle one; the last
    // -1 is the oldest. That makes six ints of 4 bytes, the 24 checked next.
    EXPECT_EQ(EncodeReplay(frames), Ints({-1, 68, 1, 1, -1, -1}));
    EXPECT_EQ(EncodeReplay(frames).size(), 24u);

    const std::vector<InputFrame> ordered{{{65, 0, 1}}, {{65, 0, 2}, {32, 0, 1}}, {{65, 0, 0}}};
    const Bytes bytes = EncodeReplay(ordered);
    // The order of frames is reversed, but the keys inside a frame keep theirs: the middle frame
    // still has 65 before 32. Decoding turns the frames round again, so the result equals the
    // oldest-first input.
    EXPECT_EQ(bytes, Ints({65, 0, 0, -1, 65, 0, 2, 32, 0, 1, -1, 65, 0, 1, -1}));
    const DecodedReplay back = DecodeReplay(bytes.data(), bytes.size(), "replay");
    EXPECT_EQ(back.frames, ordered);
    EXPECT_TRUE(back.ended);
    EXPECT_TRUE(traces->Traces().empty());
}

TEST_F(DebugFilesTest, ReadersKeepTheWholeRecordsOfAFileCutShortAndTraceTheRest)
{
    const Bytes threeSamples = Floats({1, 2, 3, 4, 5, 6});
    struct HeatCase
    {
        std::size_t size;
        std::size_t samples;
        bool traced;
    };
    for (const HeatCase& c : {HeatCase{24, 3, false}, HeatCase{20, 2, true}, HeatCase{7, 0, true}, HeatCase{0, 0, false}})
    {
        traces->Clear();
        const auto samples = DecodeHeatMap(threeSamples.data(), c.size, "Heat_9.HeatMap");
        EXPECT_EQ(samples.size(), c.samples) << c.size;
        // The comparison works both ways: a size that is a multiple of 8 must leave no such trace.
        // 20 bytes give two samples and a remainder of 4, while 7 bytes give none and a remainder
        // of 7.
        EXPECT_EQ(traces->Contains("HeatMap: Heat_9.HeatMap ends with " + std::to_string(c.size % 8) +
                                       " bytes that make no whole sample; they are ignored.",
                                   2),
                  c.traced)
            << c.size;
    }

    // Newest first: a frame with a press and a repeat, then an empty frame, then a frame with one release.
    const Bytes replay = Ints({68, 0, 1, 68, 0, 2, -1, -1, 68, 0, 0, -1});
    const std::string cutRecord = "Replay: r ends with an incomplete key record; it is ignored.";
    const std::string cutFrame = "Replay: r ends inside a frame (the file was cut short); that frame is played first.";
    struct ReplayCase
    {
        // Counts bytes from the start of the 48 in the replay, so a cut takes away the oldest
        // input first. A key record is 12 bytes and a frame end 4, which puts the two middle frame
        // ends at 24 and 28 and the release at 32.
        std::size_t size;
        std::vector<InputFrame> frames; // oldest first
        // A frame counts as cut only if it holds a whole record without a closing -1. At 40 bytes
        // the release is just 8 bytes long and is dropped, so no frame is open and ended stays
        // true; at 14 bytes one whole record is open and 2 bytes are left over, so both traces
        // appear.
        bool ended, recordTraced, frameTraced;
    };
    const InputFrame pressAndRepeat{{68, 0, 1}, {68, 0, 2}};
    const ReplayCase cases[] = {
        {48, {{{68, 0, 0}}, {}, pressAndRepeat}, true, false, false},
        {47, {{{68, 0, 0}}, {}, pressAndRepeat}, false, true, true},  // the last -1 lost a byte
        {44, {{{68, 0, 0}}, {}, pressAndRepeat}, false, false, true}, // the oldest frame lost its end
        {40, {{}, pressAndRepeat}, true, true, false},                // the release lost its action
        {14, {{{68, 0, 1}}}, false, true, true},
        {3, {}, true, true, false},
        {0, {}, true, false, false},
    };
    for (const ReplayCase& c : cases)
    {
        traces->Clear();
        const DecodedReplay decoded = DecodeReplay(replay.data(), c.size, "r");
        EXPECT_EQ(decoded.frames, c.frames) << c.size;
        EXPECT_EQ(decoded.ended, c.ended) << c.size;
        EXPECT_EQ(traces->Contains(cutRecord, 2), c.recordTraced) << c.size;
        EXPECT_EQ(traces->Contains(cutFrame, 2), c.frameTraced) << c.size;
    }
}

TEST_F(DebugFilesTest, ReadingAFileThatCannotBeOpenedAnswersNothing)
{
    EXPECT_FALSE(ReadReplayFile(folder + "Recording_0.replay"));
    EXPECT_TRUE(traces->Contains("Replay: " + folder + "Recording_0.replay could not be opened.", 2));
    EXPECT_FALSE(ReadWholeFile(folder)); // a folder is no file
    // The same name that failed above is readable once the file exists: the earlier failure leaves
    // nothing behind that blocks a second try.
    Write("Recording_0.replay", Ints({32, 0, 1, -1}));
    const auto read = ReadReplayFile(folder + "Recording_0.replay");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->frames, (std::vector<InputFrame>{{{32, 0, 1}}}));
}

TEST_F(DebugFilesTest, ANewFileTakesTheSmallestFreeNumberFromTheCountOnAndReplacesNothing)
{
    // Heat_1 was deleted, Heat_3 is in the way.
    Write("Heat_0.HeatMap", Bytes{1});
    Write("Heat_2.HeatMap", Bytes{2});
    Write("Heat_3.HeatMap", Bytes{3});
    Write("notes.txt", Bytes{4});
    int count = 0;
    // The listing filters by extension, which leaves out notes.txt, and comes back sorted. It also
    // raises the count passed in, here from 0 to 3, which then serves as the first number to try.
    EXPECT_EQ(ListToolFiles(folder, ".HeatMap", count),
              (std::vector<std::string>{"Heat_0.HeatMap", "Heat_2.HeatMap", "Heat_3.HeatMap"}));
    EXPECT_EQ(count, 3);

    struct Case
    {
        int first;
        const char* written;
    };
    // The cases build on each other, since each file written takes a number from the next.
    // Starting at 3 finds 3 taken and uses 4, then the same start uses 5; starting at 0 fills the
    // gap at 1. By then 0 to 5 are taken, so the negative start ends at 6 and not at a negative
    // number.
    for (const Case& c : {Case{count, "Heat_4.HeatMap"}, Case{count, "Heat_5.HeatMap"}, Case{0, "Heat_1.HeatMap"},
                          Case{-4, "Heat_6.HeatMap"}})
    {
        const Bytes content{static_cast<std::uint8_t>(c.first + 10), 0xAB};
        EXPECT_EQ(WriteNumberedFile(folder, "Heat_", ".HeatMap", c.first, content), folder + c.written);
        EXPECT_EQ(Read(c.written), content);
    }
    EXPECT_EQ(Read("Heat_0.HeatMap"), Bytes{1});
    EXPECT_EQ(Read("Heat_2.HeatMap"), Bytes{2});
    EXPECT_EQ(Read("Heat_3.HeatMap"), Bytes{3});

    // The count only grows: a smaller listing leaves it.
    std::filesystem::remove(root / "Heat_0.HeatMap");
    // Six files are left, Heat_1 to Heat_6, so a listing that simply assigned its size would lower
    // the count to 6.
    count = 9;
    ListToolFiles(folder, ".HeatMap", count);
    EXPECT_EQ(count, 9);
}

TEST_F(DebugFilesTest, AFolderThatCannotBeWrittenGetsNothingAndATrace)
{
    const std::string missing = folder + "nowhere/";
    // An empty name is the sign of failure. The missing folder is not created on the way, and
    // listing it gives an empty result with the count unchanged.
    EXPECT_EQ(WriteNumberedFile(missing, "Recording_", ".replay", 0, Ints({-1})), "");
    EXPECT_TRUE(traces->Contains("Could not create a new .replay file in " + missing + "; nothing was written.", 2));
    EXPECT_FALSE(std::filesystem::exists(missing));
    int count = 0;
    EXPECT_TRUE(ListToolFiles(missing, ".replay", count).empty());
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace Vesk
