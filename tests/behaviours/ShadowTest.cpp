// Shadows through the world harness: open while the lantern burns, closing once it has been out for
// "Timer" seconds in too little light, opening again in light from the pose it is in, killing at the end
// of its close, and the whispers it drives.
#include <algorithm>

#include "behaviours/EnemyWorld.hpp"
#include "behaviours/ShadowBehavior.hpp"
#include "behaviours/SpineClip.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

const std::vector<std::string> FlatFloor{"", "", "##############################"};
constexpr float PlayerX = Ground::X(8);
const char* const Whispers = "event:/SFX/enemy/Whispers";

// A lamp of the given strength.
json Lamp(const char* name, float x, float y, float strength)
{
    return Placed("Lamp", name, x, y, {{"Light", {{"Strength", strength}}}});
}

class ShadowTest : public EnemyWorld
{
protected:
    // A shadow counting the lights within 300 of the player, too dark below 50, reacting one second after
    // the lantern went out and running its clips ten times as fast (a close takes 3 s); lamps are added
    // to the level as they are given.
    void BuildWith(const json& lamps = json::array(), const json& changes = json::object())
    {
        json properties{{"Distance", 300.0}, {"LightValue", 50.0}, {"Timer", 1.0}, {"AnimationSpeed", 10.0},
                        {"VolumeAdjuster", 15.0}};
        properties.merge_patch(changes);
        json objects = json::array({{{"Archetype", "Shadow"}, {"Name", "Shadow"}, {"ShadowBehavior", properties}}});
        for (const json& lamp : lamps)
            objects.push_back(lamp);
        Build(FlatFloor, PlayerX, Ground::OlviY, objects);
        shadow = Behaviour<ShadowBehavior>("Shadow");
        ASSERT_NE(shadow, nullptr);
        animation = world->Get<AnimationSpine>("Shadow");
        ASSERT_NE(animation, nullptr);
    }
    // Q: the lantern goes out or is lit again.
    void SwitchLantern()
    {
        world->Press(Keys::Q);
        world->Frame();
        world->Release(Keys::Q);
    }
    const Hash_String& Clip() const { return animation->GetAnimationName(); }
    // The values the shadows sent with "Whispers_of_death" since the records were last cleared.
    std::vector<float> WhisperValues() const
    {
        std::vector<float> values;
        for (const HeardAudio& heard : world->audio)
        {
            if (heard.command == 7 && heard.name == Whispers && heard.parameter == "Whispers_of_death")
                values.push_back(heard.value);
        }
        return values;
    }

    ShadowBehavior* shadow = nullptr;
    AnimationSpine* animation = nullptr;
};

TEST_F(ShadowTest, WhileTheLanternBurnsItStaysOpenAndTheWhispersPlaySilently)
{
    BuildWith();
    world->Frames(60);
    EXPECT_EQ(shadow->closedState, 0);
    EXPECT_EQ(Clip(), Hash_String("Shdw_Anim_Open"));
    EXPECT_EQ(animation->GetAnimationTime(), 30.0f) << "at rest it opens at once";
    EXPECT_EQ(shadow->countdown, 1.0f);
    EXPECT_GE(world->Started(Whispers), 1);
    world->ClearRecords();
    world->Frame();
    EXPECT_EQ(world->AudioCount(6, Whispers), 1) << "the playing whispers get their event volume";
    EXPECT_EQ(WhisperValues(), std::vector<float>{0.0f});
}

TEST_F(ShadowTest, OutOfLightItClosesTimerSecondsAfterTheLanternWentOutAndKillsAtTheEndOfTheClose)
{
    BuildWith();
    SwitchLantern();
    ASSERT_TRUE(flame->machine.IsIn(FlameStates::Off::GetInstance()));
    int frames = 1;
    for (; shadow->closedState == 0 && frames < 60; ++frames)
        world->Frame();
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_EQ(Clip(), Hash_String("Shdw_Anim_Close"));
    EXPECT_LT(animation->GetAnimationTime(), 1.0f) << "from the start";

    frames = 0;
    for (; !respawn->dying && frames < 200; ++frames)
        world->Frame();
    ASSERT_TRUE(respawn->dying);
    EXPECT_NEAR(frames, 91, 2) << "30 clip seconds at ten times the speed";
    EXPECT_EQ(shadow->closedState, 0);
    EXPECT_EQ(Clip(), Hash_String("Shdw_Anim_Open")) << "it springs open";
}

TEST_F(ShadowTest, TheLightsNearThePlayerDecideWhetherItIsTooDark)
{
    struct Case
    {
        const char* what;
        json lamps; // placed right of the player at its height
        bool closes;
    };
    const float y = Ground::OlviY;
    const Case cases[] = {
        {"no light", json::array(), true},
        {"enough light near", json::array({Lamp("Lamp", PlayerX + 200.0f, y, 60.0f)}), false},
        {"enough light too far", json::array({Lamp("Lamp", PlayerX + 301.0f, y, 60.0f)}), true},
        {"just enough at just the distance", json::array({Lamp("Lamp", PlayerX + 300.0f, y, 50.0f)}), false},
        {"too little", json::array({Lamp("Lamp", PlayerX + 100.0f, y, 49.0f)}), true},
        {"two together", json::array({Lamp("Lamp", PlayerX + 100.0f, y, 25.0f), Lamp("Lamp2", PlayerX - 100.0f, y, 25.0f)}),
         false},
    };
    for (const Case& c : cases)
    {
        BuildWith(c.lamps);
        ASSERT_EQ(At(olvi), glm::vec2(PlayerX, Ground::OlviY)) << "lamps are placed from where the player stands";
        SwitchLantern();
        world->Frames(45);
        EXPECT_EQ(shadow->closedState, c.closes ? 1 : 0) << c.what;
        TearDown();
    }
}

TEST_F(ShadowTest, LightDuringTheCloseOpensItAgainFromTheSamePose)
{
    BuildWith();
    SwitchLantern();
    ASSERT_TRUE(world->FramesUntil([&] { return shadow->closedState == 1; }, 40));
    world->Frames(30);
    const float closedFor = animation->GetAnimationTime();
    ASSERT_GT(closedFor, 5.0f);
    ASSERT_LT(closedFor, 25.0f);

    SwitchLantern();
    ASSERT_TRUE(flame->IsLit());
    EXPECT_EQ(shadow->closedState, 0);
    EXPECT_EQ(Clip(), Hash_String("Shdw_Anim_Open"));
    // One update at ten times the speed lies between the close's last pose and the open's first.
    EXPECT_NEAR(animation->GetAnimationTime(), 30.0f - closedFor, 0.34f);
    ASSERT_TRUE(world->FramesUntil([&] { return ClipFinished(animation); }, 40));
    EXPECT_FALSE(respawn->dying);
}

TEST_F(ShadowTest, TheWhispersSwellWhileItThreatensWithinHalfAndFadeInLight)
{
    BuildWith(json::array(), {{"VolumeAdjuster", 2.0}});
    SwitchLantern();
    world->ClearRecords();
    world->Frames(30 + 45);
    std::vector<float> rising = WhisperValues();
    ASSERT_FALSE(rising.empty());
    EXPECT_TRUE(std::all_of(rising.begin(), rising.end(), [](float v) { return v >= 0.0f && v <= 0.5f; }));
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    // Silent through the countdown, then a sixtieth of a volume unit an update up to 0.5.
    const auto swelling = std::find_if(rising.begin(), rising.end(), [](float v) { return v > 0.0f; });
    ASSERT_GT(swelling - rising.begin(), 25);
    for (auto it = swelling + 1; it != rising.end() && *it < 0.5f; ++it)
        EXPECT_NEAR(*it - *(it - 1), 1.0f / 60.0f, 1e-4f);
    EXPECT_EQ(rising.back(), 0.5f);

    SwitchLantern();
    world->ClearRecords();
    world->Frames(10);
    std::vector<float> falling = WhisperValues();
    ASSERT_EQ(falling.size(), 10u);
    EXPECT_TRUE(std::is_sorted(falling.rbegin(), falling.rend()));
    EXPECT_NEAR(falling.front() - falling.back(), 9.0f / 60.0f, 1e-3f);
}

TEST_F(ShadowTest, APausedWhisperHoldsItsVolume)
{
    BuildWith(json::array(), {{"VolumeAdjuster", 2.0}});
    SwitchLantern();
    world->Frames(40);
    SendAudio(AudioCommand::PauseEvent, Whispers);
    world->ClearRecords();
    world->Frames(5);
    const std::vector<float> held = WhisperValues();
    ASSERT_EQ(held.size(), 5u);
    EXPECT_EQ(held.front(), held.back());
    SendAudio(AudioCommand::ResumeEvent, Whispers);
    world->ClearRecords();
    world->Frames(3);
    const std::vector<float> going = WhisperValues();
    ASSERT_EQ(going.size(), 3u);
    EXPECT_GT(going.back(), held.back());
}

} // namespace
} // namespace Vesk
