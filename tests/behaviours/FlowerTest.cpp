// Flowers in the fixture cave: the first touch by the player opens the flower with the checkpoint sound
// and its burst, and every touch sets the way the player faces after the next respawn.
#include "behaviours/CaveWorld.hpp"
#include "behaviours/FlowerBehavior.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

class FlowerTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        flower = Piece<FlowerBehavior>("Flower");
        ASSERT_NE(flower, nullptr);
    }
    template <class S> bool FlowerIn() const { return flower->machine.IsIn(S::GetInstance()); }
    const Hash_String& Clip() const { return flower->Animation()->GetAnimationName(); }
    // A contact of the flower with the object on the side given, as the physics step dispatches it.
    void Touch(GameObject* other, int side = ContactSide::Left)
    {
        flower->OnCollision(ContactInfo{flower->GetOwner(), other, side, other->alive});
    }

    FlowerBehavior* flower = nullptr;
};

TEST_F(FlowerTest, OpensOnTheFirstTouchAndSetsTheRespawnFacing)
{
    EXPECT_TRUE(FlowerIn<FlowerStates::Closed>());
    EXPECT_TRUE(Clip() == "Anim_C1_Closed_Idle_01");
    *flower->leftFacing = true;
    world->ClearRecords();
    StandAt(Cave::FlowerX);
    EXPECT_TRUE(flower->touched);
    EXPECT_TRUE(respawn->respawnFacingLeft);
    EXPECT_FALSE(FlowerIn<FlowerStates::Closed>());
    EXPECT_EQ(world->Started("event:/SFX/player/Checkpoint"), 1);
    EXPECT_TRUE(flower->GetOwner()->GetComponent<Emitter>()->IsEnabled()) << "the opening burst";
    ASSERT_TRUE(world->FramesUntil([&] { return FlowerIn<FlowerStates::Open>(); }, 60));
    EXPECT_TRUE(Clip() == "Anim_C1_Open_Idle_01");

    // Touched again (the player still stands in it): the facing follows, with no sound or clip again.
    *flower->leftFacing = false;
    world->Frames(40);
    EXPECT_FALSE(respawn->respawnFacingLeft);
    EXPECT_TRUE(FlowerIn<FlowerStates::Open>());
    EXPECT_EQ(world->Started("event:/SFX/player/Checkpoint"), 1);
}

TEST_F(FlowerTest, TheFlowerTouchedLastDecidesTheFacingAtTheRespawn)
{
    StandAt(Cave::FlowerX); // the cave's flower: "LeftFacing" false
    EXPECT_FALSE(respawn->respawnFacingLeft);
    // A second flower, facing left, touched later.
    auto* second = new GameObject(*world->Find("Flower"));
    second->SetName(Hash_String("Flower2"));
    world->Logic().FrontBuffer().AddObject(second, true);
    second->Start();
    *second->GetComponent<FlowerBehavior>()->leftFacing = true;
    second->GetComponent<FlowerBehavior>()->OnCollision(ContactInfo{second, olvi, ContactSide::Top, olvi->alive});
    EXPECT_TRUE(respawn->respawnFacingLeft);

    // A death then brings the player back facing left.
    StandAt(Cave::TorchX + 200.0f);
    player->killRequest = true;
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 120));
    EXPECT_TRUE(player->Skeleton()->GetFlipX());
}

TEST_F(FlowerTest, OnlyThePlayerOpensIt)
{
    world->ClearRecords();
    Touch(world->Find("Torch"), ContactSide::Top);
    world->Frames(3);
    EXPECT_FALSE(flower->touched);
    EXPECT_TRUE(FlowerIn<FlowerStates::Closed>());
    // The player from any side does.
    Touch(olvi, ContactSide::Left);
    world->Frame();
    EXPECT_TRUE(FlowerIn<FlowerStates::Opening>());
    EXPECT_EQ(world->Started("event:/SFX/player/Checkpoint"), 1);
}

TEST_F(FlowerTest, AFlowerWithoutASkeletonBurstsButStaysOpening)
{
    GameObject* object = flower->GetOwner();
    auto* animation = object->GetComponent<AnimationSpine>();
    std::erase(object->components, static_cast<Component*>(animation));
    world->ClearRecords();
    Touch(olvi);
    world->Frames(60);
    EXPECT_TRUE(FlowerIn<FlowerStates::Opening>());
    EXPECT_EQ(world->Started("event:/SFX/player/Checkpoint"), 0);
    EXPECT_TRUE(object->GetComponent<Emitter>()->IsEnabled());
    delete animation;
}

} // namespace
} // namespace Vesk
