// Replays driving a running world: a run of the player's fixture room is recorded by frame, and the
// recording, played into a fresh world through the input system, makes the player do the same again,
// frame for frame. Frames in which a scene loads are left out of both.
#include <gtest/gtest.h>

#include "behaviours/RoomWorld.hpp"
#include "core/InputSystem.hpp"
#include "editor/DebugToolFixture.hpp"
#include "editor/ReplayFeed.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// A run of the room recorded from the third frame after it was shown.
constexpr const char* RunFixture = "tests/fixtures/replays/RoomRun.replay";

// Where the player was and what it was doing after each frame.
struct Step
{
    glm::vec2 position;
    const State* state;
    bool lit;
    bool operator==(const Step&) const = default;
};

class ReplayWorldTest : public DebugToolFixture, protected PlayerParts
{
protected:
    // A fresh room, settled: two steps land the player on its floor.
    void OpenRoom()
    {
        world.reset();
        world = std::make_unique<WorldHarness>(WorldHarness::Folder{RoomData}, "Game_LevelOne");
        ASSERT_TRUE(world->ready);
        ASSERT_TRUE(FindPlayer(*world));
        world->Frames(3);
    }
    void TearDown() override
    {
        world.reset();
        DebugToolFixture::TearDown();
    }
    std::vector<Step> Run(int frames)
    {
        std::vector<Step> steps;
        for (int i = 0; i < frames; ++i)
        {
            world->Frame();
            steps.push_back({transform->position, player->machine.current, flame->IsLit()});
        }
        return steps;
    }
    bool Loading() const { return world->Logic().Serial().LoadPending(); }

    std::unique_ptr<WorldHarness> world;
};

TEST_F(ReplayWorldTest, ARecordedRunReplayedIntoAFreshWorldMakesThePlayerDoTheSameFrameForFrame)
{
    constexpr int Frames = 120;
    OpenRoom();
    std::vector<Step> recorded;
    std::string path;
    {
        ReplayRecorder recorder(folder);
        // Run left, jump while running, put the lantern out, run back right (short of the pit) and jump again.
        world->Hold(Keys::A, 30);
        world->At(world->frame + 8, Keys::Space, 1);
        world->At(world->frame + 12, Keys::Space, 0);
        world->At(world->frame + 45, Keys::Q, 1);
        world->At(world->frame + 47, Keys::Q, 0);
        world->At(world->frame + 60, Keys::D, 1);
        world->At(world->frame + 65, Keys::Space, 1);
        world->At(world->frame + 67, Keys::Space, 0);
        world->At(world->frame + 80, Keys::D, 0);
        recorded = Run(Frames);
        EXPECT_EQ(static_cast<int>(recorder.Frames().size()), Frames);
        path = recorder.Save();
    }
    ASSERT_EQ(path, folder + "Recording_0.replay");
    // The fixture recording is this run's.
    EXPECT_EQ(Read("Recording_0.replay"), ReadWholeFile(RunFixture));

    // The keys did something worth replaying.
    const auto highest = std::max_element(recorded.begin(), recorded.end(), [](const Step& a, const Step& b) {
        return a.position.y < b.position.y;
    });
    const auto leftmost = std::min_element(recorded.begin(), recorded.end(), [](const Step& a, const Step& b) {
        return a.position.x < b.position.x;
    });
    EXPECT_LT(leftmost->position.x, Room::StartX - 150.0f);
    EXPECT_GT(highest->position.y, Room::StandingY + 40.0f);
    EXPECT_GT(recorded.back().position.x, leftmost->position.x + 100.0f);
    EXPECT_FALSE(recorded.back().lit);

    OpenRoom();
    ReplayFeed feed(RunFixture);
    EXPECT_EQ(feed.Length(), Frames);
    const std::vector<Step> replayed = Run(Frames);
    EXPECT_TRUE(feed.Done());
    ASSERT_EQ(replayed.size(), recorded.size());
    for (int i = 0; i < Frames; ++i)
        ASSERT_EQ(replayed[i], recorded[i]) << "frame " << i;

    // Without the keys the player just stands.
    OpenRoom();
    const std::vector<Step> idle = Run(Frames);
    EXPECT_NEAR(idle.back().position.x, Room::StartX, 1.0f);
    EXPECT_TRUE(idle.back().lit);
}

TEST_F(ReplayWorldTest, AFedFrameIsPolledLikeTheWindowsKeysSoTheKeyMapsSeeIt)
{
    OpenRoom();
    ReplayFeed feed(std::vector<InputFrame>{{}, {{Keys::D, 0, 1}}, {}, {{Keys::D, 0, 0}}});
    world->Frame();
    EXPECT_FALSE(InputSystem::IsKeyDown(Keys::D));
    world->Frame();
    EXPECT_TRUE(InputSystem::IsKeyTriggered(Keys::D));
    world->Frame();
    EXPECT_TRUE(InputSystem::IsKeyDown(Keys::D));
    EXPECT_FALSE(InputSystem::IsKeyTriggered(Keys::D));
    world->Frame();
    EXPECT_FALSE(InputSystem::IsKeyDown(Keys::D));
    EXPECT_TRUE(feed.Done());
    EXPECT_EQ(feed.Played(), 4);
}

TEST_F(ReplayWorldTest, FramesWhileASceneLoadsAreNeitherRecordedNorPlayed)
{
    OpenRoom();
    int counted = 0;
    const auto frame = [&] {
        counted += ReplayFrameCounts() ? 1 : 0;
        world->Frame();
    };
    int pressedIn = -1;
    std::string path;
    {
        ReplayRecorder recorder(folder);
        frame();
        frame();
        RequestScene(Hash_String("Restart"));
        frame(); // takes the request at its end: the room loads again from the next frame on
        ASSERT_TRUE(Loading());
        pressedIn = counted;
        world->Press(Keys::Q);
        frame();
        while (Loading())
            frame();
        frame();
        frame();
        EXPECT_EQ(static_cast<int>(recorder.Frames().size()), counted);
        const std::vector<InputFrame>& frames = recorder.Frames();
        for (int i = 0; i < counted; ++i)
            EXPECT_EQ(frames[i].empty(), i != pressedIn) << i;
        EXPECT_EQ(frames[pressedIn].front(), (InputRecord{Keys::Q, 0, 1}));
        path = recorder.Save();
    }
    world->Release(Keys::Q);
    world->Frame();

    OpenRoom();
    ReplayFeed feed(path);
    world->Frame();
    world->Frame();
    RequestScene(Hash_String("Restart"));
    world->Frame();
    ASSERT_TRUE(Loading());
    const int played = feed.Played();
    EXPECT_EQ(played, pressedIn);
    while (Loading())
    {
        world->Frame();
        EXPECT_EQ(feed.Played(), played);
        EXPECT_FALSE(InputSystem::IsKeyDown(Keys::Q));
    }
    world->Frame();
    EXPECT_TRUE(InputSystem::IsKeyTriggered(Keys::Q));
    EXPECT_EQ(feed.Played(), played + 1);
}

} // namespace
} // namespace Vesk
