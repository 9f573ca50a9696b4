// Worms through the world harness: the lunge at a player on the left (or on the timer), its camera shake,
// the kill through the hit bone only, the companion at the worm's foot, the idle sound instances.
#include <algorithm>

#include "behaviours/EnemyWorld.hpp"
#include "behaviours/GameplayFacts.hpp"
#include "behaviours/WormBehavior.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

const std::vector<std::string> FlatFloor{"", "", "##############################"};
constexpr float WormX = Ground::X(8);

class WormTest : public EnemyWorld
{
protected:
    // The player standing dx from the worm (negative: on its left), the worm at the player's height so
    // that their distance is |dx|.
    void BuildWith(float dx, const json& changes = json::object(), const json& archetypeChanges = json::object(),
                   const std::string& sceneName = "Game_LevelOne")
    {
        json worm = Placed("Worm", "Worm", WormX, Ground::OlviY);
        if (!changes.empty())
            worm["WormBehavior"] = changes;
        Build(FlatFloor, WormX + dx, Ground::OlviY, json::array({worm}), archetypeChanges, sceneName);
        wormObject = world->Find("Worm");
        ASSERT_NE(wormObject, nullptr);
        worm_ = dynamic_cast<WormBehavior*>(wormObject->FindComponent(Behavior::Family()));
        ASSERT_NE(worm_, nullptr);
    }
    bool Attacking() const { return worm_->machine.IsIn(WormStates::Attack::GetInstance()); }
    // The frames (counted from the first frame of the shown world) in which attacks started, running
    // until the world's frame `until`; an attack under way now counts as started in the current frame.
    std::vector<int> AttackStarts(int until)
    {
        std::vector<int> starts;
        bool was = false;
        while (world->frame < until)
        {
            if (Attacking() && !was)
                starts.push_back(world->frame);
            was = Attacking();
            world->Frame();
        }
        return starts;
    }

    GameObject* wormObject = nullptr;
    WormBehavior* worm_ = nullptr;
};

TEST_F(WormTest, ItLungesAtAPlayerWithinRangeOnItsLeftOnly)
{
    struct Case
    {
        float dx;
        bool lunges;
    };
    for (const Case& c : {Case{-100.0f, true}, Case{-60.0f, true}, Case{-101.0f, false}, Case{100.0f, false},
                          Case{60.0f, false}})
    {
        // Out of the bone's reach, so the lunge never kills.
        BuildWith(c.dx, {{"DangerZone", -1.0}});
        const std::vector<int> starts = AttackStarts(20);
        ASSERT_EQ(!starts.empty(), c.lunges) << c.dx;
        if (c.lunges)
        {
            EXPECT_LE(starts.front(), 3) << "at once, the first time";
            EXPECT_EQ(worm_->GetComponent<AnimationSpine>()->GetAnimationName(), Hash_String("W1_Anim_Atk_01"));
            EXPECT_EQ(world->Started("event:/SFX/enemy/Worm_attack"), 1);
            ASSERT_EQ(world->shakes.size(), 1u) << c.dx;
            EXPECT_GE(world->shakes[0], 10.0f);
            EXPECT_LE(world->shakes[0], 12.0f);
        }
        else
        {
            EXPECT_TRUE(world->shakes.empty()) << c.dx;
        }
        TearDown();
    }
}

TEST_F(WormTest, TheCamShakeBoundsAreTheWormsOwn)
{
    BuildWith(-50.0f, {{"DangerZone", -1.0}, {"CamShakeMin", 30.0}, {"CamShakeMax", 31.0}, {"AttackCooldown", 0.0}});
    AttackStarts(200);
    ASSERT_GE(world->shakes.size(), 4u);
    for (float amount : world->shakes)
    {
        EXPECT_GE(amount, 30.0f);
        EXPECT_LE(amount, 31.0f);
    }
}

TEST_F(WormTest, AttacksAreSpacedByTheCooldownOrComeOnTheTimerWhereverThePlayerIs)
{
    struct Case
    {
        const char* what;
        float dx;
        bool timed;
        int firstStart; // the frame of the shown world in which the first attack starts
    };
    // The lunge lasts 30 frames and is over in the 31st; the cooldown (2 s, 60 frames) restarts when it
    // ends, so an attack follows the last one 92 frames later.
    const Case cases[] = {
        {"the player in range", -50.0f, false, 0},
        {"timed, the player away", 600.0f, true, 60},
    };
    for (const Case& c : cases)
    {
        BuildWith(c.dx, {{"DangerZone", -1.0}, {"AttackCooldown", 2.0}, {"TimerBased", c.timed}});
        const std::vector<int> starts = AttackStarts(250);
        ASSERT_EQ(starts.size(), 3u) << c.what;
        EXPECT_NEAR(starts[0], c.firstStart, 3) << c.what;
        EXPECT_NEAR(starts[1] - starts[0], 92, 1) << c.what; // the first may have started before it was seen
        EXPECT_EQ(starts[2] - starts[1], 92) << c.what;
        TearDown();
    }
}

TEST_F(WormTest, ItKillsWhileItsHitBoneIsWithinTheDangerZoneAndTheLungeFreezes)
{
    // The hit bone rests on the worm and reaches the player, 100 to its left, from 0.3 s into the lunge.
    BuildWith(-100.0f, {{"DangerZone", 30.0}});
    reports->hits.clear();
    int frames = 0;
    while (!respawn->dying && frames < 30)
    {
        world->Frame();
        ++frames;
    }
    ASSERT_TRUE(respawn->dying);
    EXPECT_GE(frames, 6) << "not before the bone is near";
    EXPECT_LE(frames, 15);
    const auto firstHit = std::find(reports->hits.begin(), reports->hits.end(), true);
    ASSERT_NE(firstHit, reports->hits.end());
    EXPECT_GE(firstHit - reports->hits.begin(), 5);
    EXPECT_EQ(worm_->GetComponent<SpriteSpine>()->SpineSource()->timeScale, 0.0f);
    // Frozen with the bone on the player, it reports the hit in every update.
    world->Frames(3);
    EXPECT_TRUE(std::all_of(firstHit, reports->hits.end(), [](bool hit) { return hit; }));
    EXPECT_TRUE(Attacking());
}

TEST_F(WormTest, WithoutTheHitBoneOrWithoutASkeletonItLungesButNeverKills)
{
    struct Case
    {
        const char* what;
        json archetypeChanges;
    };
    const Case cases[] = {
        {"a skeleton without W1_Hitreg", {{"Worm", {{"SpriteSpine", {{"SpineJSON", WormWithoutHitBone}}}}}}},
        {"no skeletal sprite", {{"Worm", {{"SpriteSpine", nullptr}}}}},
    };
    for (const Case& c : cases)
    {
        // The default reach (300) would cover the player from anywhere near.
        BuildWith(-60.0f, {{"AttackCooldown", 0.5}}, c.archetypeChanges);
        reports->hits.clear();
        EXPECT_GE(AttackStarts(90).size(), 2u) << c.what;
        EXPECT_FALSE(respawn->dying) << c.what;
        EXPECT_EQ(std::count(reports->hits.begin(), reports->hits.end(), true), 0) << c.what;
        TearDown();
    }
}

TEST_F(WormTest, TheCompanionStandsAtItsFootInItsLayerTintedForTheLevelAndBurstsOnTheEmerge)
{
    struct Case
    {
        const char* scene;
        std::array<float, 4> colour;
    };
    for (const Case& c : {Case{"Game_LevelOne", {0.3f, 0.3f, 1.0f, 1.0f}}, Case{"Game_LevelTwo", {1.0f, 1.0f, 1.0f, 1.0f}},
                          Case{"Game_LevelThree", {0.75f, 0.1f, 0.1f, 1.0f}}})
    {
        BuildWith(-500.0f, {}, {}, c.scene);
        ASSERT_TRUE(worm_->companion) << c.scene;
        GameObject* dirt = worm_->companion.Get();
        auto* sheet = dirt->GetComponent<SpriteSheet>();
        EXPECT_EQ(sheet->color, c.colour) << c.scene;
        EXPECT_EQ(sheet->LayerText(), "Midground");
        EXPECT_EQ(*sheet->precedence, 4);
        EXPECT_EQ(dirt->GetComponent<Transform>()->LiveParent(), wormObject);
        EXPECT_FLOAT_EQ(At(dirt).y - 60.0f, At(wormObject).y - 150.0f) << "bottom lines";
        auto* sequence = dirt->GetComponent<AnimationSequence>();
        EXPECT_EQ(sequence->Current()->name, Hash_String("Idle"));
        TearDown();
    }

    BuildWith(-50.0f, {{"DangerZone", -1.0}});
    auto* sequence = worm_->companion->GetComponent<AnimationSequence>();
    // The emerge event comes 0.2 s into the lunge.
    ASSERT_TRUE(world->FramesUntil([&] { return Attacking(); }, 3));
    world->Frames(4);
    EXPECT_EQ(sequence->Current()->name, Hash_String("Idle"));
    ASSERT_TRUE(world->FramesUntil([&] { return sequence->Current()->name == Hash_String("Animation"); }, 6));
    // Four frames of 0.1 s, then back to idle.
    EXPECT_TRUE(world->FramesUntil([&] { return sequence->Current()->name == Hash_String("Idle"); }, 15));
}

TEST_F(WormTest, EachWormHasItsOwnIdleSoundWhichFollowsIt)
{
    const json worms = json::array({Placed("Worm", "Worm", Ground::X(3), Ground::OlviY),
                                    Placed("Worm", "Worm", Ground::X(9), Ground::OlviY)});
    Build(FlatFloor, Ground::X(6), Ground::OlviY, worms);
    const std::vector<HeardAudio>& audio = world->audio;
    for (const char* instance : {"event:/SFX/enemy/Worm_Idle0", "event:/SFX/enemy/Worm_Idle1"})
    {
        EXPECT_TRUE(std::any_of(audio.begin(), audio.end(), [&](const HeardAudio& heard) {
            return heard.command == 11 && heard.name == "event:/SFX/enemy/Worm_Idle" && heard.instance == instance;
        })) << instance;
    }
    ASSERT_NE(WormSoundPlaying(), 0) << "the audio system said the instance plays";
    world->ClearRecords();
    world->Frame();
    EXPECT_EQ(world->AudioCount(0, "event:/SFX/enemy/Worm_Idle0"), 0) << "only moved now";
    std::vector<glm::vec3> moved;
    for (const HeardAudio& heard : world->audio)
    {
        if (heard.command == 9 && heard.name.rfind("event:/SFX/enemy/Worm_Idle", 0) == 0)
            moved.push_back(heard.position);
    }
    EXPECT_EQ(moved, (std::vector<glm::vec3>{{Ground::X(3), Ground::OlviY, 0.0f}, {Ground::X(9), Ground::OlviY, 0.0f}}));
}

} // namespace
} // namespace Vesk
