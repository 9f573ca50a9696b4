// The heat-map logger without its window: sampling the player's events, the markers, and saving, clearing
// and loading numbered heat-map files in a scratch folder.
#include <cmath>

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "editor/DebugToolFixture.hpp"
#include "editor/HeatMapLogger.hpp"
#include "render/SpriteShape.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// Sampling goes through the message bus, so a test sees the effect of a posted event only after
// Deliver. The logger's fields are read and set directly in place of its window's controls.
class HeatMapLoggerTest : public DebugToolFixture
{
protected:
    void SetUp() override
    {
        DebugToolFixture::SetUp();
        logger = std::make_unique<HeatMapLogger>(folder);
        Deliver(); // the logger's listener becomes active
    }
    void TearDown() override
    {
        // The logger goes first and the bus runs once more, so its markers are deleted while the
        // base fixture is still up.
        logger.reset();
        Deliver(); // the markers go
        DebugToolFixture::TearDown();
    }

    // n player events over the bus, the i-th at (first + i, -i).
    void Events(int n, int first = 0)
    {
        for (int i = 0; i < n; ++i)
            (new PlayerEventData(static_cast<float>(first + i), static_cast<float>(-i), false, nullptr, true))->Post();
        Deliver();
    }
    std::vector<float> SampledX() const
    {
        std::vector<float> xs;
        for (const glm::vec2& sample : logger->samples)
            xs.push_back(sample.x);
        return xs;
    }
    // Sampling needs both flags. ToggleRecording flips its flag, so this starts a recording only
    // when none is running.
    void Record()
    {
        logger->enabled = true;
        logger->ToggleRecording();
    }

    std::unique_ptr<HeatMapLogger> logger;
};

TEST_F(HeatMapLoggerTest, EverySkipsPlusOneEventIsSampledWhileEnabledAndRecording)
{
    struct Case
    {
        int skips;
        std::vector<float> sampled;
    };
    // With s skips the period is s + 1. The 24 events have x from 0 to 23, so 10 skips sample 0,
    // 11 and 22, and 4 skips sample 0, 5, 10, 15 and 20.
    for (const Case& c : {Case{10, {0, 11, 22}}, Case{1, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
                          Case{4, {0, 5, 10, 15, 20}}})
    {
        // A new logger per case starts with no samples and a fresh countdown; its listener needs a
        // bus update before it hears anything.
        logger = std::make_unique<HeatMapLogger>(folder);
        Deliver();
        logger->skips = c.skips;
        Events(5); // neither enabled nor recording
        logger->enabled = true;
        Events(5); // enabled, not recording
        EXPECT_TRUE(logger->samples.empty());
        logger->ToggleRecording();
        Events(24);
        EXPECT_EQ(SampledX(), c.sampled) << c.skips;
        EXPECT_EQ(logger->markers.size(), c.sampled.size());
        EXPECT_TRUE(logger->unsaved);
    }
}

TEST_F(HeatMapLoggerTest, TheCountdownCarriesOverFromOneRecordingToTheNext)
{
    Record();
    Events(4); // samples the first, 7 events still to skip
    logger->ToggleRecording();
    Events(20, 100);
    // The 20 events sent while recording was off did not lower the countdown.
    EXPECT_EQ(logger->countdown, 7);
    logger->ToggleRecording();
    // Events 200 to 206 use up the 7 skips, so 207 is sampled and the remaining four start the
    // next countdown.
    Events(12, 200);
    EXPECT_EQ(SampledX(), (std::vector<float>{0, 207}));
    // Disabled: nothing is sampled, even while recording.
    logger->enabled = false;
    Events(30, 300);
    EXPECT_EQ(logger->samples.size(), 2u);
}

TEST_F(HeatMapLoggerTest, AMarkerIsAnAlwaysVisibleTranslucentSquareOutsideEveryScene)
{
    // AddSample is called directly, so neither flag nor the countdown plays a part here.
    logger->AddSample(-640.0f, 93.5f);
    ASSERT_EQ(logger->markers.size(), 1u);
    GameObject& marker = *logger->markers[0];
    EXPECT_TRUE(marker.Override());
    EXPECT_TRUE(marker.started);
    EXPECT_EQ(marker.sceneBuffer, nullptr);
    auto* transform = marker.GetComponent<Transform>();
    // The lookup goes by the sprite family, which covers more than one class; the cast then checks
    // that the marker really has a SpriteShape.
    auto* sprite = dynamic_cast<SpriteShape*>(marker.FindComponent(Sprite::Family()));
    ASSERT_NE(transform, nullptr);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(transform->position, glm::vec2(-640.0f, 93.5f));
    EXPECT_EQ(*transform->width, 10.0f);
    EXPECT_EQ(*transform->height, 10.0f);
    // The radius is half the diagonal: sqrt(5 * 5 + 5 * 5) = sqrt(50) for a 10 by 10 marker.
    EXPECT_FLOAT_EQ(transform->boundingRadius, std::sqrt(50.0f));
    EXPECT_EQ(sprite->LayerText(), "Foreground");
    EXPECT_EQ(*sprite->precedence, 20);
    EXPECT_EQ(sprite->shader->text, "Color");
    EXPECT_TRUE(sprite->dirty);
    EXPECT_EQ(*sprite->objectLight, 1.0f);
    EXPECT_EQ(sprite->color, (std::array<float, 4>{1.0f, 0.0f, 0.0f, 0.1f}));
    EXPECT_EQ(logger->samples, (std::vector<glm::vec2>{{-640.0f, 93.5f}}));
}

TEST_F(HeatMapLoggerTest, ANewColourOrSizeRestylesEveryMarkerAndNewSamplesTakeIt)
{
    logger->AddSample(0, 0);
    logger->AddSample(5, 5);
    logger->sampleColor = {0.0f, 1.0f, 0.5f, 0.25f};
    logger->markerSize = {30.0f, 4.0f};
    // This marker is made after the fields changed but before ApplyStyle, and must end up like the
    // two restyled ones.
    logger->AddSample(9, 9); // before the restyle
    logger->ApplyStyle();
    for (GameObject* marker : logger->markers)
    {
        auto* sprite = static_cast<Sprite*>(marker->FindComponent(Sprite::Family()));
        auto* transform = marker->GetComponent<Transform>();
        EXPECT_EQ(sprite->color, logger->sampleColor);
        EXPECT_EQ(*transform->width, 30.0f);
        EXPECT_EQ(*transform->height, 4.0f);
        // Half of 30 by 4 is 15 by 2, hence 15 squared plus 4 under the root.
        EXPECT_FLOAT_EQ(transform->boundingRadius, std::sqrt(15.0f * 15.0f + 4.0f));
    }
    EXPECT_EQ(logger->appliedColor, logger->sampleColor);
    EXPECT_EQ(logger->appliedSize, logger->markerSize);
}

TEST_F(HeatMapLoggerTest, MarkersRegisterForDrawingOnlyWhenDrawnAndGoAfterClearing)
{
    // Counts sprite registrations heard on the bus. The listener function is static, so the
    // counter reaches it as the untyped owner pointer given to the listener list.
    struct Counter
    {
        Counter() { listeners.Listen(MessageType::ComponentHandleSprite, &Counter::Hear); }
        static void Hear(MessageData*, void* owner) { ++static_cast<Counter*>(owner)->heard; }
        int heard = 0;
        ListenerList listeners{this};
    } counter;
    // The counter's listener becomes active only with this update; without it the zero below would
    // prove nothing.
    Deliver();
    logger->AddSample(1, 1);
    logger->AddSample(2, 2);
    Deliver();
    // Adding samples posts no registration; DrawMarkers below posts one per marker.
    EXPECT_EQ(counter.heard, 0);
    logger->DrawMarkers(1.0f / 30.0f);
    Deliver();
    EXPECT_EQ(counter.heard, 2);

    // This copy of the shared flag outlives the marker, so its deletion can be checked without
    // touching freed memory.
    const std::shared_ptr<bool> alive = logger->markers[0]->alive;
    logger->Clear();
    EXPECT_TRUE(logger->markers.empty());
    EXPECT_TRUE(logger->samples.empty());
    EXPECT_TRUE(*alive); // until the next bus update, which may still deliver what it posted
    Deliver();
    EXPECT_FALSE(*alive);
}

TEST_F(HeatMapLoggerTest, SavingWritesTheSamplesAsTheNextNumberedFile)
{
    Record();
    logger->AddSample(1.5f, -2.0f);
    logger->AddSample(-640.25f, 93.0f);
    EXPECT_EQ(logger->Save(), folder + "Heat_0.HeatMap");
    // The file is bare floats, x then y for each sample, in the order they were added.
    EXPECT_EQ(Read("Heat_0.HeatMap"), Floats({1.5f, -2.0f, -640.25f, 93.0f}));
    EXPECT_FALSE(logger->recording);
    EXPECT_FALSE(logger->unsaved);
    // Saved, then cleared: one file only.
    logger->Clear();
    EXPECT_EQ(Names(), std::vector<std::string>{"Heat_0.HeatMap"});
    // Recording again after a save makes the map unsaved again; clearing it saves it first.
    logger->Files();
    logger->ToggleRecording();
    logger->AddSample(7.0f, 8.0f);
    logger->Clear();
    EXPECT_EQ(Read("Heat_1.HeatMap"), Floats({7.0f, 8.0f}));
}

TEST_F(HeatMapLoggerTest, RecordPressedTwiceWithoutEventsLeavesAnUnsavedEmptyMapThatClearingWrites)
{
    // Starting a recording is enough to mark the map unsaved, even if no sample follows, so Clear
    // writes a file of zero bytes.
    Record();
    logger->ToggleRecording();
    EXPECT_TRUE(logger->unsaved);
    logger->Clear();
    ASSERT_TRUE(Exists("Heat_0.HeatMap"));
    EXPECT_TRUE(Read("Heat_0.HeatMap").empty());
}

TEST_F(HeatMapLoggerTest, NumbersGoOnFromTheFileCountPastGapsAndNothingIsOverwritten)
{
    Write("Heat_1.HeatMap", Floats({1, 1}));
    Write("Heat_5.HeatMap", Floats({5, 5}));
    Write("README.txt", Bytes{'x'});
    std::vector<std::string> written;
    for (int i = 0; i < 4; ++i)
    {
        logger->Files(); // as the window lists the folder every frame
        logger->AddSample(static_cast<float>(i), 0.0f);
        written.push_back(logger->Save().substr(folder.size()));
    }
    // The first listing counts two heat maps, README.txt not included, so numbering starts at 2.
    // The fourth listing counts five; 5 is taken, so the save moves on to 6.
    EXPECT_EQ(written, (std::vector<std::string>{"Heat_2.HeatMap", "Heat_3.HeatMap", "Heat_4.HeatMap", "Heat_6.HeatMap"}));
    EXPECT_EQ(Read("Heat_1.HeatMap"), Floats({1, 1}));
    EXPECT_EQ(Read("Heat_5.HeatMap"), Floats({5, 5}));

    // Deleting files does not lower the number; two saves without a listing between them still do not
    // meet.
    std::filesystem::remove(root / "Heat_1.HeatMap");
    std::filesystem::remove(root / "Heat_2.HeatMap");
    logger->Files();
    // The loop's last listing saw Heat_1 to Heat_5. Four heat maps are left now, but the count
    // stays at 5; the saves below pass the taken 5 and 6 and use 7, then 8.
    EXPECT_EQ(logger->fileCount, 5);
    EXPECT_EQ(logger->Save(), folder + "Heat_7.HeatMap");
    EXPECT_EQ(logger->Save(), folder + "Heat_8.HeatMap");
}

TEST_F(HeatMapLoggerTest, AFolderThatCannotBeWrittenKeepsTheSamples)
{
    logger->folder = folder + "missing/";
    Record();
    logger->AddSample(1, 2);
    // A save that cannot write returns an empty path. It still ends the unsaved state, while the
    // sample stays in memory.
    EXPECT_EQ(logger->Save(), "");
    EXPECT_FALSE(logger->unsaved);
    EXPECT_EQ(logger->samples.size(), 1u);
    EXPECT_TRUE(logger->Files().empty());
}

TEST_F(HeatMapLoggerTest, LoadingShowsEveryWholeSampleOfTheFileAfterSavingTheUnsavedMap)
{
    Write("Heat_0.HeatMap", Floats({1, 2, 3, 4, 5, 6}));
    Bytes cut = Floats({7, 8, 9, 10});
    // A sample is two floats, 8 bytes. These 16 + 4 bytes hold two whole samples and a rest of 4.
    cut.insert(cut.end(), {1, 2, 3, 4});
    Write("Heat_1.HeatMap", cut);
    // The listing counts the two files just written, so the unsaved map is saved as Heat_2.
    logger->Files();

    Record();
    logger->AddSample(-1.0f, -1.0f);
    logger->Load(folder + "Heat_0.HeatMap");
    EXPECT_EQ(Read("Heat_2.HeatMap"), Floats({-1.0f, -1.0f})); // the unsaved map, saved first
    EXPECT_EQ(logger->samples, (std::vector<glm::vec2>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(logger->markers.size(), 3u);
    EXPECT_FALSE(logger->unsaved);
    EXPECT_FALSE(logger->recording);

    logger->Load(folder + "Heat_1.HeatMap");
    EXPECT_EQ(logger->samples, (std::vector<glm::vec2>{{7, 8}, {9, 10}}));
    EXPECT_TRUE(traces->Contains(
        "HeatMap: " + folder + "Heat_1.HeatMap ends with 4 bytes that make no whole sample; they are ignored.", 2));

    // No file chosen (the folder itself) or a file that is gone: cleared, nothing loaded, nothing saved.
    for (const std::string& path : {folder, folder + "Heat_9.HeatMap"})
    {
        logger->Load(path);
        EXPECT_TRUE(logger->samples.empty()) << path;
        EXPECT_TRUE(logger->markers.empty()) << path;
    }
    // The two files written above and the one saved by the first Load: loaded samples do not count
    // as unsaved, so the later loads wrote nothing.
    EXPECT_EQ(Names().size(), 3u);
}

} // namespace
} // namespace Vesk
