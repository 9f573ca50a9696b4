// The heat-map and input recorder windows in the editor: their buttons, the listed files and the chosen
// one, the help and tooltips, and what each draw does (markers drawn, a recorded frame ended, a replayed
// frame posted).
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/MessageData.hpp"
#include "editor/DebugToolFixture.hpp"
#include "editor/HeatMapLoggerWindow.hpp"
#include "editor/InputLoggerWindow.hpp"
#include "support/EditorHarness.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

constexpr int Press = 1, Release = 0;

// Key messages heard, by the world frame that delivered them.
struct KeyLog
{
    KeyLog() { listeners.Listen(MessageType::Input, &KeyLog::Hear); }
    static void Hear(MessageData* message, void* owner)
    {
        auto* key = static_cast<InputMessageData*>(message);
        static_cast<KeyLog*>(owner)->frames.back().push_back({key->key, key->mods, key->action});
    }
    std::vector<InputFrame> frames{1};
    ListenerList listeners{this};
};

// Sprite registrations heard (what a drawn marker posts).
struct SpriteCounter
{
    SpriteCounter() { listeners.Listen(MessageType::ComponentHandleSprite, &SpriteCounter::Hear); }
    static void Hear(MessageData*, void* owner) { ++static_cast<SpriteCounter*>(owner)->heard; }
    int heard = 0;
    ListenerList listeners{this};
};

class DebugToolWindowsTest : public ::testing::Test, protected ScratchFolder
{
protected:
    DebugToolWindowsTest() : harness(EditorArchetypes(), EditorLevel()) {}
    void SetUp() override
    {
        ASSERT_TRUE(harness.world.ready);
        heat = dynamic_cast<HeatMapLoggerWindow*>(Gui_Window::GetRegistry().at("HeatMapWindow"));
        input = dynamic_cast<InputLoggerWindow*>(Gui_Window::GetRegistry().at("InputLoggerWindow"));
        ASSERT_NE(heat, nullptr);
        ASSERT_NE(input, nullptr);
        heat->Reset(folder);
        input->Reset(folder);
        harness.world.Frame(); // their listeners become active
    }
    void TearDown() override
    {
        heat->Reset();
        input->Reset();
        harness.world.Frame(); // the markers go
    }
    // Opens the window alone at a place of its own, clear of the object list.
    static void Open(Gui_Window& window)
    {
        window.open = true;
        window.position = ImVec2(900, 100);
        window.size = ImVec2(300, 600);
    }
    // The world delivers what was posted (and the player events given), then the editor draws.
    void Frame()
    {
        harness.world.Frame();
        harness.Draw();
    }
    static void PlayerAt(float x, float y) { (new PlayerEventData(x, y, false, nullptr, true))->Post(); }
    // Hovers the item for a frame; answers the text drawn then.
    std::string Hover(const char* window, const char* label)
    {
        const std::optional<ImVec2> at = harness.Locate(window, label);
        EXPECT_TRUE(at) << label;
        if (!at)
            return {};
        ImGui::GetIO().MousePos = *at;
        harness.Draw();
        harness.Draw();
        const std::string text = ImGuiHarness::DrawnText();
        ImGui::GetIO().MousePos = EditorHarness::Nowhere();
        return text;
    }

    EditorHarness harness;
    HeatMapLoggerWindow* heat = nullptr;
    InputLoggerWindow* input = nullptr;
};

TEST_F(DebugToolWindowsTest, HeatMapRecordSaveChooseAndLoadGoThroughTheWindowsButtonsAndList)
{
    Open(*heat);
    harness.Draw();
    EXPECT_EQ(harness.Draw().find("Display:"), std::string::npos); // the display controls want "Enabled"
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Enabled"));
    EXPECT_TRUE(heat->enabled);
    EXPECT_NE(harness.Draw().find("Display:"), std::string::npos);
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Record:"));
    EXPECT_TRUE(heat->recording);
    EXPECT_TRUE(heat->unsaved);

    // Skips 10: the events at x = 0 and x = 11 are sampled.
    for (int i = 0; i < 12; ++i)
    {
        PlayerAt(static_cast<float>(i), 5.0f);
        Frame();
    }
    ASSERT_EQ(heat->samples.size(), 2u);
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Save:"));
    EXPECT_FALSE(heat->recording);
    EXPECT_FALSE(heat->unsaved);
    EXPECT_EQ(Read("Heat_0.HeatMap"), Floats({0.0f, 5.0f, 11.0f, 5.0f}));

    // A map of three samples beside it, listed once drawn, chosen by a click and loaded.
    Write("Heat_7.HeatMap", Floats({1, 2, 3, 4, 5, 6}));
    const std::string listed = harness.Draw();
    EXPECT_NE(listed.find("Files:"), std::string::npos);
    EXPECT_LT(listed.find("Heat_0.HeatMap"), listed.find("Heat_7.HeatMap"));
    EXPECT_EQ(heat->fileCount, 2);
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Heat_7.HeatMap"));
    EXPECT_EQ(ChosenHeatMap().index, 1);
    EXPECT_EQ(ChosenHeatMap().name, "Heat_7.HeatMap");
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Load:"));
    ASSERT_EQ(heat->samples.size(), 3u);
    EXPECT_EQ(heat->samples[2], glm::vec2(5, 6));
    EXPECT_EQ(heat->markers.size(), 3u);
    EXPECT_FALSE(heat->unsaved);

    ASSERT_TRUE(harness.Click("HeatMapWindow", "Clear:"));
    EXPECT_TRUE(heat->samples.empty());
    EXPECT_TRUE(heat->markers.empty());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Heat_0.HeatMap", "Heat_7.HeatMap"})); // a loaded map is saved
}

TEST_F(DebugToolWindowsTest, LoadAndClearWarnThatTheyFirstSaveAnUnsavedMap)
{
    Open(*heat);
    harness.Draw();
    for (const char* button : {"Load:", "Clear:"})
        EXPECT_NE(Hover("HeatMapWindow", button).find("Will save the current heatmap if it was not saved."),
                  std::string::npos)
            << button;
    EXPECT_EQ(Hover("HeatMapWindow", "Save:").find("Will save"), std::string::npos);

    // "Load:" with nothing chosen clears the unsaved map, saving it first.
    heat->enabled = true;
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Record:"));
    heat->AddSample(3, 4);
    ASSERT_TRUE(harness.Click("HeatMapWindow", "Load:"));
    EXPECT_TRUE(heat->samples.empty());
    EXPECT_EQ(Read("Heat_0.HeatMap"), Floats({3, 4}));
}

TEST_F(DebugToolWindowsTest, MarkersAreDrawnOnlyWhileTheWindowIsOpenAndEnabledButSamplingGoesOnClosed)
{
    heat->enabled = true;
    heat->ToggleRecording();
    PlayerAt(1, 2);
    Frame(); // closed: sampled, not drawn
    ASSERT_EQ(heat->samples.size(), 1u);
    heat->AddSample(3, 4);

    SpriteCounter counter;
    struct Case
    {
        bool open, enabled;
        int drawn; // marker registrations heard after one draw
    };
    for (const Case c : {Case{false, true, 0}, Case{true, false, 0}, Case{true, true, 2}})
    {
        SCOPED_TRACE(testing::Message() << "open " << c.open << ", enabled " << c.enabled);
        heat->open = c.open;
        heat->enabled = c.enabled;
        harness.world.Frame();
        counter.heard = 0;
        harness.Draw();
        harness.world.Frame();
        EXPECT_EQ(counter.heard, c.drawn);
    }
}

TEST_F(DebugToolWindowsTest, RecordInputEndsAFrameAtEveryDrawAndFinishSavesThemNewestFirst)
{
    Open(*input);
    harness.Draw();
    // Found before recording: finding an item draws frames of its own.
    const std::optional<ImVec2> record = harness.Locate("InputLoggerWindow", "Record Input");
    const std::optional<ImVec2> finish = harness.Locate("InputLoggerWindow", "Finish");
    ASSERT_TRUE(record && finish);
    harness.gui.Click(record->x, record->y, harness.Body());
    ASSERT_TRUE(input->recording);
    // The click ticked the box after its draw had ended the frame: the first key starts the first frame.
    (new InputMessageData(65, Press, 2))->Post();
    Frame(); // frame 0: A held with a modifier
    Frame(); // frame 1: nothing
    (new InputMessageData(65, Release, 0))->Post();
    (new InputMessageData(-1, Press, 0))->Post(); // a key without a name: not recorded
    Frame(); // frame 2: A let go, then frame 3 started

    // "Finish" is pressed over three drawn frames, each ending a frame, and saves in the last.
    harness.gui.Click(finish->x, finish->y, harness.Body());
    EXPECT_FALSE(input->recording);
    const std::vector<InputFrame> frames{{{65, 2, Press}}, {}, {{65, 0, Release}}, {}, {}, {}, {}};
    EXPECT_EQ(Read("Recording_0.replay"), EncodeReplay(frames));
    EXPECT_EQ(input->recordedFrames, std::vector<InputFrame>(1));

    // "Finish" right after "Record Input": one frame end per drawn frame after the empty frame the last
    // save left, under the next number. The listed file moved "Finish" down.
    const std::optional<ImVec2> moved = harness.Locate("InputLoggerWindow", "Finish");
    ASSERT_TRUE(moved);
    harness.gui.Click(record->x, record->y, harness.Body());
    harness.gui.Click(moved->x, moved->y, harness.Body());
    EXPECT_EQ(Read("Recording_1.replay"), EncodeReplay(std::vector<InputFrame>(4)));
}

TEST_F(DebugToolWindowsTest, PlayPostsTheChosenRecordingOneFrameAtADrawInTheOrderItWasRecorded)
{
    const std::vector<InputFrame> frames{{{87, 0, Press}}, {}, {{87, 0, Release}, {32, 1, Press}}};
    Write("Recording_4.replay", EncodeReplay(frames));
    Open(*input);
    harness.Draw();
    ASSERT_TRUE(harness.Click("InputLoggerWindow", "Play")); // nothing chosen: nothing plays
    EXPECT_FALSE(input->playing);

    ASSERT_TRUE(harness.Click("InputLoggerWindow", "Recording_4.replay"));
    EXPECT_EQ(ChosenReplay().name, "Recording_4.replay");
    ASSERT_TRUE(harness.Click("InputLoggerWindow", "Play")); // its draw plays the file's first, empty frame
    EXPECT_TRUE(input->playing);
    KeyLog log;
    harness.world.Frame(); // the log listens
    for (int i = 0; i < 4; ++i)
    {
        log.frames.emplace_back();
        Frame();
    }
    // Delivered a world frame after the draw that posted it.
    EXPECT_EQ(log.frames, (std::vector<InputFrame>{{}, {}, frames[0], frames[1], frames[2]}));
    EXPECT_TRUE(input->playbackFrames.empty());
}

TEST_F(DebugToolWindowsTest, TheRecordersHelpSaysKeysWithoutANameAreNotRecorded)
{
    Open(*input);
    harness.Draw();
    const std::string shown = Hover("InputLoggerWindow", "(?)");
    EXPECT_NE(shown.find("(key code -1) are not recorded"), std::string::npos) << shown;
}

} // namespace
} // namespace Vesk
