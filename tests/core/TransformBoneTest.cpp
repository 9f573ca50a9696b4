// A Transform riding on a bone of its parent's skeleton.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
constexpr float DegreesToRadians = 3.14159265358979f / 180.0f;

// The parent object carries a Transform, a SpriteSpine and an AnimationSpine, while the child has
// only a Transform, bound to the parent by SetParent and to its bone by the hashed name "hand".
// The tests call Update on the child's transform themselves, so each one picks the state it starts
// from.
class TransformBoneTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        parent = new GameObject;
        parent->SetName(Hash_String("Olvi"));
        parent->AddComponent(new Transform);
        sprite = static_cast<SpriteSpine*>(CreateComponent(
            Hash_String("SpriteSpine"), json{{"SpineAtlas", "tests/fixtures/stepper/Stepper.txt"},
                                             {"SpineJSON", "tests/fixtures/stepper/Stepper.json"},
                                             {"Scalar", 1.0}}));
        parent->AddComponent(sprite);
        sprite->SpineSource()->Reload();
        parent->AddComponent(new AnimationSpine);

        child = new GameObject;
        transform = new Transform;
        child->AddComponent(transform);
        transform->SetParent(parent);
        *transform->bone = Hash_String("hand");
    }
    void TearDown() override
    {
        // Deliver comes after both Destroy calls and before the base tear-down, so whatever they
        // leave on the bus is handled while the fixture still stands.
        child->Destroy();
        parent->Destroy();
        Deliver();
        BusFixture::TearDown();
    }

    GameObject* parent = nullptr;
    SpriteSpine* sprite = nullptr;
    GameObject* child = nullptr;
    Transform* transform = nullptr;
};

TEST_F(TransformBoneTest, FollowsTheBonesWorldPositionAndLocalRotation)
{
    transform->Update(0.0f);
    // hand: (30, 10) from the body at (0, 50), turned 45 degrees.
    EXPECT_FLOAT_EQ(transform->boneOffset.x, 30.0f);
    // The body's 50 plus the hand's 10.
    EXPECT_FLOAT_EQ(transform->boneOffset.y, 60.0f);
    // The bone's 45 degrees arrive in radians, about 0.785.
    EXPECT_FLOAT_EQ(*transform->rotation, 45.0f * DegreesToRadians);
}

TEST_F(TransformBoneTest, AFlippedSkeletonNegatesX)
{
    sprite->SetFlipX(true);
    transform->Update(0.0f);
    EXPECT_FLOAT_EQ(transform->boneOffset.x, -30.0f);
    EXPECT_FLOAT_EQ(transform->boneOffset.y, 60.0f);
    // The X flip is still on here, so this covers both flips together.
    sprite->SetFlipY(true); // only the horizontal flip mirrors the offset
    transform->Update(0.0f);
    EXPECT_FLOAT_EQ(transform->boneOffset.y, 60.0f);
}

TEST_F(TransformBoneTest, WithoutTheBoneTheOffsetIsZeroAndTheRotationStays)
{
    // This first update leaves an offset of (30, 60), so the zero checked below has to come from
    // the second one. The rotation of 1.25 differs from the hand's 0.785 and would show any write.
    transform->Update(0.0f);
    *transform->rotation = 1.25f;
    *transform->bone = Hash_String("tail");
    transform->Update(0.0f);
    EXPECT_EQ(transform->boneOffset, glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(*transform->rotation, 1.25f);
}

TEST_F(TransformBoneTest, AnEmptyBoneNameOrAGoneParentChangesNothing)
{
    // Marker values: neither a reset to zero nor the hand's (30, 60) could be mistaken for them.
    transform->boneOffset = {7.0f, 8.0f};
    *transform->rotation = 0.5f;
    *transform->bone = Hash_String("");
    transform->Update(0.0f);
    EXPECT_EQ(transform->boneOffset, glm::vec2(7.0f, 8.0f));
    EXPECT_FLOAT_EQ(*transform->rotation, 0.5f);

    *transform->bone = Hash_String("hand");
    *transform->parentAlive = false; // as when the parent is destroyed
    // The bone name is valid again, so only the cleared flag can hold the update back. The flag is
    // set again afterwards because the parent still exists and TearDown destroys it.
    transform->Update(0.0f);
    EXPECT_EQ(transform->boneOffset, glm::vec2(7.0f, 8.0f));
    *transform->parentAlive = true;
}

// The bone name is still "hand", but the new parent has no sprite to look it up in. The old offset
// is cleared, unlike with a gone parent, where it is kept.
TEST_F(TransformBoneTest, AParentWithoutASkeletonGivesNoOffset)
{
    GameObject* plain = new GameObject;
    plain->AddComponent(new Transform);
    transform->SetParent(plain);
    transform->boneOffset = {7.0f, 8.0f};
    transform->Update(0.0f);
    EXPECT_EQ(transform->boneOffset, glm::vec2(0.0f));
    // TearDown knows only the first parent, so this one is destroyed here.
    plain->Destroy();
}

TEST_F(TransformBoneTest, TheMatrixPlacesTheChildOnTheBone)
{
    parent->GetComponent<Transform>()->position = {100.0f, 20.0f};
    // Update has to run before UpdateMatrix, since it computes the offset that the matrix uses:
    // 100 + 30 = 130 and 20 + 60 = 80.
    transform->Update(0.0f);
    transform->UpdateMatrix();
    EXPECT_FLOAT_EQ(transform->WorldPosition().x, 130.0f);
    EXPECT_FLOAT_EQ(transform->WorldPosition().y, 80.0f);
}

} // namespace
} // namespace Vesk
