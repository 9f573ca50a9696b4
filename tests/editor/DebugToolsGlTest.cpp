// The heat-map logger in the game's window: the samples of a walk across the player's room show as
// squares in the scene while the window is open and enabled, and not once it is closed.
#include <array>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/ProgramFlags.hpp"
#include "core/Transform.hpp"
#include "editor/DebugToolFixture.hpp"
#include "editor/HeatMapLoggerWindow.hpp"
#include "support/GlHarness.hpp"
#include "support/ProcessState.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Image;
using Vesk::Test::WorldHarness;

constexpr const char* RoomData = "tests/fixtures/player/Data_Assets/";
constexpr int KeyD = 68;

// A magenta pixel, darkened by the cave's light: red and blue well above green. The room's browns and the
// editor's blues are not.
bool Magenta(std::array<std::uint8_t, 4> p) { return p[0] > p[1] + 25 && p[2] > p[1] + 25; }

// The magenta pixels left of the heat-map window (whose colour picker shows the sample colour).
int MagentaInScene(const Image& image)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < 1450; ++x)
            count += Magenta(image.At(x, y));
    return count;
}

class DebugToolsGlTest : public ::testing::Test, protected Vesk::Test::ScratchFolder
{
protected:
    void SetUp() override
    {
        if (!Vesk::Test::HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        Vesk::Test::ResetProcessState();
    }
    void TearDown() override
    {
        if (heat)
            heat->Reset();
        world.reset();
    }

    std::unique_ptr<WorldHarness> world;
    HeatMapLoggerWindow* heat = nullptr;
};

TEST_F(DebugToolsGlTest, AWalksSamplesShowAsSquaresWhileTheWindowIsOpenAndEnabled)
{
    world = std::make_unique<WorldHarness>(WorldHarness::Folder{RoomData}, "Game_LevelOne", WorldHarness::Output::Window);
    ASSERT_TRUE(world->ready);
    heat = dynamic_cast<HeatMapLoggerWindow*>(Gui_Window::GetRegistry().at("HeatMapWindow"));
    ASSERT_NE(heat, nullptr);
    heat->Reset(folder);
    heat->sampleColor = {1.0f, 0.0f, 1.0f, 1.0f};
    heat->markerSize = {24.0f, 24.0f};
    heat->skips = 3;
    heat->enabled = true;
    heat->ToggleRecording();
    world->Frames(2);

    // A walk to the right, sampled every fourth frame.
    world->Hold(KeyD, 30);
    world->Frames(34);
    heat->ToggleRecording();
    ASSERT_GE(heat->samples.size(), 7u);
    EXPECT_GT(heat->samples.back().x, heat->samples.front().x + 100.0f);
    world->Frames(10);

    EditorOpen() = true;
    Gui_Window::GetRegistry().at("Camera Editor")->open = false;
    heat->open = true;
    heat->position = ImVec2(1500, 100);
    world->Frames(2);
    const Image shown = world->FrameWithReadback("heat-map-samples");
    ASSERT_EQ(shown.width, 1920);
    // Each marker square covers about 24 by 24 pixels; neighbours overlap a little at walking speed.
    EXPECT_GT(MagentaInScene(shown), 24 * 24 * 4);
    for (const glm::vec2 sample : {heat->samples.front(), heat->samples.back()})
    {
        const auto [x, y] = WorldHarness::OnScreen(sample);
        const auto p = shown.At(x, y);
        EXPECT_TRUE(Magenta(p)) << "a marker at " << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " "
                                << int(p[2]);
    }

    heat->open = false;
    world->Frames(2);
    EXPECT_EQ(MagentaInScene(world->FrameWithReadback("heat-map-closed")), 0);
}

} // namespace
} // namespace Vesk
