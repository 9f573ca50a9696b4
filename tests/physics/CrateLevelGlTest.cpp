// The crate fixture level run in the real engine and drawn: the dynamic crate falls onto the tile map,
// slides along the floor and stops at the wall, and the pictures show it where the physics put it.
#include <gtest/gtest.h>

#include "core/CameraView.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

class CrateLevelGlTest : public Vesk::Test::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (!engineBuilt)
            return;
        // The fixture level with archetypes that draw: a coloured crate and stone floor tiles.
        ShowSceneFiles("tests/physics/fixtures/", "CrateDrawnArchetypes.json", "CrateLevel.json");
    }

    // Whether the pixel at a world point is drawn (the clear colour is black).
    static bool Drawn(const Vesk::Test::Image& image, float x, float y)
    {
        const auto at = ScreenOf(x, y);
        const auto p = image.At(at[0], at[1]);
        return p[0] + p[1] + p[2] > 30;
    }
};

TEST_F(CrateLevelGlTest, TheCrateFallsSlidesAndStopsAtTheWallOnScreen)
{
    GameObject* crate = files.Front().FindByName(Hash_String("Crate"));
    ASSERT_NE(crate, nullptr);
    auto* transform = crate->GetComponent<Transform>();
    const float restingY = -176.0f + 12.0f, stopX = 560.0f - 12.0f;

    // Falling: above the floor, drawn where it is, nothing drawn just above the floor under it yet.
    auto image = StepFrames(4, "crate-falling");
    EXPECT_GT(transform->position.y, restingY + 20.0f);
    EXPECT_TRUE(Drawn(image, transform->position.x, transform->position.y));
    EXPECT_FALSE(Drawn(image, transform->position.x, restingY));
    EXPECT_TRUE(Drawn(image, transform->position.x, restingY - 40.0f)) << "the floor tiles are drawn";

    // Sliding along the floor towards the wall.
    image = StepFrames(16, "crate-sliding");
    EXPECT_NEAR(transform->position.y, restingY, 1e-3f);
    EXPECT_LT(transform->position.x, stopX - 20.0f);
    EXPECT_TRUE(Drawn(image, transform->position.x, restingY));

    // At rest against the wall: the gap between crate and wall is closed.
    image = StepFrames(60, "crate-stopped");
    EXPECT_NEAR(transform->position.x, stopX, 1e-3f);
    EXPECT_NEAR(transform->position.y, restingY, 1e-3f);
    EXPECT_TRUE(Drawn(image, stopX, restingY));
    EXPECT_TRUE(Drawn(image, stopX + 14.0f, restingY)) << "the wall tiles are drawn beside it";
    EXPECT_FALSE(Drawn(image, 100.0f, 0.0f)) << "nothing is left where the crate started";
}

TEST_F(CrateLevelGlTest, TheCameraIsTheCollidersView)
{
    CameraView* view = GetCameraView();
    ASSERT_NE(view, nullptr) << "the camera installs itself when the graphics system starts";
    GameObject* crate = files.Front().FindByName(Hash_String("Crate"));
    auto* collider = crate->GetComponent<Collider>();
    auto* transform = crate->GetComponent<Transform>();
    Step();
    EXPECT_TRUE(collider->IsInView(transform));

    // The culling radius is half the view's diagonal: a point beyond it (plus the crate's half
    // diagonal) is out of view, a point inside it is in.
    const float radius = view->CullingRadius();
    EXPECT_GT(radius, 900.0f);
    const glm::vec2 saved = transform->position;
    transform->position = glm::vec2(radius + 30.0f, 0.0f);
    EXPECT_FALSE(collider->IsInView(transform));
    transform->position = glm::vec2(radius - 30.0f, 0.0f);
    EXPECT_TRUE(collider->IsInView(transform));
    transform->position = saved;

    // The matrix maps the view's centre to the middle of the screen.
    const glm::vec4 centre = view->ViewProjection() * glm::vec4(view->Position().x, view->Position().y, 0.0f, 1.0f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
}

} // namespace
} // namespace Vesk
