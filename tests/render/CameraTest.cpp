// The camera's follow, zoom, shake and matrices, without a window: targets register through the bus as
// in the game.
#include <cmath>
#include <functional>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "core/CameraShakeSettings.hpp"
#include "core/CurrentScene.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "physics/RigidBody.hpp"
#include "render/CamFollow.hpp"
#include "render/ManagerCamera.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

// Drives a real ManagerCamera through the message bus, with no window and no drawing. Target
// builds bare objects that can be followed, Frame lets them register and then updates the camera,
// and Options changes the view by message. The camera carries its position, height and shake from
// one update to the next, so several tests first put the view where they need it. Expected values
// are worked out by hand from the starting view, 500 units high at an aspect of 1.7777778, which
// makes it about 888.9 wide.
constexpr float Step = 1.0f / 30.0f;

class CameraTest : public Test::BusFixture
{
protected:
    // The base fixture comes first because the camera and its messages work through the bus.
    // Deliver runs last, so that nothing Init may have queued is still waiting when the test body
    // starts.
    void SetUp() override
    {
        BusFixture::SetUp();
        camera.Init();
        Deliver();
    }
    // The targets are destroyed while the bus still stands, so the base fixture is torn down after
    // them.
    void TearDown() override
    {
        for (GameObject* object : objects)
            object->Destroy();
        BusFixture::TearDown();
    }

    // An object with a Transform at (x, y) and a CamFollow asking for size with the weight.
    GameObject* Target(float x, float y, float size = 500.0f, float weight = 1.0f)
    {
        // The components are pushed into the list directly instead of through AddComponent, so the
        // Transform has to be given its owner by hand. The CamFollow takes the object in its
        // constructor.
        auto* object = new GameObject;
        auto* transform = new Transform;
        transform->position = {x, y};
        object->components.push_back(transform);
        transform->SetOwner(object);
        auto* follow = new CamFollow(object);
        *follow->size = size;
        *follow->weight = weight;
        object->components.push_back(follow);
        objects.push_back(object);
        return object;
    }

    // The camera targets register as CamFollow does in an object update, then the camera updates.
    void Frame(const std::vector<GameObject*>& targets)
    {
        // Registrations have to arrive before the camera's update, and they count for that update
        // alone. A test can therefore change targets between frames just by passing another list,
        // as the zoom test does when it goes from small to huge.
        for (GameObject* target : targets)
            target->GetComponent<CamFollow>()->Update(Step);
        camera.Update(Step);
    }

    // Send takes over the message, so it must not be used or deleted afterwards. The function can
    // be static because the camera is reached through the bus. Groups whose use flag stays unset
    // are left alone.
    static void Options(const std::function<void(CamOptionsMessageData&)>& fill)
    {
        auto* options = new CamOptionsMessageData;
        fill(*options);
        options->Send();
    }

    ManagerCamera camera;
    // Every object made by Target, for TearDown to destroy. A test may leave one out of a frame or
    // a scene but must not destroy it itself.
    std::vector<GameObject*> objects;
};

// The step is 100 x (distance / 800) squared, cut at 100. At 80 units that gives 100 x 0.01 = 1,
// and at 1000 it would give 156, so the cut applies. At 0.009 the formula would hardly move at
// all, yet the whole rest is covered at once, which lets the camera arrive.
TEST_F(CameraTest, TheFollowStepGrowsWithTheSquareOfTheDistanceUpToOneHundred)
{
    struct Case
    {
        float distance;
        float moved;
    };
    for (const Case& c : {Case{1000.0f, 100.0f}, Case{800.0f, 100.0f}, Case{80.0f, 1.0f}, Case{0.009f, 0.009f}})
    {
        // Puts the camera back at the origin, because the case before has moved it and each
        // distance is measured from there.
        Options([](CamOptionsMessageData& o) { o.usePosition = true; });
        GameObject* target = Target(c.distance, 0.0f);
        Frame({target});
        EXPECT_NEAR(camera.Position().x, c.moved, c.moved * 1e-4f) << c.distance;
        EXPECT_FLOAT_EQ(camera.Position().y, 0.0f);
    }
}

// Sizes of 150 and 20000 lie outside the range on purpose: the height has to settle at 200 and at
// 10000 without passing either end.
TEST_F(CameraTest, TheZoomStaysInsideItsRangeAndTwoTargetsAskForTheMeanOfTheirSizes)
{
    GameObject* small = Target(0, 0, 150.0f);
    float last = camera.Height();
    for (int i = 0; i < 300; ++i)
    {
        // The height has to fall steadily from 500, so every step is compared with the one before.
        // ASSERT ends the test at the first bad frame instead of reporting up to 300 of them.
        Frame({small});
        ASSERT_LE(camera.Height(), last);
        ASSERT_GE(camera.Height(), 200.0f);
        last = camera.Height();
    }
    EXPECT_NEAR(camera.Height(), 200.0f, 0.01f);

    GameObject* huge = Target(0, 0, 20000.0f);
    Frame({huge});
    EXPECT_FLOAT_EQ(camera.Height(), 300.0f) << "100 units per update while far away";
    for (int i = 0; i < 400; ++i)
        Frame({huge});
    EXPECT_NEAR(camera.Height(), 10000.0f, 0.01f);
    EXPECT_LE(camera.Height(), 10000.0f);

    // Starts the height at the expected mean, (300 + 700) / 2 = 500, so a correct zoom has nothing
    // left to do and any drift shows at once.
    Options([](CamOptionsMessageData& o) {
        o.useHeight = true;
        o.viewHeight = 500.0f;
    });
    // The two stand 4000 apart, far wider than the view, which shows that the zoom goes by the
    // sizes asked for and not by the room between the targets.
    GameObject* near = Target(-2000, 0, 300.0f);
    GameObject* far = Target(2000, 0, 700.0f);
    for (int i = 0; i < 5; ++i)
    {
        Frame({near, far});
        EXPECT_FLOAT_EQ(camera.Height(), 500.0f);
    }
}

TEST_F(CameraTest, AWeightlessTargetIsFollowedToTheOriginHeldInsideTheBorders)
{
    // The camera starts at x = 1500, close to its goal: half the view is 444.4 wide, so the centre
    // cannot go left of 1444.4. In y the origin is well inside the borders and is reached as it
    // is.
    Options([](CamOptionsMessageData& o) {
        o.useBorder = true;
        o.borderLeft = 1000.0f;
        o.borderRight = 5000.0f;
        o.borderBottom = -3000.0f;
        o.borderTop = 3000.0f;
        o.usePosition = true;
        o.positionX = 1500.0f;
    });
    GameObject* target = Target(4000, 500, 500.0f, 0.0f);
    // Steps shrink as the goal comes near, so the last stretch takes many updates.
    for (int i = 0; i < 3000; ++i)
        Frame({target});
    // (0, 0), with x raised to the left border plus half the view's width.
    EXPECT_NEAR(camera.Position().x, 1000.0f + 500.0f * 1.7777778f / 2.0f, 0.05f);
    EXPECT_NEAR(camera.Position().y, 0.0f, 0.05f);
}

TEST_F(CameraTest, ARunningTargetIsLedByItsVelocity)
{
    // The runner stands exactly where the camera is, so all movement in the first frame comes from
    // the lead.
    GameObject* runner = Target(0, 0);
    auto* body = new RigidBody;
    *body->velocityX = 300.0f;
    *body->velocityY = -60.0f;
    runner->components.push_back(body);
    body->SetOwner(runner);
    Frame({runner});
    // The target is 270 ahead in x and 20 below: the camera starts towards it.
    const glm::vec2 lead(Step * 300.0f * 27.0f, Step * -60.0f * 10.0f);
    ASSERT_NEAR(lead.x, 270.0f, 0.001f);
    const float distance = glm::length(lead);
    // The follow step for a distance of about 270.7 is about 11.45, below the cut at 100. Split
    // along the lead it moves the camera by about 11.42 in x and -0.85 in y.
    const float moved = 100.0f * (distance / 800.0f) * (distance / 800.0f);
    EXPECT_NEAR(camera.Position().x, lead.x * moved / distance, 1e-3f);
    EXPECT_NEAR(camera.Position().y, lead.y * moved / distance, 1e-3f);
}

TEST_F(CameraTest, WithoutRegistrationsTheCameraFollowsOlviOfTheShownScene)
{
    SceneBuffer scene;
    SetShownSceneSource([&scene] { return static_cast<const SceneBuffer*>(&scene); });
    GameObject* olvi = Target(500, 0);
    olvi->SetName(Hash_String("Olvi"));
    // The search of the shown scene has to find the player by name even when its CamFollow is
    // switched off.
    olvi->GetComponent<CamFollow>()->SetEnabled(false);
    GameObject* other = Target(-500, 0);
    other->SetName(Hash_String("Other"));
    // The other object comes first and lies to the left, so taking the first object instead of the
    // named one would move the camera to a negative x.
    scene.objects = {other, olvi};

    camera.Update(Step);
    EXPECT_GT(camera.Position().x, 0.0f);
    // Without Olvi in the scene there is nothing to fall back on in the next part. The objects
    // remain in the fixture's list and are still destroyed in TearDown.
    scene.objects.clear();

    // A dead target is dropped: no registration and no player, so the camera stays.
    const float x = camera.Position().x;
    GameObject* dead = Target(-5000, 0);
    // The target registers while alive and dies before the camera's update, so the check has to
    // happen when the registration is used.
    dead->GetComponent<CamFollow>()->Update(Step);
    *dead->alive = false;
    camera.Update(Step);
    EXPECT_FLOAT_EQ(camera.Position().x, x);
}

TEST_F(CameraTest, AShakeDrainsAndIsCutToItsMaximum)
{
    CameraShakeSettings::Change([](CameraShakeSettings& shake) {
        shake.drain = 0.02f;
        shake.maximum = 100.0f;
        shake.blend = 0.5f;
    });
    (new CamShakeMessageData(30.0f))->Send();
    camera.Update(Step);
    // One update takes off 2 percent and then the step time: 30 x 0.98 - 0.0333 = 29.3667.
    EXPECT_FLOAT_EQ(camera.ShakeAmount(), 30.0f * 0.98f - Step);
    EXPECT_LE(std::fabs(camera.ShakeOffset().x), 15.0f);

    // Clears the first offset, which the blend would otherwise mix into the next one.
    camera.Clear();
    (new CamShakeMessageData(500.0f))->Send();
    camera.Update(Step);
    // The offset is half the draw from [-500, 500] (blend 0.5 with a zero offset before).
    const glm::vec2 offset = camera.ShakeOffset();
    EXPECT_LE(std::fabs(offset.x), 250.0f);
    EXPECT_LE(std::fabs(offset.y), 250.0f);
    // The cut comes after the drain. Cutting 500 to 100 first and draining then would leave about
    // 97.97.
    EXPECT_FLOAT_EQ(camera.ShakeAmount(), 100.0f);
    EXPECT_TRUE(camera.ViewChanged());

    camera.Clear();
    EXPECT_EQ(camera.Position(), glm::vec3(0.0f));
    EXPECT_EQ(camera.ShakeOffset(), glm::vec2(0.0f));
    EXPECT_EQ(camera.ShakeAmount(), 0.0f);
}

// The offset from the camera is divided by parallax + 1, so 1 halves it and 3 quarters it. Zero
// and negative values leave the object where it is.
TEST_F(CameraTest, ParallaxMovesObjectsByAFractionOfTheirOffsetFromTheCamera)
{
    Options([](CamOptionsMessageData& o) {
        o.usePosition = true;
        o.positionX = 100.0f;
        o.positionY = 50.0f;
    });
    const glm::vec2 object(300.0f, -150.0f);
    auto drawnAt = [&](float parallax) {
        // The matrix depends on the object's position as well as the parallax, so the same point
        // is passed in and then transformed.
        const glm::vec4 clip = camera.GetViewProjection(parallax, object) * glm::vec4(object, 0.0f, 1.0f);
        // Back to view units.
        return glm::vec2(clip.x * 500.0f * 1.7777778f / 2.0f, clip.y * 500.0f / 2.0f);
    };
    const glm::vec2 offset = object - glm::vec2(100.0f, 50.0f);
    for (float parallax : {0.0f, -1.0f, -0.5f})
    {
        EXPECT_NEAR(drawnAt(parallax).x, offset.x, 1e-3f) << parallax;
        EXPECT_NEAR(drawnAt(parallax).y, offset.y, 1e-3f) << parallax;
    }
    EXPECT_NEAR(drawnAt(1.0f).x, offset.x / 2.0f, 1e-3f);
    EXPECT_NEAR(drawnAt(3.0f).y, offset.y / 4.0f, 1e-3f);
}

TEST_F(CameraTest, TheViewProjectionFollowsEveryChangeOfTheViewAtOnce)
{
    // The matrix from the readable view: scale(2 / (height x aspect), 2 / height) x translate(t).
    const auto expected = [&](float parallax, glm::vec2 object) {
        // With the camera at (70, -30), parallax 2 gives e = 1/3, and an object at (300, -150) is
        // shifted by (-223.33, 110). It ends up at (76.67, -40), a third of its offset from the
        // camera.
        const float e = parallax > 0.0f ? 1.0f / (parallax + 1.0f) : 1.0f;
        const glm::vec2 centre = glm::vec2(camera.Position()) + camera.ShakeOffset();
        const glm::vec2 t = -(object * (1.0f - e)) - centre * e;
        const glm::mat4 scale = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f / (camera.Height() * camera.Aspect()),
                                                                      2.0f / camera.Height(), 1.0f));
        // The results are compared exactly, so the order of these float operations matters: an
        // equal formula written differently could differ in the last bit.
        return glm::translate(scale, glm::vec3(t, 0.0f));
    };
    // The changes build on each other in this order, and clear comes last because it resets what
    // the others have set.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"position", [&] {
             Options([](CamOptionsMessageData& o) {
                 o.usePosition = true;
                 o.positionX = 70.0f;
                 o.positionY = -30.0f;
             });
         }},
        {"height", [&] {
             Options([](CamOptionsMessageData& o) {
                 o.useHeight = true;
                 o.viewHeight = 900.0f;
             });
         }},
        {"shake", [&] {
             CameraShakeSettings::Change([](CameraShakeSettings& shake) { shake.maximum = 100.0f; });
             (new CamShakeMessageData(40.0f))->Send();
             camera.Update(Step);
         }},
        {"view", [&] { camera.SetView(1080.0f, 2.0f); }},
        {"clear", [&] { camera.Clear(); }},
    };
    const glm::vec2 objects[] = {{0.0f, 0.0f}, {300.0f, -150.0f}};
    for (const auto& [name, change] : changes)
    {
        // Asks for matrices before the change, so that a result remembered from the old view would
        // be caught afterwards.
        for (float parallax : {0.0f, 2.0f, -1.0f})
            (void)camera.GetViewProjection(parallax, objects[1]);
        change();
        for (float parallax : {0.0f, 2.0f, -1.0f, 0.5f})
            for (const glm::vec2& object : objects)
            {
                const glm::mat4 wanted = expected(parallax, object);
                EXPECT_EQ(camera.GetViewProjection(parallax, object), wanted) << name << " " << parallax;
                glm::mat4 elsewhere;
                // A new thread has no earlier results of its own and has to see the changed view
                // too. Joining at once makes its result ready to read.
                std::thread([&] { elsewhere = camera.GetViewProjection(parallax, object); }).join();
                EXPECT_EQ(elsewhere, wanted) << name << " " << parallax;
            }
    }
}

// The corner (960, 540) has to land on (1, 1) in clip space, and the origin in the middle.
TEST_F(CameraTest, TheHudMatrixIsAFixedNineteenTwentyByTenEightyScreen)
{
    const glm::vec4 corner = ManagerCamera::GetHudMatrix() * glm::vec4(960.0f, 540.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    const glm::vec4 centre = ManagerCamera::GetHudMatrix() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
}

TEST_F(CameraTest, OptionsApplyTheirGroupsAndTheCullingRadiusFollowsTheView)
{
    const float startRadius = camera.CullingRadius();
    // Half the diagonal of the starting view: 444.44 squared + 250 squared = 260030.88.
    EXPECT_FLOAT_EQ(startRadius, std::sqrt(260030.88f));
    Options([](CamOptionsMessageData& o) {
        o.useZoom = true;
        o.zoomMin = 50.0f;
        o.zoomMax = 60.0f;
        o.useSpeed = true;
        o.speed = 7.0f;
        o.positionX = 999.0f; // its group is not used
    });
    // Read without an update in between, since options apply during Send.
    EXPECT_EQ(camera.ZoomRange(), glm::vec2(50.0f, 60.0f));
    EXPECT_FLOAT_EQ(camera.Speed(), 7.0f);
    EXPECT_EQ(camera.Position(), glm::vec3(0.0f));

    // The start-up hand-off and a level's view height both bring the culling radius along, even when
    // the update that follows moves nothing.
    camera.SetView(1080.0f, 1.7777778f);
    const float half = std::sqrt(540.0f * 540.0f + 960.0f * 960.0f);
    EXPECT_NEAR(camera.CullingRadius(), half, 0.01f);
    Options([](CamOptionsMessageData& o) {
        o.useHeight = true;
        o.viewHeight = 2160.0f;
    });
    camera.Update(Step);
    EXPECT_TRUE(camera.ViewChanged());
    EXPECT_NEAR(camera.CullingRadius(), 2.0f * half, 0.02f);
    // Nothing has changed since the last update, so the flag has to drop again.
    camera.Update(Step);
    EXPECT_FALSE(camera.ViewChanged());
}

TEST_F(CameraTest, TheCursorIsPlacedInTheWorld)
{
    // The window size differs from the view's, so the cursor has to be scaled. Mouse y counts down
    // from the top, so y = 0 becomes the upper edge, -20 + 250 = 230.
    ScreenWidth() = 1600;
    ScreenHeight() = 900;
    Options([](CamOptionsMessageData& o) {
        o.usePosition = true;
        o.positionX = 40.0f;
        o.positionY = -20.0f;
    });
    (new MouseMessageData(1600.0f, 0.0f))->Send(); // the top-right corner of the window
    camera.Update(Step);
    EXPECT_NEAR(CursorWorldPosition().x, 40.0f + 500.0f * 1.7777778f / 2.0f, 1e-3f);
    EXPECT_NEAR(CursorWorldPosition().y, -20.0f + 250.0f, 1e-3f);
}

// Two threads use the camera at once, and how they interleave is not fixed, so only the lower end
// of the zoom range can be checked at the end.
TEST_F(CameraTest, ThreadedOptionsFromTheLoadingTaskRaceNoUpdate)
{
    GameObject* target = Target(300, 0);
    std::thread loader([] {
        for (int i = 0; i < 500; ++i)
        {
            auto* options = new CamOptionsMessageData;
            options->usePosition = options->useHeight = options->useBorder = true;
            options->positionX = static_cast<float>(i);
            options->viewHeight = 400.0f + static_cast<float>(i % 10);
            options->borderLeft = -5000.0f;
            options->borderRight = 5000.0f;
            options->borderBottom = -5000.0f;
            options->borderTop = 5000.0f;
            options->Send();
        }
    });
    for (int i = 0; i < 500; ++i)
    {
        Frame({target});
        (void)camera.GetViewProjection(0.0f, {0.0f, 0.0f});
        (void)camera.CullingRadius();
    }
    // The thread has to finish before the camera is read for the last time and the fixture goes
    // away.
    loader.join();
    EXPECT_GE(camera.Height(), 200.0f);
}

} // namespace
} // namespace Vesk
