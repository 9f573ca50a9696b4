// Spiders through the world harness on tile grids built in the test: hidden until the player comes within
// reach along solid ground, then up, chasing, swiping, digging in where the way is blocked and coming up
// again left of the player; the dirt helpers; the reset after a death.
#include "behaviours/EnemyWorld.hpp"
#include "behaviours/SpiderBehavior.hpp"
#include "behaviours/SpiderStates.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// The solid row is 30 tiles long, so columns 0 to 29 have ground. Tests that use this floor place
// the player and the spider between columns 4 and 14, well away from both ends.
const std::vector<std::string> FlatFloor{"", "", "##############################"};

// Builds a world with one spider and gives short reads of what it shows: state, clip, layer and
// speed. The pointers belong to the world of the latest build, so a test that loops over cases has
// to tear down and build again before it reads them for the next case.
class SpiderTest : public EnemyWorld
{
protected:
    // The grid with the player standing at playerX and a spider at spiderX, the spider's properties
    // changed as given.
    void BuildWith(const std::vector<std::string>& grid, float playerX, float spiderX,
                   const json& changes = json::object(), float playerY = Ground::OlviY)
    {
        json spider = Placed("Spider", "Spider", spiderX, Ground::SpiderY);
        // With no changes the key is left out altogether instead of being written as an empty
        // object.
        if (!changes.empty())
            spider["SpiderBehavior"] = changes;
        Build(grid, playerX, playerY, json::array({spider}));
        spiderObject = world->Find("Spider");
        ASSERT_NE(spiderObject, nullptr);
        spiderBehaviour = dynamic_cast<SpiderBehavior*>(spiderObject->FindComponent(Behavior::Family()));
        ASSERT_NE(spiderBehaviour, nullptr);
        ASSERT_TRUE(spiderBehaviour->tileMap) << "the spider stands on the grid";
    }
    // States are shared instances, so the test hands the machine the one instance of S to compare
    // with.
    template <class S> bool In() const { return spiderBehaviour->machine.IsIn(S::GetInstance()); }
    // Returns false when the limit runs out before S is reached. Some tests count on that false:
    // it is how they show that the spider stays where it is.
    template <class S> bool Until(int limit)
    {
        return world->FramesUntil([&] { return In<S>(); }, limit);
    }
    SpriteSpine* Skeleton() const { return spiderObject->GetComponent<SpriteSpine>(); }
    const Hash_String& Clip() const { return spiderObject->GetComponent<AnimationSpine>()->GetAnimationName(); }
    unsigned Layer() const { return spiderObject->GetComponent<RectangleCollider>()->Layer(); }
    float VelocityX() const { return *spiderObject->GetComponent<RigidBody>()->velocityX; }
    // The dirt helpers are objects of their own, so their sequence is read from the helper and not
    // from the spider.
    static const Hash_String& Sequence(const OwnedObject& helper)
    {
        return helper->GetComponent<AnimationSequence>()->Current()->name;
    }

    // Found anew by name after a build; a pointer kept from before a TearDown must not be used.
    GameObject* spiderObject = nullptr;
    SpiderBehavior* spiderBehaviour = nullptr;
};

TEST_F(SpiderTest, TheRangeFlagsFollowTheDistanceToThePlayer)
{
    BuildWith(FlatFloor, Ground::X(4), Ground::X(10));
    struct Case
    {
        // How far the player stands to the left of the spider. A negative value puts it on the
        // right.
        float dx;
        // The two flags exclude each other: attack holds up to 200, chase from there up to 400.
        // The height counts too: 190 across and 49 up is about 196, still attack, while 390 across
        // is about 393, still chase.
        bool attack, chase;
    };
    // The player stands 49 units higher than the spider's centre.
    for (const Case& c : {Case{600.0f, false, false}, Case{390.0f, false, true}, Case{250.0f, false, true},
                          Case{190.0f, true, false}, Case{-300.0f, false, true}, Case{0.0f, true, false}})
    {
        PlacePlayer(At(spiderObject).x - c.dx, Ground::OlviY);
        // The flags are worked out in the spider's update, so a frame has to run after the player
        // has been moved.
        world->Frame();
        EXPECT_EQ(spiderBehaviour->attack, c.attack) << c.dx;
        EXPECT_EQ(spiderBehaviour->chase, c.chase) << c.dx;
    }
}

TEST_F(SpiderTest, ItWaitsHiddenUntilThePlayerIsWithinChaseAlongTheGroundThenComesUpFacingIt)
{
    BuildWith(FlatFloor, Ground::X(4), Ground::X(10));
    world->Frames(20);
    EXPECT_TRUE(In<SpiderStates::Wait>());
    EXPECT_FALSE(Skeleton()->IsEnabled()) << "hidden underground";
    EXPECT_EQ(Layer(), 1u) << "on the player's layer the two never meet";

    // Drops what was recorded while waiting, so that the shake and sound counts below belong to
    // the coming up alone.
    world->ClearRecords();
    // 300 across and 49 up is about 304, inside the chase band of 200 to 400.
    PlacePlayer(At(spiderObject).x - 300.0f, Ground::OlviY);
    ASSERT_TRUE(Until<SpiderStates::Unburrow>(5));
    ASSERT_EQ(world->shakes.size(), 1u);
    // The strength is checked as a range because the test does not rely on one exact value between
    // 12 and 14.
    EXPECT_GE(world->shakes[0], 12.0f);
    EXPECT_LE(world->shakes[0], 14.0f);
    EXPECT_EQ(world->Started("event:/SFX/enemy/Spider_burrow_out"), 1);
    EXPECT_TRUE(Skeleton()->IsEnabled());
    EXPECT_TRUE(Skeleton()->GetFlipX()) << "the player is on its left";
    EXPECT_EQ(Clip(), Hash_String("S1_Anim_Resurface_01"));
    EXPECT_EQ(Layer(), 2u) << "one above the player's: they meet now";
    EXPECT_EQ(Sequence(spiderBehaviour->unburrow), Hash_String("Animation"));
    // It must not slide towards the player while the resurfacing clip still plays.
    EXPECT_EQ(VelocityX(), 0.0f);

    // Up after the one-second clip, then after the player.
    world->Frames(25);
    EXPECT_TRUE(In<SpiderStates::Unburrow>());
    // At 30 updates a second the clip needs about 30. The 25 frames above stay short of that, and
    // these 10 reach past it.
    ASSERT_TRUE(Until<SpiderStates::Chase>(10));
    EXPECT_EQ(Clip(), Hash_String("S1_Anim_Walk_01"));
}

TEST_F(SpiderTest, WithoutSolidGroundOnOneRowToThePlayerItStaysUnder)
{
    struct Case
    {
        const char* what;
        // The place of the gap is counted in characters: nine solid tiles fill columns 0 to 8 and
        // leave column 9 open, between the two. One more solid tile moves the gap to column 10,
        // which the spider's own box covers, and it comes up all the same.
        std::vector<std::string> grid;
        float playerX, playerY, spiderX;
        bool comesUp;
    };
    // At column 11 the spider's box covers columns 10 to 12, the player's 7 to 9 at column 8: the tiles
    // between are column 9's. Every player stands within the chase band.
    const Case cases[] = {
        {"flat ground", FlatFloor, Ground::X(8), Ground::OlviY, Ground::X(11), true},
        {"a hole between", {"", "", "#########.####################"}, Ground::X(8), Ground::OlviY, Ground::X(11), false},
        {"a hole under the spider's edge is not between",
         {"", "", "##########.###################"}, Ground::X(8), Ground::OlviY, Ground::X(11), true},
        {"the player a step higher", {"", "      ###", "##############################"}, Ground::X(7) + 64.0f,
         Ground::OlviY + Ground::Tile, Ground::X(10), false},
    };
    for (const Case& c : cases)
    {
        BuildWith(c.grid, c.playerX, c.spiderX, json::object(), c.playerY);
        // Guards the setup: a player that had fallen or been pushed out of the ground would make
        // the case test something else.
        ASSERT_EQ(At(olvi).y, c.playerY) << c.what << ": the player stands where it was put";
        // With the chase flag set, distance cannot be the reason for staying under, so a spider
        // that does not come up was held back by the ground.
        ASSERT_TRUE(spiderBehaviour->chase) << c.what;
        EXPECT_EQ(Until<SpiderStates::Unburrow>(20), c.comesUp) << c.what;
        // The next case builds a new world, so this one is taken down here. GoogleTest calls
        // TearDown once more after the test body, so it has to bear a second call with no build in
        // between.
        TearDown();
    }
}

TEST_F(SpiderTest, APlayerInTheAirIsNotFollowedUntilItHasLanded)
{
    // Starts the player seven columns away, so that the spider is still under when the player is
    // lifted into the air beside it.
    BuildWith(FlatFloor, Ground::X(4), Ground::X(11));
    PlacePlayer(Ground::X(9), Ground::OlviY + 150.0f);
    world->Frame(); // delivers the report of the player still standing where it was
    // The first report of the player standing again reaches the spider in the update it comes up in.
    int airborne = 0;
    // The limit of 30 ends the loop even if the player never lands; the expectation on Unburrow
    // after it then decides.
    for (; airborne < 30; ++airborne)
    {
        world->Frame();
        // Leaves before the state is checked, because in the frame of landing the spider may
        // already be on its way up.
        if (world->playerEvents.back().onGround)
            break;
        EXPECT_TRUE(In<SpiderStates::Wait>()) << airborne;
    }
    // Without some frames really spent in the air the loop would have shown nothing about waiting.
    EXPECT_GT(airborne, 4);
    EXPECT_TRUE(Until<SpiderStates::Unburrow>(2));
}

TEST_F(SpiderTest, ItWalksToThePlayerSwipesOnItsEventAndKillsOnlyWithinTheDangerZone)
{
    struct Case
    {
        // The swipe starts with the player between 100 and 200 away, as checked below. A zone of
        // 100 therefore always falls short of the player, and one of 250 always covers it.
        float dangerZone;
        bool kills;
    };
    for (const Case& c : {Case{100.0f, false}, Case{250.0f, true}})
    {
        // 330 across is inside the chase band from the start, so the spider comes up without the
        // player having to move.
        BuildWith(FlatFloor, Ground::X(6), Ground::X(6) + 330.0f, {{"DangerZone", c.dangerZone}});
        ASSERT_TRUE(Until<SpiderStates::Chase>(60));
        world->Frame();
        // The speed of 300 is spread over the whole direction, height included. At 330 across and
        // 49 up the horizontal share is about 0.989, so 297 becomes about 294, within the
        // tolerance of 6.
        EXPECT_NEAR(VelocityX(), -300.0f * 0.99f, 6.0f) << "towards the player, a little slowed by its height";
        world->ClearRecords();
        ASSERT_TRUE(Until<SpiderStates::Attack>(30));
        EXPECT_GE(world->Started("event:/SFX/enemy/Spider_step"), 1);
        EXPECT_LE(spiderBehaviour->DistanceTo(olvi), 200.0f);
        // The spider covers about 10 units a frame, so it is caught soon after crossing 200 and
        // cannot already be as near as 100.
        EXPECT_GT(spiderBehaviour->DistanceTo(olvi), 100.0f);
        EXPECT_EQ(Clip(), Hash_String("S1_Anim_Attack_03"));

        // The blow comes halfway through the one-second clip.
        world->FramesUntil([&] { return world->Started("event:/SFX/enemy/Spider_swipe") > 0; }, 25);
        // This count also catches a wait above that ran out, whose result is not looked at: there
        // would then be no swipe to count.
        EXPECT_EQ(world->Started("event:/SFX/enemy/Spider_swipe"), 1) << c.dangerZone;
        // Leaves time for the blow to be reported and for the respawn to act on it before the
        // outcome is read.
        world->Frames(2);
        EXPECT_EQ(respawn->dying, c.kills) << c.dangerZone;
        // Reports without a hit are recorded as false, so the true ones are counted instead of the
        // length of the list.
        EXPECT_EQ(std::count(reports->hits.begin(), reports->hits.end(), true), c.kills ? 1 : 0) << c.dangerZone;
        if (c.kills)
        {
            EXPECT_EQ(Skeleton()->SpineSource()->timeScale, 0.0f) << "the pose holds on the blow";
        }
        else
        {
            // The player is out of reach after the swipe: it digs in.
            EXPECT_TRUE(Until<SpiderStates::Burrow>(20));
            // Digging in must not set off a second blow.
            EXPECT_EQ(world->Started("event:/SFX/enemy/Spider_swipe"), 1);
        }
        TearDown();
    }
}

TEST_F(SpiderTest, AfterTheSwipeItIdlesWithThePlayerWithin100ElseDigsIn)
{
    struct Case
    {
        // Chosen on either side of 100 once the height of 49 is added: 85 across gives about 98,
        // 120 across gives about 130. Both are beyond the danger zone of 50, so the swipe itself
        // kills in neither case.
        float dx;
        bool idles;
    };
    // A narrow spider, so that the player can stand within 100 without touching it, and a short swipe.
    for (const Case& c : {Case{85.0f, true}, Case{120.0f, false}})
    {
        json spider = Placed("Spider", "Spider", Ground::X(6) + 330.0f, Ground::SpiderY,
                             {{"SpiderBehavior", {{"DangerZone", 50.0}}}});
        // Calls Build directly because the width is changed in the spider's archetype, which
        // BuildWith has no argument for.
        Build(FlatFloor, Ground::X(6), Ground::OlviY, json::array({spider}), {{"Spider", {{"Rectangle", {{"Width", 40.0}}}}}});
        spiderObject = world->Find("Spider");
        spiderBehaviour = dynamic_cast<SpiderBehavior*>(spiderObject->FindComponent(Behavior::Family()));
        // The limit covers the coming up, about 30 frames, and the walk from about 334 down to 200
        // at some 10 units a frame.
        ASSERT_TRUE(Until<SpiderStates::Attack>(90));
        // The player, 49 above the spider's centre, steps up to it during the swipe.
        PlacePlayer(At(spiderObject).x - c.dx, Ground::OlviY);
        ASSERT_TRUE(world->FramesUntil([&] { return !In<SpiderStates::Attack>(); }, 40));
        EXPECT_FALSE(respawn->dying) << c.dx;
        EXPECT_EQ(In<SpiderStates::Idle>(), c.idles) << c.dx;
        // Together with the line above this makes the two outcomes exclusive: after the swipe it
        // is in one of them and not the other.
        EXPECT_EQ(In<SpiderStates::Burrow>(), !c.idles) << c.dx;
        if (c.idles)
        {
            EXPECT_EQ(Clip(), Hash_String("S1_Anim_Idle_01"));
            // Back to about 304 away, inside the chase band, which is what ends the idling.
            PlacePlayer(At(spiderObject).x - 300.0f, Ground::OlviY);
            EXPECT_TRUE(Until<SpiderStates::Chase>(3)) << "idle until the player is in the chase band";
        }
        TearDown();
    }
}

TEST_F(SpiderTest, AChaseDigsInAtALedgeOrAWallOnThePlayersSideOnly)
{
    struct Case
    {
        const char* what;
        // Columns are counted from 0. The ledge ahead opens at column 7, right beside the box that
        // covers columns 4 to 6. The ledge behind takes away columns 3 and 4, so the box even
        // hangs over it, and the chase still goes on.
        std::vector<std::string> grid;
        // In the wall cases 164 is half the spider's width, 100, plus 64 from the middle of the
        // wall's column, which brings the box right up against the wall.
        float spiderX;
        bool digsIn;
    };
    // The player stands right at column 11. The spider's box covers the columns next to its own; against
    // a wall its box's corner column is the wall's.
    const Case cases[] = {
        {"flat ground", FlatFloor, Ground::X(5), false},
        {"a ledge ahead", {"", "", "#######  ######"}, Ground::X(5), true},
        {"a ledge behind", {"", "", "###  ##########"}, Ground::X(5), false},
        {"a wall ahead", {"", "       #", "##############################"}, Ground::X(7) - 164.0f, true},
        {"a wall behind", {"", "     #", "##############################"}, Ground::X(5) + 164.0f, false},
    };
    for (const Case& c : cases)
    {
        BuildWith(c.grid, Ground::X(11), c.spiderX);
        // Put straight into the chase, since from most of these places the player is too far off
        // for the spider to come up by itself.
        spiderBehaviour->machine.ChangeState(SpiderStates::Chase::GetInstance());
        // One update has to be enough for the decision; with more frames the spider would walk on
        // and meet other ground.
        world->Frame();
        EXPECT_EQ(In<SpiderStates::Burrow>(), c.digsIn) << c.what;
        EXPECT_EQ(In<SpiderStates::Chase>(), !c.digsIn) << c.what;
        TearDown();
    }
}

TEST_F(SpiderTest, UndergroundItWaitsItsTimeThenComesUpLeftOfThePlayerWhereverItDugIn)
{
    struct Case
    {
        float spiderX;
        std::vector<std::string> grid;
        // Whether the spider can come up at the spot. The blocked case differs from the first in a
        // single added tile at column 8.
        bool spotFree;
    };
    // The spot is "DistanceToChase" (400) less half the spider's width (100) left of the player.
    const float playerX = Ground::X(12);
    // The second case digs in to the right of the player and still has to end on its left, at the
    // same x as the first.
    for (const Case& c : {Case{Ground::X(10), FlatFloor, true}, Case{Ground::X(14), FlatFloor, true},
                          Case{Ground::X(10), {"        #", "", FlatFloor[2]}, false}})
    {
        BuildWith(c.grid, playerX, c.spiderX, {{"WaitTimer", 1.0}});
        world->ClearRecords();
        // The change enters the state at once, so the sound, clip, dirt and layer can be checked
        // before a frame has run.
        spiderBehaviour->machine.ChangeState(SpiderStates::Burrow::GetInstance());
        EXPECT_EQ(world->Started("event:/SFX/enemy/Spider_burrow"), 1);
        EXPECT_EQ(Clip(), Hash_String("S1_Anim_Dig_01"));
        EXPECT_EQ(Skeleton()->SpineSource()->timeScale, 1.5f);
        EXPECT_EQ(Sequence(spiderBehaviour->burrow), Hash_String("Animation"));
        EXPECT_EQ(Layer(), 1u);

        // The dig clip takes 20 updates at 1.5 times the speed, the wait timer 30.
        world->Frames(25);
        EXPECT_TRUE(In<SpiderStates::Burrow>()) << c.spiderX;
        // After 25 updates the dig is over and the dirt has settled, but the wait has about 5
        // updates left. This separates the end of the clip from the end of the timer.
        EXPECT_EQ(Sequence(spiderBehaviour->burrow), Hash_String("Idle"));
        EXPECT_GT(spiderBehaviour->waitTimer, 0.0f);
        // Carries the count from 25 to at most 35, past the 30 of the timer.
        const bool moved = Until<SpiderStates::Wait>(10);
        EXPECT_EQ(moved, c.spotFree) << c.spiderX;
        if (moved)
        {
            // 400 less 100 gives 300, whichever side it dug in on.
            EXPECT_FLOAT_EQ(At(spiderObject).x, playerX - 300.0f) << c.spiderX;
            EXPECT_TRUE(Until<SpiderStates::Unburrow>(3)) << "the player is in the chase band from there";
        }
        else
        {
            // With the spot taken it is not moved part of the way either: it stays where it dug
            // in.
            EXPECT_FLOAT_EQ(At(spiderObject).x, c.spiderX);
        }
        TearDown();
    }
}

TEST_F(SpiderTest, AtThePlayersExactPositionItStandsStillAndKeepsItsFacing)
{
    BuildWith(FlatFloor, Ground::X(6), Ground::X(9));
    spiderBehaviour->machine.ChangeState(SpiderStates::Chase::GetInstance());
    // Both facings are tried, because a facing that was simply set to one side would pass for one
    // of them.
    for (bool facingLeft : {true, false})
    {
        auto* placed = spiderObject->GetComponent<Transform>();
        // Takes over the whole position, not just x, so that the 49 units of height are gone too
        // and the distance is exactly zero. Such an offset gives no direction to walk in and no
        // side to face.
        placed->position = At(olvi);
        placed->dirty = true;
        Skeleton()->SetFlipX(facingLeft);
        *spiderObject->GetComponent<RigidBody>()->velocityX = 120.0f;
        // Run directly and not through a frame, so that no physics step can move the two apart
        // before the speed is read. The 120 set above shows that the speed is really overwritten.
        SpiderStates::Chase::GetInstance()->Execute(*spiderBehaviour);
        EXPECT_EQ(VelocityX(), 0.0f) << facingLeft;
        EXPECT_EQ(Skeleton()->GetFlipX(), facingLeft);
    }
}

TEST_F(SpiderTest, TouchingThePlayerIsAHitReportedInThatFrame)
{
    BuildWith(FlatFloor, Ground::X(6), Ground::X(6) + 300.0f);
    ASSERT_TRUE(Until<SpiderStates::Chase>(60));
    // Starts the list afresh, so that its first entry dates from the frames just before the touch.
    reports->hits.clear();
    PlacePlayer(At(spiderObject).x, Ground::OlviY);
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->dying; }, 5));
    // Reading the front or back of an empty vector is undefined, so the test stops here if nothing
    // was reported.
    ASSERT_FALSE(reports->hits.empty());
    EXPECT_TRUE(reports->hits.back());
    EXPECT_FALSE(reports->hits.front()) << "the report before the touch";
}

TEST_F(SpiderTest, TheDirtHelpersStandOnTheSpidersBottomLineInItsLayerAndIdle)
{
    BuildWith(FlatFloor, Ground::X(4), Ground::X(10));
    ASSERT_TRUE(spiderBehaviour->burrow && spiderBehaviour->unburrow);
    // 50 is half the spider's height, taken from its centre down to its lower edge.
    const float spiderBottom = At(spiderObject).y - 50.0f;
    // Goes through pointers, because a braced list of the owners themselves would have to copy
    // them.
    for (const OwnedObject* helper : {&spiderBehaviour->burrow, &spiderBehaviour->unburrow})
    {
        GameObject* dirt = helper->Get();
        auto* placed = dirt->GetComponent<Transform>();
        // As children of the spider the helpers move along with it when it changes place
        // underground.
        EXPECT_EQ(placed->LiveParent(), spiderObject);
        // The lower edges line up through the collider's height. For the burrow, 340 high, the
        // centre lies 170 above the line, which is 120 above the spider's centre.
        EXPECT_FLOAT_EQ(At(dirt).y - *dirt->GetComponent<RectangleCollider>()->height / 2.0f, spiderBottom);
        auto* sheet = dirt->GetComponent<SpriteSheet>();
        EXPECT_EQ(sheet->LayerText(), "Midground");
        EXPECT_EQ(*sheet->precedence, 4);
        EXPECT_EQ(Sequence(*helper), Hash_String("Idle"));
    }
    auto* burrowPlace = spiderBehaviour->burrow->GetComponent<Transform>();
    // The picture is 512 high but the collider 340, so placing the dirt by the picture would put
    // it 86 units too high.
    EXPECT_EQ(glm::vec2(*burrowPlace->width, *burrowPlace->height), glm::vec2(512.0f, 512.0f));
    EXPECT_EQ(*spiderBehaviour->burrow->GetComponent<RectangleCollider>()->height, 340.0f);
    EXPECT_EQ(*spiderBehaviour->unburrow->GetComponent<Transform>()->width, 341.0f);
}

TEST_F(SpiderTest, WithoutTheDirtArchetypesItPlaysOnWithoutHelpers)
{
    json spider = Placed("Spider", "Spider", Ground::X(11), Ground::SpiderY);
    // Renaming the two archetypes makes the look-up by name come back empty while the rest of the
    // scene stays as usual.
    Build(FlatFloor, Ground::X(8), Ground::OlviY, json::array({spider}),
          {{"Burrow", {{"Name", "NotBurrow"}}}, {"Unburrow", {{"Name", "NotUnburrow"}}}});
    spiderObject = world->Find("Spider");
    spiderBehaviour = dynamic_cast<SpiderBehavior*>(spiderObject->FindComponent(Behavior::Family()));
    ASSERT_NE(spiderBehaviour, nullptr);
    // Reaching the chase takes it through the coming up, where the missing dirt would have been
    // played.
    EXPECT_TRUE(Until<SpiderStates::Chase>(60));
    EXPECT_FALSE(spiderBehaviour->burrow);
    EXPECT_FALSE(spiderBehaviour->unburrow);
}

TEST_F(SpiderTest, AfterADeathItIsHiddenAtItsLevelPlaceOnThePlayersLayerAndTouchingItNoLongerKills)
{
    BuildWith(FlatFloor, Ground::X(6), Ground::X(6) + 330.0f, {{"WaitTimer", 2.0}});
    const glm::vec2 start = At(spiderObject);
    // Killed as the spider comes up, the player is put back while the spider is still up and chasing.
    ASSERT_TRUE(Until<SpiderStates::Unburrow>(10));
    ASSERT_EQ(Layer(), 2u);
    // A value the timer could not hold after a reset, so the 2.0 checked later proves that it was
    // filled again.
    spiderBehaviour->waitTimer = -1.0f;
    // The player comes back right above the spider's place: too close for it to come up.
    respawn->respawnPoint = glm::vec3(start.x, Ground::OlviY, 0.0f);

    KillPlayer();
    // Stops in the frame the player is put back, so the checks below see the reset itself and not
    // a later return to waiting.
    ASSERT_TRUE(world->FramesUntil([&] { return respawn->fadingIn; }, 60));
    EXPECT_TRUE(In<SpiderStates::Wait>());
    EXPECT_EQ(spiderObject->GetComponent<Transform>()->position, glm::vec2(start.x, Ground::SpiderY));
    EXPECT_EQ(spiderBehaviour->waitTimer, 2.0f);
    EXPECT_EQ(Layer(), 1u);

    // Standing on the hidden spider is harmless.
    ASSERT_TRUE(UntilRespawned());
    // The player and the spider overlap during these frames. Only 49 apart, they are in the attack
    // range and not in the chase band, so it stays under, and on the shared layer no touch is
    // reported.
    world->Frames(10);
    EXPECT_FALSE(respawn->dying);
    EXPECT_TRUE(In<SpiderStates::Wait>());
}

} // namespace
} // namespace Vesk
