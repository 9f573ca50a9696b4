// After the player's death every enemy is put back: the spiders hidden at their level places, the worms
// idle with a full cooldown, the shadow walls behind the respawned player, the shadows open and silent.
#include <algorithm>
#include <string_view>

#include "behaviours/EnemyReset.hpp"
#include "behaviours/EnemyWorld.hpp"
#include "behaviours/ShadowBehavior.hpp"
#include "behaviours/ShadowWallBehavior.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "behaviours/SpiderStates.hpp"
#include "behaviours/WormBehavior.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// The registry may hold other entries before or after these four, but std::search wants the run
// unbroken and in this order, so an entry filed between two of them fails the test just as a
// swapped pair does.
TEST(EnemyResetRegistryTest, TheEnemiesFileTheirResetsInTheGamesOrder)
{
    std::vector<std::string_view> filed;
    for (const EnemyReset& reset : EnemyResets())
        filed.emplace_back(reset.typeName);
    const std::vector<std::string_view> game{"SpiderBehavior", "WormBehavior", "ShadowWallBehavior", "ShadowBehavior"};
    auto from = std::search(filed.begin(), filed.end(), game.begin(), game.end());
    EXPECT_NE(from, filed.end());
}

class EnemyResetTest : public EnemyWorld
{
};

TEST_F(EnemyResetTest, AfterADeathEveryEnemyIsBackAtItsStart)
{
    const float playerX = Ground::X(8);
    // With the player at 8 * 128 = 1024 the spider stands 330 away, inside its default chase
    // distance of 400 but outside its attack distance of 200. Its WaitTimer of 3 differs from the
    // default 5, so the check after the death shows that the level's value comes back.
    const json objects = json::array({
        Placed("Spider", "Spider", playerX + 330.0f, Ground::SpiderY, {{"SpiderBehavior", {{"WaitTimer", 3.0}}}}),
        Placed("Worm", "Worm", playerX + 60.0f, Ground::OlviY, {{"WormBehavior", {{"DangerZone", -1.0}}}}),
        Placed("ShadowWall", "Shadow Wall", 0.0f, 300.0f,
               {{"ShadowWallBehavior", {{"Distance", 700.0}, {"Speed", 60.0}, {"Delay", 0.2}, {"MaxDistance", 900.0}}}}),
        {{"Archetype", "Shadow"},
         {"Name", "Shadow"},
         {"ShadowBehavior", {{"Distance", 300.0}, {"LightValue", 50.0}, {"Timer", 0.2}, {"AnimationSpeed", 1.0}}}},
    });
    Build({"", "", "##############################"}, playerX, Ground::OlviY, objects);
    GameObject* spiderObject = world->Find("Spider");
    auto* spider = Behaviour<SpiderBehavior>("Spider");
    auto* worm = Behaviour<WormBehavior>("Worm");
    auto* wall = Behaviour<ShadowWallBehavior>("Shadow Wall");
    auto* shadow = Behaviour<ShadowBehavior>("Shadow");
    ASSERT_TRUE(spider && worm && wall && shadow);
    const glm::vec2 spiderStart = At(spiderObject);

    // Everyone astir: the lantern out, the shadow closing, the spider up and after the player, the worm
    // lunging at it from the right (it is on the worm's left), the wall on its way.
    world->Press(Keys::Q);
    world->Frame();
    world->Release(Keys::Q);
    ASSERT_TRUE(world->FramesUntil([&] { return spider->machine.IsIn(SpiderStates::Chase::GetInstance()); }, 60));
    world->Frames(5);
    // These preconditions show that each enemy has left its start state; without them the checks
    // after the death could pass with nothing reset. The wall was placed at x 0 and must by now be
    // past 1024 - 700 = 324.
    ASSERT_EQ(shadow->closedState, 1);
    ASSERT_GT(shadow->whisperVolume, 0.0f);
    ASSERT_TRUE(worm->hasAttacked);
    ASSERT_NE(At(spiderObject).x, spiderStart.x);
    ASSERT_GT(At(world->Find("Shadow Wall")).x, playerX - 700.0f);

    // The respawn point lies 200 left of the start, so the wall's expected place, 1024 - 200 - 700
    // = 124, cannot be mistaken for the 324 measured from the start.
    respawn->respawnPoint = glm::vec3(playerX - 200.0f, Ground::OlviY, 0.0f);
    KillPlayer();
    world->ClearRecords();
    // The wait stops at the first frame of the fade-in, because the exact timer values below would
    // not hold once the enemies had run on for a while.
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));

    EXPECT_TRUE(spider->machine.IsIn(SpiderStates::Wait::GetInstance()));
    EXPECT_EQ(spiderObject->GetComponent<Transform>()->position, spiderStart);
    EXPECT_EQ(spider->waitTimer, 3.0f);

    EXPECT_TRUE(worm->machine.IsIn(WormStates::Idle::GetInstance()));
    EXPECT_FALSE(worm->hasAttacked);
    EXPECT_EQ(worm->cooldown, 4.0f);

    EXPECT_FLOAT_EQ(At(world->Find("Shadow Wall")).x, playerX - 200.0f - 700.0f);

    EXPECT_EQ(shadow->closedState, 0);
    EXPECT_LE(shadow->whisperVolume, 0.0f) << "silent (the lit lantern lowers it further, sent as 0)";
    EXPECT_EQ(shadow->countdown, 0.2f);
    EXPECT_EQ(world->Get<AnimationSpine>("Shadow")->GetAnimationName(), Hash_String("Shdw_Anim_Open"));
    // The volume field may lie below zero, so silence is looked for in what the audio was sent: an
    // exact 0 among the records kept since the death.
    const auto silenced = std::find_if(world->audio.begin(), world->audio.end(), [](const HeardAudio& heard) {
        return heard.command == 7 && heard.parameter == "Whispers_of_death" && heard.value == 0.0f;
    });
    EXPECT_NE(silenced, world->audio.end());
}

} // namespace
} // namespace Vesk
