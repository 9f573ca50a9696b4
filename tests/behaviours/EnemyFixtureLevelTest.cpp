// The enemies' fixture level (tests/fixtures/enemies) without a display: on the shipped art every enemy
// finds what it looks for, clips, events and bone included.
#include "behaviours/EnemyWorld.hpp"
#include "behaviours/ShadowBehavior.hpp"
#include "behaviours/ShadowWallBehavior.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "behaviours/WormBehavior.hpp"
#include "core/MessageData.hpp"
#include "platform/spine/Spine.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// The named animation's length in the object's skeleton, or -1 when it has none.
float ClipLength(GameObject* object, const char* clip)
{
    SourceSpine* source = object->GetComponent<SpriteSpine>()->SpineSource();
    const spAnimation* animation =
        source->skeleton ? spSkeletonData_findAnimation(source->skeleton->data, clip) : nullptr;
    return animation ? animation->duration : -1.0f;
}

TEST(EnemyFixtureLevelTest, EveryEnemyFindsItsHelpersClipsAndBoneOnTheShippedArt)
{
    WorldHarness world(WorldHarness::Folder{"tests/fixtures/enemies/Data_Assets/"}, "Game_LevelOne");
    ASSERT_TRUE(world.ready);
    world.Frames(3);

    // Out of view the spider is not updated: the camera goes there (Olvi stays out of its reach).
    auto* options = new CamOptionsMessageData;
    options->usePosition = true;
    options->positionX = 2700.0f;
    options->Send();
    GameObject* spiderObject = world.Find("Spider");
    auto* spider = dynamic_cast<SpiderBehavior*>(spiderObject->FindComponent(Behavior::Family()));
    ASSERT_NE(spider, nullptr);
    EXPECT_TRUE(world.FramesUntil([&] { return spider->burrow && spider->unburrow; }, 3));
    for (const char* clip : {"S1_Anim_Idle_01", "S1_Anim_Walk_01", "S1_Anim_Attack_03", "S1_Anim_Dig_01",
                             "S1_Anim_Resurface_01"})
        EXPECT_GT(ClipLength(spiderObject, clip), 0.0f) << clip;

    GameObject* wormObject = world.Find("Worm");
    auto* worm = dynamic_cast<WormBehavior*>(wormObject->FindComponent(Behavior::Family()));
    ASSERT_NE(worm, nullptr);
    EXPECT_TRUE(worm->companion);
    EXPECT_GT(ClipLength(wormObject, "W1_Anim_Idle_01"), 0.0f);
    EXPECT_GT(ClipLength(wormObject, "W1_Anim_Atk_01"), 0.0f);
    EXPECT_GE(worm->BoneDistanceToPlayer("W1_Hitreg"), 0.0f) << "the skeleton has the hit bone";

    GameObject* shadowObject = world.Find("Shadow");
    auto* shadow = dynamic_cast<ShadowBehavior*>(shadowObject->FindComponent(Behavior::Family()));
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->Found());
    EXPECT_EQ(ClipLength(shadowObject, "Shdw_Anim_Open"), 30.0f);
    EXPECT_EQ(ClipLength(shadowObject, "Shdw_Anim_Close"), 30.0f);

    auto* wall = dynamic_cast<ShadowWallBehavior*>(world.Find("Shadow Wall")->FindComponent(Behavior::Family()));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->soundInstance, "event:/SFX/enemy/End_Whispers0");
    EXPECT_GT(ClipLength(world.Find("Shadow Wall"), "Ene_DarkWall_Anim_Idle_01"), 0.0f);
}

} // namespace
} // namespace Vesk
