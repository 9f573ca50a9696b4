// The camera editor (shake tuning, the shake button, the level's camera section) and the light window.
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/CameraSettings.hpp"
#include "core/CameraShakeSettings.hpp"
#include "core/LightingSettings.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "editor/Gui_Window.hpp"
#include "editor/SystemEditor.hpp"
#include "support/EditorHarness.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::EditorHarness;

// Drives the editor windows through simulated clicks and typing, then compares three places an
// edit can land: the level's CameraSettings, the options recorded as sent to the camera, and the
// shared shake or lighting settings. The harness is built in the constructor, and SetUp stops a
// test early if its world did not come up.
class CameraLightTest : public ::testing::Test
{
protected:
    CameraLightTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    void SetUp() override { ASSERT_TRUE(harness.world.ready); }

    // Opens the tool window at a place of its own.
    void Open(const char* name)
    {
        // The registry's own window is changed, and at() throws for a name that is not registered.
        Gui_Window& window = *Gui_Window::GetRegistry().at(name);
        window.position = ImVec2(900, 150);
        window.size = ImVec2(560, 800);
        window.open = true;
    }
    // Ctrl+click on a slider, then the value typed and Enter.
    bool TypeIntoSlider(const char* window, const char* label, const std::string& text)
    {
        // A label that is not found ends the helper before any input is sent, so the caller's
        // assertion names the slider that is missing.
        const auto at = harness.Locate(window, label);
        if (!at)
            return false;
        EditorHarness::Modifiers(true, false);
        harness.gui.Click(at->x, at->y, harness.Body());
        // Ctrl is released before typing, or the characters would arrive as shortcuts instead of
        // text.
        EditorHarness::Modifiers(false, false);
        harness.gui.TypeInto(*at, text, harness.Body());
        return true;
    }
    // Looked up on each call, so it follows the scene the harness currently edits.
    CameraSettings& Settings() { return harness.Scene().cameraSettings; }
    std::vector<Vesk::Test::CameraOptionsRecorder::Options>& Sent() { return harness.world.cameraOptions->options; }

    EditorHarness harness;
};

TEST_F(CameraLightTest, ACameraFieldChangesTheLevelAndTheCameraOnlyWhenEnterIsPressed)
{
    Open("Camera Editor");
    ASSERT_TRUE(harness.Click("Camera Editor", "Camera"));
    // Cleared after the header is opened, so only what the typing causes is counted.
    Sent().clear();
    // The last argument leaves out Enter. The extra frame drawn afterwards would reveal an edit
    // that is applied late.
    ASSERT_TRUE(harness.Type("Camera Editor", "##X", "250", false));
    harness.Draw();
    EXPECT_EQ(Settings().PositionX(), 0.0f);
    EXPECT_TRUE(Sent().empty());

    // Set directly on the level, which sends nothing by itself. It gives the record a second used
    // group to carry along when the position is entered.
    Settings().useBorder = true;
    Settings().BorderLeft() = -777.0f;
    ASSERT_TRUE(harness.Type("Camera Editor", "##X", "250"));
    EXPECT_EQ(Settings().PositionX(), 250.0f);
    EXPECT_TRUE(Settings().usePosition);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_TRUE(Sent()[0].usePosition);
    EXPECT_EQ(Sent()[0].positionX, 250.0f);
    EXPECT_EQ(Sent()[0].positionY, 0.0f);
    // The whole record goes: the other used groups are sent again.
    EXPECT_TRUE(Sent()[0].useBorder);
    EXPECT_EQ(Sent()[0].left, -777.0f);

    // Three entries give three records in the order typed: zoom at 0, border at 1, speed at 2.
    // Each field changes its own value only, so ZoomMax and BorderLeft keep theirs.
    Sent().clear();
    ASSERT_TRUE(harness.Type("Camera Editor", "##MinimumZoom", "321"));
    EXPECT_EQ(Settings().ZoomMin(), 321.0f);
    EXPECT_EQ(Settings().ZoomMax(), 10000.0f);
    ASSERT_TRUE(harness.Type("Camera Editor", "##MaxY", "4321"));
    EXPECT_EQ(Settings().BorderTop(), 4321.0f);
    EXPECT_EQ(Settings().BorderLeft(), -777.0f);
    ASSERT_TRUE(harness.Type("Camera Editor", "##Speed", "42"));
    EXPECT_EQ(Settings().Speed(), 42.0f);
    ASSERT_EQ(Sent().size(), 3u);
    EXPECT_TRUE(Sent()[0].useZoom);
    EXPECT_EQ(Sent()[0].zoomMin, 321.0f);
    EXPECT_TRUE(Sent()[2].useSpeed);
    EXPECT_EQ(Sent()[2].speed, 42.0f);
}

TEST_F(CameraLightTest, ADefaultBoxMarksItsGroupAndSendsNothing)
{
    Open("Camera Editor");
    ASSERT_TRUE(harness.Click("Camera Editor", "Camera"));
    // The box stands for "use the default", the opposite of the use flag, so clicking it while the
    // flag is true turns the flag off.
    Settings().usePosition = true;
    Sent().clear();
    ASSERT_TRUE(harness.Click("Camera Editor", "##DPos"));
    EXPECT_FALSE(Settings().usePosition);
    ASSERT_TRUE(harness.Click("Camera Editor", "##DZoom"));
    EXPECT_FALSE(Settings().useZoom);
    // The second click brings the zoom group back into use, which shows that the box works in both
    // directions.
    ASSERT_TRUE(harness.Click("Camera Editor", "##DZoom"));
    EXPECT_TRUE(Settings().useZoom);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CameraLightTest, ShakePostsOneShakeOfTheAmountPerPress)
{
    Open("Camera Editor");
    harness.world.shakes.clear();
    // Pressed before the slider is touched, so the first recorded shake is 0.
    ASSERT_TRUE(harness.Click("Camera Editor", "Shake"));
    harness.world.Frame();
    ASSERT_TRUE(TypeIntoSlider("Camera Editor", "Shakitude ", "12.5"));
    ASSERT_TRUE(harness.Click("Camera Editor", "Shake"));
    // Two presses before a single world frame must arrive as two shakes and not be merged.
    ASSERT_TRUE(harness.Click("Camera Editor", "Shake"));
    harness.world.Frame();
    EXPECT_EQ(harness.world.shakes, (std::vector<float>{0.0f, 12.5f, 12.5f}));
}

TEST_F(CameraLightTest, TheShakeSlidersTuneTheCameraAndTheLevelWithinTheirRanges)
{
    Open("Camera Editor");
    ASSERT_TRUE(TypeIntoSlider("Camera Editor", "Shake Falloff ", "0.25"));
    // ImGui accepts typed values outside a slider's range unless told to clamp, so this entry
    // tests the limit: 900 becomes 500.
    ASSERT_TRUE(TypeIntoSlider("Camera Editor", "MaxShake ", "900"));
    ASSERT_TRUE(TypeIntoSlider("Camera Editor", "Smoothness ", "0.5"));
    harness.Draw();
    const CameraShakeSettings shake = CameraShakeSettings::Get();
    EXPECT_FLOAT_EQ(shake.drain, 0.25f);
    EXPECT_FLOAT_EQ(shake.maximum, 500.0f);
    EXPECT_FLOAT_EQ(shake.blend, 0.5f);
    // The same three values must also reach the level's settings, not just the shared ones the
    // camera is tuned by.
    EXPECT_FLOAT_EQ(Settings().ShakeDrain(), 0.25f);
    EXPECT_FLOAT_EQ(Settings().MaxShake(), 500.0f);
    EXPECT_FLOAT_EQ(Settings().Smoothfactor(), 0.5f);
}

TEST_F(CameraLightTest, TheFieldsStartFromTheLevelShownAfterASceneChange)
{
    Settings().ZoomMax() = 4444.0f;
    Open("Camera Editor");
    ASSERT_TRUE(harness.Click("Camera Editor", "Camera"));
    // Draw returns the text on screen, where the fields show two decimals. Finding the old value
    // first proves that the later check for its absence means something.
    EXPECT_NE(harness.Draw().find("4444.00"), std::string::npos);
    // The next level comes into the same buffer with settings of its own.
    SceneMessageData next(Hash_String("Game_LevelTwo"));
    // The handler is called directly with a message on the stack, so nothing is posted and no
    // frame is needed to deliver it.
    OnEditorSceneMessage(&next, nullptr);
    // Written after the handler has run, so the fields must take their values when the window is
    // next drawn, not at the moment of the message.
    Settings().ZoomMax() = 6543.0f;
    EditorOpen() = true;
    Open("Camera Editor"); // its header stays open
    const std::string text = harness.Draw();
    EXPECT_NE(text.find("6543.00"), std::string::npos);
    EXPECT_EQ(text.find("4444.00"), std::string::npos);
}

TEST_F(CameraLightTest, TheLightWindowEditsTheLightingWithinEachRange)
{
    Open("LightWindow");
    struct Case
    {
        const char* slider;
        const char* typed;
        float LightingSettings::*value;
        float expected;
    };
    // The pointer to member lets one table cover different fields. Out-of-range entries land on
    // the nearest limit: gamma 9 gives 4 and 0 gives 0.1, exposure 6 gives 5, downsampling 0.5
    // gives 1.
    const Case cases[] = {{"GV:", "2.5", &LightingSettings::gamma, 2.5f},
                          {"GV:", "9", &LightingSettings::gamma, 4.0f},
                          {"GV:", "0", &LightingSettings::gamma, 0.1f},
                          {"Background/Ambient Light: ", "0.75", &LightingSettings::ambient, 0.75f},
                          {"EV: ", "6", &LightingSettings::exposure, 5.0f},
                          {"BloomCuttoff: ", "1.5", &LightingSettings::bloomCutoff, 1.5f},
                          {"Downsampling (Bloominess): ", "0.5", &LightingSettings::downsampling, 1.0f}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(TypeIntoSlider("LightWindow", c.slider, c.typed)) << c.slider;
        EXPECT_FLOAT_EQ(LightingSettings::Get().*c.value, c.expected) << c.slider << " " << c.typed;
    }
    // The number of passes is an integer and cannot join the table of float members. It is limited
    // to 0 through 15, so 20 gives 15 and -3 gives 0.
    for (const auto& [typed, passes] : {std::pair{"7", 7}, {"20", 15}, {"-3", 0}})
    {
        ASSERT_TRUE(TypeIntoSlider("LightWindow", "BlurPasses: ", typed));
        EXPECT_EQ(LightingSettings::Get().blurPasses, passes) << typed;
    }
    // The flags are compared with a copy taken before the clicks, so the test does not depend on
    // their starting values. Gamma itself must stay the same when its box is switched.
    const LightingSettings before = LightingSettings::Get();
    for (const char* box : {"Gamma: ", "Exposure: ", "Bloom: "})
        ASSERT_TRUE(harness.Click("LightWindow", box)) << box;
    const LightingSettings after = LightingSettings::Get();
    EXPECT_NE(after.gammaOn, before.gammaOn);
    EXPECT_NE(after.exposureOn, before.exposureOn);
    EXPECT_NE(after.bloom, before.bloom);
    EXPECT_EQ(after.gamma, before.gamma);
}

TEST_F(CameraLightTest, TheLightWindowLeavesValuesItDidNotEditAlone)
{
    Open("LightWindow");
    // This frame lets the window see the old ambient value. If it kept a copy and wrote the whole
    // record back, the exposure edit below would undo the 1.75.
    harness.Draw();
    // Written by someone else (the level loader) between two frames of the window.
    LightingSettings::Change([](LightingSettings& settings) { settings.ambient = 1.75f; });
    ASSERT_TRUE(TypeIntoSlider("LightWindow", "EV: ", "2"));
    EXPECT_FLOAT_EQ(LightingSettings::Get().ambient, 1.75f);
    EXPECT_FLOAT_EQ(LightingSettings::Get().exposure, 2.0f);
}

} // namespace
} // namespace Vesk
