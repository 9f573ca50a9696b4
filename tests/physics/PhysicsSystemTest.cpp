// Whole physics steps, driven the way the engine drives them: the pause state posted, the bus
// delivering last frame's registrations, the step, then the object updates.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "support/PhysicsWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::HeardContact;

// Each test builds a small world, runs it and compares positions, velocities and contact lists
// with numbers worked out by hand. A dynamic body gets (v - 2500/30) * 0.99 as its new vertical
// speed and then moves by speed/30, which is where the recurring -82.5 and -2.75 come from.
// Steps(0) brings the world to the point where the next Frame() is the first step that moves
// anything, so loops that check after each step start with it.
class PhysicsSystemTest : public Vesk::Test::PhysicsWorld
{
protected:
    // The contacts of an object's collider as (other's name, side).
    static std::vector<std::pair<std::string, int>> Contacts(GameObject* object)
    {
        // Keeps the order of the contact list, so comparing the result with Sides checks the order
        // of the contacts as well as their content.
        std::vector<std::pair<std::string, int>> found;
        for (const ContactInfo& contact : ColliderOf(object)->contacts)
        {
            EXPECT_EQ(contact.self, object);
            // Reads the other object's name, so the helper may only be used while the objects in
            // the list are alive. A test that destroys one has to ask OtherAlive() on the contact
            // instead.
            found.emplace_back(contact.other->Name().str(), contact.side);
        }
        return found;
    }
    using Sides = std::vector<std::pair<std::string, int>>;
};

TEST_F(PhysicsSystemTest, FreeFallOneStep)
{
    GameObject* mover = Make("Mover", 0, 100,
                             json::parse(R"({"RigidBody": {"Type": "Dynamic", "Acceleration": {"X": 0, "Y": 50}},
                                             "Rectangle": {"Width": 10, "Height": 10, "Layer": 1}})"));
    Steps(1);
    // From rest: 0 - 2500/30 = -83.33, damped by 0.99 to -82.5. The position then moves with the
    // new speed, not the old one: -82.5/30 = -2.75.
    EXPECT_FLOAT_EQ(Velocity(mover).y, -82.5f);
    EXPECT_FLOAT_EQ(Position(mover).y, 100.0f - 2.75f);
    EXPECT_EQ(Position(mover).x, 0.0f);
    // If gravity were added to the 50 from the JSON, the acceleration would be -2450 and the speed
    // after the step -80.85.
    EXPECT_EQ(*BodyOf(mover)->accelerationY, -2500.0f) << "gravity replaces the read acceleration";
    // The transform keeps both the place the step started from and the motion of the step.
    // Together they give the new position: 100 - 2.75 = 97.25.
    Transform* transform = TransformOf(mover);
    EXPECT_TRUE(transform->moved);
    EXPECT_EQ(transform->previousPosition, glm::vec3(0, 100, 0));
    EXPECT_FLOAT_EQ(transform->step.y, -2.75f);
}

TEST_F(PhysicsSystemTest, FallingFreelyApproachesButNeverExceedsTheTerminalSpeed)
{
    GameObject* mover = Box("Mover", 0, 0, 10, 10, "Dynamic", 1);
    float previous = 0.0f;
    Steps(0);
    // The limit is the speed a step leaves unchanged: v = (v - 83.33) * 0.99 gives -8250. The
    // distance to it shrinks by one percent a step, so after 1500 steps about 0.002 is left, well
    // inside the tolerance of 1 below.
    for (int i = 0; i < 1500; ++i)
    {
        Frame();
        // Equal speeds are allowed, because close to the limit the change of one step is smaller
        // than a float of this size can hold.
        ASSERT_LE(Velocity(mover).y, previous);
        ASSERT_GE(Velocity(mover).y, -8250.0f);
        previous = Velocity(mover).y;
    }
    EXPECT_NEAR(previous, -8250.0f, 1.0f);
}

TEST_F(PhysicsSystemTest, KinematicAndNoneBodiesKeepTheirAccelerationStaticOnesStayPut)
{
    // The three bodies stand 50 apart with boxes 10 high, so none touches another and the results
    // come from integration alone.
    GameObject* kinematic = Box("Kinematic", 0, 0, 10, 10, "Kinematic", 0, 100, 0);
    GameObject* none = Box("None", 0, 50, 10, 10, "None", 0, 0, 10);
    GameObject* fixed = Box("Static", 0, 100, 10, 10, "Static", 0, 100, 100);
    *BodyOf(none)->accelerationY = 30.0f;
    *BodyOf(kinematic)->angularSpeed = 3.0f;
    Steps(1);
    // 100 * 0.99 = 99, and 99/30 = 3.3 for the position.
    EXPECT_FLOAT_EQ(Velocity(kinematic).x, 99.0f);
    EXPECT_FLOAT_EQ(Position(kinematic).x, 3.3f);
    // The angular speed is not damped by the 0.99 applied to the velocity: 3/30 = 0.1 exactly,
    // where damping would give 0.099.
    EXPECT_FLOAT_EQ(*TransformOf(kinematic)->rotation, 0.1f);
    EXPECT_EQ(*BodyOf(kinematic)->accelerationY, 0.0f);
    // (10 + 30/30) * 0.99 = 10.89: the body's own acceleration is used in place of gravity.
    EXPECT_FLOAT_EQ(Velocity(none).y, 10.89f);
    EXPECT_EQ(Position(fixed), glm::vec2(0, 100));
    // A static body is skipped altogether, so its velocity is not even damped.
    EXPECT_EQ(Velocity(fixed), glm::vec2(100, 100));
}

TEST_F(PhysicsSystemTest, LandingOnABoxKeepsTheSlide)
{
    // The box's top is at y = 10; the mover's bottom starts 1 above it.
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    // Layer 1 against the box's layer 0: with equal layers the two would not be tested and the
    // mover would fall through.
    GameObject* mover = Box("Mover", 0, 16, 10, 10, "Dynamic", 1, 30, 0);
    Steps(1);
    EXPECT_NEAR(Position(mover).y, 15.0f, 1e-4f) << "touching the top";
    // The fall is cut at 1/2.75, about 0.36 of the step, but that fraction applies to the blocked
    // axis only. The slide keeps 30 * 0.99 / 30 = 0.99; scaling it too would leave 0.36.
    EXPECT_FLOAT_EQ(Position(mover).x, 0.99f) << "the whole horizontal motion of the step";
    EXPECT_EQ(Velocity(mover).y, 0.0f);
    EXPECT_FLOAT_EQ(Velocity(mover).x, 29.7f);
    EXPECT_EQ(Contacts(box), (Sides{{"Mover", ContactSide::Top}}));
    EXPECT_EQ(Contacts(mover), (Sides{{"Box", ContactSide::Bottom}}));
}

// One direction of approach. In each case the near face of the box is at distance 6 from the
// origin and the mover's face at 5, so a blocked axis moves by exactly 1.
struct ApproachCase
{
    const char* name;
    glm::vec2 boxCentre, boxSize;
    glm::vec2 velocity;
    glm::vec2 position;         // after one step
    glm::vec2 resultVelocity;   // after one step
    // The same hit seen from both objects, so the two sides are opposites: a mover that lands has
    // Bottom while the box has Top.
    int boxSide, moverSide;
};

// Adds the parameter through WithParamInterface, because the base is already a test fixture;
// TestWithParam would bring in testing::Test a second time.
class ApproachTest : public PhysicsSystemTest, public testing::WithParamInterface<ApproachCase>
{
};

// A 10 by 10 mover at the origin, 1 away from a static box.
TEST_P(ApproachTest, StopsAtTheFaceItHits)
{
    const ApproachCase& c = GetParam();
    GameObject* box = Box("Box", c.boxCentre.x, c.boxCentre.y, c.boxSize.x, c.boxSize.y, "Static", 0);
    GameObject* mover = Box("Mover", 0, 0, 10, 10, "Dynamic", 1, c.velocity.x, c.velocity.y);
    Steps(1);
    EXPECT_NEAR(Position(mover).x, c.position.x, 1e-4f);
    EXPECT_NEAR(Position(mover).y, c.position.y, 1e-4f);
    EXPECT_NEAR(Velocity(mover).x, c.resultVelocity.x, 1e-3f);
    EXPECT_NEAR(Velocity(mover).y, c.resultVelocity.y, 1e-3f);
    EXPECT_EQ(Contacts(box), (Sides{{"Mover", c.boxSide}}));
    EXPECT_EQ(Contacts(mover), (Sides{{"Box", c.moverSide}}));
}

// For the walls, 90 * 0.99 / 30 = 2.97 is more than the gap of 1, so x stops at 1 and its speed is
// cleared, while y falls the usual 2.75. For the ceiling, (300 - 83.33) * 0.99 = 214.5 gives a
// rise of 7.15, cut to 1. The name of a case becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faces, ApproachTest,
    testing::Values(
        // Running into a wall: stopped at it, still falling.
        ApproachCase{"WallOnTheRight", {16, 0}, {20, 100}, {90, 0}, {1, -2.75f}, {0, -82.5f}, ContactSide::Left,
                     ContactSide::Right},
        ApproachCase{"WallOnTheLeft", {-16, 0}, {20, 100}, {-90, 0}, {-1, -2.75f}, {0, -82.5f},
                     ContactSide::Right, ContactSide::Left},
        // Jumping into a ceiling: stopped under it.
        ApproachCase{"Ceiling", {0, 16}, {100, 20}, {0, 300}, {0, 1}, {0, 0}, ContactSide::Bottom,
                     ContactSide::Top},
        ApproachCase{"Floor", {0, -16}, {100, 20}, {0, 0}, {0, -1}, {0, 0}, ContactSide::Top,
                     ContactSide::Bottom}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsSystemTest, BlockedDownwardsAndSidewaysInOneStepEndsTouchingBothAtRest)
{
    GameObject* floor = Box("Floor", 0, 0, 100, 20, "Static", 0);
    GameObject* wall = Box("Wall", 16, 60, 20, 100, "Static", 0);
    // Both gaps are 1. The wall is reached at 1/2.97, about 0.34 of the step, and the floor at
    // 1/2.75, about 0.36, so the order of the two hits is decided by a narrow margin.
    GameObject* mover = Box("Mover", 0, 16, 10, 10, "Dynamic", 1, 90, 0);
    Steps(1);
    // The wall comes first; the mover still goes down only as far as the floor.
    EXPECT_NEAR(Position(mover).x, 1.0f, 1e-4f);
    EXPECT_NEAR(Position(mover).y, 15.0f, 1e-4f);
    EXPECT_EQ(Velocity(mover), glm::vec2(0, 0)) << "blocked on both axes";
    EXPECT_EQ(Contacts(wall), (Sides{{"Mover", ContactSide::Left}}));
    EXPECT_EQ(Contacts(floor), (Sides{{"Mover", ContactSide::Top}}));

    // Pressing into the corner holds it there.
    for (int i = 0; i < 20; ++i)
    {
        *BodyOf(mover)->velocityX = 90.0f;
        // The hit on the wall clears the horizontal speed, so it is set again before each frame to
        // keep the mover pushing. Both gaps are now zero, and neither contact may let the other
        // axis slip.
        Frame();
        ASSERT_NEAR(Position(mover).y, 15.0f, 1e-4f) << "step " << i;
        ASSERT_NEAR(Position(mover).x, 1.0f, 1e-4f) << "step " << i;
    }
}

TEST_F(PhysicsSystemTest, RunningIntoAWallAlongAFloorStopsDead)
{
    Box("Floor", 0, 0, 100, 20, "Static", 0);
    Box("Wall", 16, 60, 20, 100, "Static", 0);
    // Starts resting on the floor, its bottom at 10. The wall is 11 away from its right face, and
    // 400 * 0.99 / 30 = 13.2 would carry it past, so one step is enough to hit.
    GameObject* mover = Box("Mover", -10, 15, 10, 10, "Dynamic", 1, 400, 0);
    Steps(1);
    // The wall's face is at x = 6: the mover's right face gets there and the body stops.
    EXPECT_NEAR(Position(mover).x, 1.0f, 1e-4f);
    EXPECT_EQ(Position(mover).y, 15.0f);
    EXPECT_EQ(Velocity(mover), glm::vec2(0, 0));
}

TEST_F(PhysicsSystemTest, RestingContactIsStableOverAHundredSteps)
{
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 15, 10, 10, "Dynamic", 1);
    // Tiles 10 by 10 from world column 20: the solid row's top is at y = -5.
    TileMap({"....", "####"}, 10, 10, {20, 0});
    GameObject* tileMover = Box("TileMover", 215, 0, 10, 10, "Dynamic", 1);
    Steps(0);
    for (int i = 0; i < 100; ++i)
    {
        Frame();
        // Compared exactly, without a tolerance. Gravity pulls the mover down again in each step
        // and the contact cancels it, so even a tiny error per step would add up to drift.
        ASSERT_EQ(Position(mover), glm::vec2(0, 15)) << "step " << i;
        ASSERT_EQ(Velocity(mover), glm::vec2(0, 0)) << "step " << i;
        ASSERT_EQ(Contacts(box), (Sides{{"Mover", ContactSide::Top}})) << "step " << i;
        ASSERT_EQ(Contacts(mover), (Sides{{"Box", ContactSide::Bottom}})) << "step " << i;
        ASSERT_EQ(Position(tileMover), glm::vec2(215, 0)) << "step " << i;
        ASSERT_EQ(Contacts(tileMover), (Sides{{"TileMap", ContactSide::Bottom}})) << "step " << i;
    }
}

TEST_F(PhysicsSystemTest, CollidersOfOneLayerNeverMeet)
{
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 1);
    // Its bottom is at 7, already 3 inside the box. With different layers this would be a contact;
    // with the same layer the pair is not tested, so there is neither a stop nor an entry in a
    // list.
    GameObject* mover = Box("Mover", 0, 12, 10, 10, "Dynamic", 1);
    Steps(1);
    EXPECT_FLOAT_EQ(Position(mover).y, 12.0f - 2.75f) << "falls into the box";
    EXPECT_TRUE(ColliderOf(box)->contacts.empty());
    EXPECT_TRUE(ColliderOf(mover)->contacts.empty());
}

TEST_F(PhysicsSystemTest, DynamicCollidersOfDifferentLayersOnlyDetectEachOther)
{
    GameObject* a = Box("A", 0, 0, 10, 10, "Dynamic", 1);
    GameObject* b = Box("B", 3, 3, 10, 10, "Dynamic", 2);
    Steps(1);
    EXPECT_FLOAT_EQ(Position(a).y, -2.75f);
    EXPECT_NEAR(Position(b).y, 3.0f - 2.75f, 1e-5f);
    EXPECT_EQ(Position(b).x, 3.0f);
    EXPECT_FLOAT_EQ(Velocity(a).y, -82.5f) << "not resolved";
    // Both boxes fall by the same amount and stay overlapped. Two dynamic bodies have no face that
    // was hit, so the entry carries None and neither speed is cleared.
    EXPECT_EQ(Contacts(a), (Sides{{"B", ContactSide::None}}));
    EXPECT_EQ(Contacts(b), (Sides{{"A", ContactSide::None}}));
}

TEST_F(PhysicsSystemTest, AColliderWithoutABodyIsATriggerTheMoverSinksThrough)
{
    // The empty type gives a collider without a rigid body.
    GameObject* trigger = Box("Trigger", 0, 0, 100, 100, "", 0);
    GameObject* mover = Box("Mover", 0, 0, 10, 10, "Dynamic", 1);
    Steps(0);
    for (int i = 1; i <= 5; ++i)
    {
        Frame();
        // The contact clears the speed but does not put the mover back, so each step starts from
        // rest and sinks by another 2.75: -13.75 after the fifth, still inside the trigger.
        EXPECT_NEAR(Position(mover).y, -2.75f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(Velocity(mover).y, 0.0f) << "landing on it stops the fall every step";
        EXPECT_EQ(Contacts(trigger), (Sides{{"Mover", ContactSide::Top}}));
        EXPECT_EQ(Contacts(mover), (Sides{{"Trigger", ContactSide::Bottom}}));
    }
}

TEST_F(PhysicsSystemTest, ATriggerThatAppearsAroundAMoverAtRestOnAFloorLeavesItAtRest)
{
    // Movers at rest on a box and on a tile map, each inside a body-less trigger that shares its layer
    // until the trigger moves to another one: from then on it meets the mover.
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 15, 10, 10, "Dynamic", 1);
    GameObject* trigger = Box("Trigger", 0, 20, 40, 40, "", 1);
    TileMap({"....", "####"}, 10, 10, {20, 0});
    GameObject* tileMover = Box("TileMover", 215, 0, 10, 10, "Dynamic", 1);
    GameObject* tileTrigger = Box("TileTrigger", 215, -5, 40, 40, "", 1);
    // The movers settle first while the shared layer hides the triggers from them.
    Steps(2);
    // Filed by the next step on the layer they have then, so that step is the first to test them.
    ColliderOf(trigger)->SetLayer(2);
    ColliderOf(tileTrigger)->SetLayer(2);
    for (int i = 0; i < 10; ++i)
    {
        Frame();
        // In the test above, a trigger alone lets the mover sink by 2.75 a step. Here the floor
        // must go on holding it, although the trigger reports a landing in the same step.
        ASSERT_EQ(Position(mover), glm::vec2(0, 15)) << "step " << i;
        ASSERT_EQ(Velocity(mover), glm::vec2(0, 0)) << "step " << i;
        ASSERT_EQ(Contacts(mover), (Sides{{"Box", ContactSide::Bottom}, {"Trigger", ContactSide::Bottom}}));
        // The trigger reaches from y = 0 to 40 and so overlaps the box too, now on another layer,
        // but a pair without a dynamic body makes no contact.
        ASSERT_EQ(Contacts(box), (Sides{{"Mover", ContactSide::Top}}));
        ASSERT_EQ(Position(tileMover), glm::vec2(215, 0)) << "step " << i;
        ASSERT_EQ(Velocity(tileMover), glm::vec2(0, 0)) << "step " << i;
        ASSERT_EQ(Contacts(tileMover),
                  (Sides{{"TileMap", ContactSide::Bottom}, {"TileTrigger", ContactSide::Bottom}}));
    }
}

TEST_F(PhysicsSystemTest, TwoCollidersOfOneObjectEachRecordTheMover)
{
    GameObject* twin = Box("Twin", -20, 0, 40, 20, "Static", 0);
    // Leaves out "Layer", unlike the second rectangle of the mover in the next test, which needs
    // layer 1 to match its body's first collider.
    twin->AddComponent(CreateComponent(Hash_String("Rectangle"), {{"Width", 40}, {"Height", 20}}));
    // The second rectangle sits on the same object; both are under the mover.
    GameObject* mover = Box("Mover", -20, 16, 10, 10, "Dynamic", 1);
    Listen(twin, "twin");
    Listen(mover, "mover");
    Steps(1);
    EXPECT_EQ(Contacts(mover), (Sides{{"Twin", ContactSide::Bottom}})) << "the object once";
    // Contacts() looks at one collider of an object, so the lists of both rectangles have to be
    // reached through the component family.
    const auto colliders = twin->GetComponentsByName(Collider::Family());
    ASSERT_EQ(colliders.size(), 2u);
    for (Component* collider : colliders)
        EXPECT_EQ(static_cast<Collider*>(collider)->contacts.size(), 1u);
    int twinCalls = 0, moverCalls = 0;
    for (const HeardContact& heard : log)
        (heard.behaviour == "twin" ? twinCalls : moverCalls)++;
    // Calls follow the list entries of the object's colliders: two rectangles with one entry each
    // make two calls for the twin, and the mover's single entry makes one.
    EXPECT_EQ(twinCalls, 2);
    EXPECT_EQ(moverCalls, 1);
}

TEST_F(PhysicsSystemTest, AMoverWithTwoCollidersIsRecordedOnceByWhatItHits)
{
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 16, 10, 10, "Dynamic", 1);
    mover->AddComponent(CreateComponent(Hash_String("Rectangle"), {{"Width", 10}, {"Height", 10}, {"Layer", 1}}));
    Listen(box, "box");
    Steps(1);
    EXPECT_EQ(Contacts(box), (Sides{{"Mover", ContactSide::Top}})) << "the object once";
    for (Component* collider : mover->GetComponentsByName(Collider::Family()))
        EXPECT_EQ(static_cast<Collider*>(collider)->contacts.size(), 1u) << "each moving collider has the box";
    // Only the box is listened to. Two moving colliders hit it, but its list holds the mover once,
    // so it hears one call.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PhysicsSystemTest, ContactsAreDispatchedByResolutionLayerAndRegistration)
{
    // Created before the ledge but on a higher layer, so that order of creation and order of layer
    // disagree and the expected list can tell which one counts.
    GameObject* ground = Box("Ground", 0, 0, 100, 20, "Static", 3);
    GameObject* ledge = Box("Ledge", 0, 0, 100, 20, "Static", 0);
    GameObject* lift = Box("Lift", 0, 0, 100, 20, "Kinematic", 0);
    GameObject* mover = Box("Mover", 0, 12, 10, 10, "Dynamic", 1);
    // Shares the layer of the first mover, so the two have no contact with each other. Both start
    // 3 inside the three overlapping platforms and meet all of them in one step.
    GameObject* second = Box("Second", 30, 12, 10, 10, "Dynamic", 1);
    for (GameObject* object : {ground, ledge, lift, mover, second})
        Listen(object, object->Name().str());
    Steps(1);
    // Movers first (Dynamic), in registration order, each in its list order (Static layers ascending,
    // then Kinematic); then the Kinematic lift; then the Static ledge (layer 0) before the ground (3).
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Mover", "Ledge"},   {"Mover", "Ground"},  {"Mover", "Lift"},      {"Second", "Ledge"},
        {"Second", "Ground"}, {"Second", "Lift"},   {"Lift", "Mover"},      {"Lift", "Second"},
        {"Ledge", "Mover"},   {"Ledge", "Second"},  {"Ground", "Mover"},    {"Ground", "Second"}};
    // Must stop the test on a mismatch, since the loop below indexes expected by the size of the
    // log. The count is 2 movers with 3 contacts each plus 3 platforms with 2 each, 12 in all.
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i)
    {
        EXPECT_EQ(log[i].behaviour, expected[i].first) << i;
        EXPECT_EQ(log[i].other->Name().str(), expected[i].second) << i;
    }
}

TEST_F(PhysicsSystemTest, NothingMovesWhilePausedAndTheFirstStepAfterRunsOnce)
{
    Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 50, 10, 10, "Dynamic", 1, 30, 0);
    Listen(mover, "mover");
    paused = true;
    Steps(5); // the objects keep registering every frame
    EXPECT_EQ(Position(mover), glm::vec2(0, 50));
    EXPECT_EQ(Velocity(mover), glm::vec2(30, 0));
    EXPECT_TRUE(log.empty());

    paused = false;
    Frame();
    // Registrations piled up during the pause must not each count. A second integration would
    // already give (-82.5 - 83.33) * 0.99 = -164.175.
    EXPECT_FLOAT_EQ(Velocity(mover).y, -82.5f) << "integrated once, not once per paused frame";
    EXPECT_FLOAT_EQ(Position(mover).y, 50.0f - 2.75f);
}

TEST_F(PhysicsSystemTest, ABodyThatWasNotIntegratedIsNotMovedBack)
{
    // The body is switched off: its collider still registers as Dynamic, but its previous position is
    // stale (never recorded), which must not place the object.
    GameObject* trigger = Box("Trigger", 50, 50, 100, 100, "", 0);
    GameObject* mover = Box("Mover", 50, 50, 10, 10, "Dynamic", 1, 0, -300);
    BodyOf(mover)->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Position(mover), glm::vec2(50, 50));
    // With the body disabled the speed is neither damped nor pulled by gravity, and the contact
    // recorded below does not clear it either.
    EXPECT_EQ(Velocity(mover), glm::vec2(0, -300));
    EXPECT_EQ(Contacts(trigger), (Sides{{"Mover", ContactSide::Top}}));
}

TEST_F(PhysicsSystemTest, AReplacedBodyIsPassedOverInTheStepAfterItsReplacement)
{
    GameObject* mover = Box("Mover", 0, 0, 10, 10, "Dynamic", 1);
    Steps(1);
    const glm::vec2 before = Position(mover);
    // Its registration is queued; the replaced body is deleted at the end of the next bus update,
    // before the step that would use it.
    RigidBody* old = BodyOf(mover);
    // The old pointer stays valid only until the next delivery, so it is not used after the
    // following Frame().
    mover->ReplaceComponent(old);
    Frame();
    EXPECT_EQ(Position(mover), before) << "the replacement registers only in this frame";
    Frame();
    EXPECT_LT(Position(mover).y, before.y);
}

TEST_F(PhysicsSystemTest, ObjectsDestroyedAfterTheirRegistrationAreLeftOut)
{
    // All three objects have queued a registration by the end of Steps(1). The frame is then run
    // by hand, so that the objects can be destroyed between the delivery that files them and the
    // step that would use them.
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 16, 10, 10, "Dynamic", 1);
    GameObject* doomed = Box("Doomed", 40, 40, 10, 10, "Dynamic", 1);
    Steps(1);
    (new PauseMessageData(false))->Post();
    Deliver();
    // Taken out of the fixture's list before Destroy(), so that the list does not keep a pointer
    // to a destroyed object.
    std::erase(objects, box);
    box->Destroy();
    std::erase(objects, doomed);
    doomed->Destroy();
    physics.Update(Dt);
    // The landing in the first step cleared the speed, so this fall starts from rest and is again
    // 2.75.
    EXPECT_FLOAT_EQ(Position(mover).y, 15.0f - 2.75f) << "the box is gone: free fall";
    // The list held the box after the first step. The mover still registers, so its list is built
    // anew and the old entry goes.
    EXPECT_TRUE(ColliderOf(mover)->contacts.empty());
}

TEST_F(PhysicsSystemTest, ACollidersListStaysWhileItDoesNotRegister)
{
    GameObject* box = Box("Box", 0, 0, 100, 20, "Static", 0);
    GameObject* mover = Box("Mover", 0, 15, 10, 10, "Dynamic", 1);
    Steps(1);
    ASSERT_EQ(Contacts(box).size(), 1u);
    box->started = false; // hidden: no more registrations
    // The registration queued by the last object update is still delivered, so it takes more than
    // one step to get one without the box.
    Steps(2);
    EXPECT_EQ(Contacts(box), (Sides{{"Mover", ContactSide::Top}})) << "the last list is kept";
    std::erase(objects, mover);
    mover->Destroy();
    // Reads the entry directly, because Contacts() would ask the destroyed mover for its name.
    EXPECT_FALSE(ColliderOf(box)->contacts[0].OtherAlive());
}

TEST_F(PhysicsSystemTest, LevelChangeAndShutdownDropEveryRegistration)
{
    GameObject* mover = Box("Mover", 0, 0, 10, 10, "Dynamic", 1);
    Steps(1);
    const glm::vec2 before = Position(mover);
    // Without this delivery the registrations would still be waiting on the bus, and the empty
    // containers below would prove nothing.
    Deliver(); // files the registrations of the last object update
    physics.OnLevelChange();
    EXPECT_TRUE(physics.bodies.empty());
    EXPECT_TRUE(physics.groups.empty());
    physics.Update(Dt);
    EXPECT_EQ(Position(mover), before);
}

TEST_F(PhysicsSystemTest, OtherComponentsOnTheRegistrationMessageAreIgnored)
{
    // An object with a transform but no body or collider. Its transform and then a null component
    // are sent as registrations, and the handler must pass over both without filing anything.
    GameObject* object = Make("Lamp", 0, 0, json::object());
    (new ComponentHandleMessageData(TransformOf(object)))->Post();
    (new ComponentHandleMessageData(nullptr))->Post();
    Deliver();
    EXPECT_TRUE(physics.bodies.empty());
    EXPECT_TRUE(physics.groups.empty());
}

} // namespace
} // namespace Vesk
