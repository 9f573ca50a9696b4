// The crate fixture level, loaded by the level loader and stepped frame by frame the way the engine runs
// it: a dynamic crate falls onto the level's tile map, slides along the floor and stops at the wall.
#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "support/LevelWorld.hpp"

namespace Vesk
{
namespace
{

class CrateLevelTest : public Vesk::Test::LevelWorld
{
protected:
    void SetUp() override
    {
        LevelWorld::SetUp();
        Load("tests/physics/fixtures/", "CrateArchetypes.json", "CrateLevel.json");
    }
};

TEST_F(CrateLevelTest, TheCrateFallsOntoTheTilesSlidesAndStopsAtTheWall)
{
    GameObject* crate = buffers.Front().FindByName(Hash_String("Crate"));
    GameObject* tileMap = buffers.Front().FindByName(Hash_String("TileMap"));
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(tileMap, nullptr) << "the loader builds the collider of the midground map";
    ASSERT_NE(tileMap->GetComponent<TileMapCollider>(), nullptr);
    auto* transform = crate->GetComponent<Transform>();
    auto* body = crate->GetComponent<RigidBody>();
    ASSERT_EQ(body->Resolution(), CollisionResolution::Dynamic);

    // The floor's top is at y = -176 (row 6 of 32 high tiles); the wall's face at x = 560.
    const float restingY = -176.0f + 12.0f, stopX = 560.0f - 12.0f;
    int landedAt = -1, stoppedAt = -1;
    float lastX = transform->position.x;
    for (int frame = 0; frame < 150; ++frame)
    {
        Frame();
        const glm::vec2 at = transform->position;
        ASSERT_GE(at.y, restingY - 1e-3f) << "never sinks into the floor, frame " << frame;
        ASSERT_LE(at.x, stopX + 1e-3f) << "never enters the wall, frame " << frame;
        ASSERT_GE(at.x, lastX) << "moves only rightwards, frame " << frame;
        lastX = at.x;
        if (landedAt < 0 && std::fabs(at.y - restingY) < 1e-3f)
        {
            landedAt = frame;
            EXPECT_GT(*body->velocityX, 200.0f) << "lands keeping its slide";
            EXPECT_EQ(*body->velocityY, 0.0f);
        }
        if (landedAt >= 0)
        {
            ASSERT_NEAR(at.y, restingY, 1e-3f) << "stays on the floor, frame " << frame;
        }
        if (stoppedAt < 0 && std::fabs(at.x - stopX) < 1e-3f)
            stoppedAt = frame;
    }
    ASSERT_GT(landedAt, 3) << "it fell first";
    ASSERT_GT(stoppedAt, landedAt + 10) << "then slid along the floor";
    EXPECT_NEAR(transform->position.x, stopX, 1e-3f);
    EXPECT_EQ(*body->velocityX, 0.0f);
    EXPECT_EQ(*body->velocityY, 0.0f);

    const auto& contacts = crate->GetComponent<Collider>()->contacts;
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].other, tileMap);
    EXPECT_EQ(contacts[0].side, ContactSide::Bottom);
}

} // namespace
} // namespace Vesk
