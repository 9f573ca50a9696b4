/*
 * Plays animations on a skeleton and compares the pose and the events that come out with values
 * worked out by hand. Apart from the curve and disposal tests, each test builds a Player over
 * loaded data, puts an animation on track 0 with Set, and moves time on with Frame. Bones and
 * slots then give the pose, while the player's heard list gives the events in the order they were
 * raised. The loaded data is declared before the player in these tests, so it is destroyed after
 * it. A Frame of zero length poses a fresh entry at its current time without advancing it.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpineTestSupport.hpp"
#include "platform/spine/Timeline.hpp"

namespace Vesk
{
namespace
{

using SpineTest::Heard;
using SpineTest::Loaded;
using SpineTest::Player;
using SpineTest::Skeleton;

// Short names keep the expected event lists below readable as sequences.
constexpr spEventType Start = SP_ANIMATION_START;
constexpr spEventType Interrupt = SP_ANIMATION_INTERRUPT;
constexpr spEventType End = SP_ANIMATION_END;
constexpr spEventType Complete = SP_ANIMATION_COMPLETE;
constexpr spEventType Dispose = SP_ANIMATION_DISPOSE;
constexpr spEventType Event = SP_ANIMATION_EVENT;

// The test framework builds a new fixture object for each test, so the data is loaded afresh and
// one test cannot leave changes for another.
class SpineAnimationState : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the bodies can use hero.data
    // without checking it again.
    void SetUp() override { ASSERT_NE(hero.data, nullptr) << hero.json->error; }
    SpineTest::HeroFiles hero;
};

// Checks the whole chain from keys to world positions: local bone values, slot colour, a child
// bone, a quad and a mesh.
TEST_F(SpineAnimationState, PosesBonesAndSlotsAtGivenTimes)
{
    const struct
    {
        float time;
        // Within a pass the hip's x is 10 + 10t and the head's red is 1 - t. The head sits 40
        // along the torso from the hip at height 20: at 90 degrees that gives y 60, and at 120
        // degrees x = 15 + 40 * cos(120) = -5 and y = 20 + 40 * sin(120) = 54.64.
        float hipX, torsoRotation, headRed, headWorldX, headWorldY;
    } cases[] = {
        {0.0f, 10.0f, 90.0f, 1.0f, 10.0f, 60.0f},
        {0.25f, 12.5f, 90.0f, 0.75f, 12.5f, 60.0f},       // the rotation is stepped
        {0.5f, 15.0f, 120.0f, 0.5f, -5.0f, 54.641016f},   // the torso leans back by 30
        {0.75f, 17.5f, 120.0f, 0.25f, -2.5f, 54.641016f},
        {1.25f, 12.5f, 90.0f, 0.75f, 12.5f, 60.0f},       // looping: 0.25 into the second pass
    };
    for (const auto& c : cases)
    {
        // Each row starts from a new player and reaches its time in one step, so no row depends on
        // the pose of the row before it.
        Player player(hero.data);
        player.Set("walk", true);
        player.Frame(c.time);
        EXPECT_NEAR(player.Bone("hip")->x, c.hipX, 1e-4) << c.time;
        EXPECT_NEAR(player.Bone("torso")->rotation, c.torsoRotation, 1e-4) << c.time;
        EXPECT_NEAR(player.Slot("head")->color.r, c.headRed, 1e-5) << c.time;
        // The head's setup alpha is 128/255, so a result of 1 shows that the colour key replaces
        // the setup colour and is not multiplied with it.
        EXPECT_FLOAT_EQ(player.Slot("head")->color.a, 1.0f) << c.time;
        EXPECT_NEAR(player.Bone("head")->worldX, c.headWorldX, 1e-3) << c.time;
        EXPECT_NEAR(player.Bone("head")->worldY, c.headWorldY, 1e-3) << c.time;
        // The body quad rides on the hip: its bottom-right corner is 32 right of and 16 below it.
        spSlot* body = player.Slot("body");
        // Four corners of x and y, packed with a stride of 2.
        float corners[8];
        spRegionAttachment_computeWorldVertices(reinterpret_cast<spRegionAttachment*>(body->attachment), body->bone,
                                                corners, 0, 2);
        EXPECT_NEAR(corners[0], c.hipX + 32.0f, 1e-3) << c.time;
        // The hip's y stays at 20 during the walk, so the bottom edge is at 20 - 16 = 4 in each
        // row.
        EXPECT_NEAR(corners[1], 4.0f, 1e-3) << c.time;
        // The flag mesh follows the torso's lean: its vertex 1 is 10 along the torso from the hip.
        spSlot* flag = player.Slot("flag");
        spMeshAttachment* mesh = reinterpret_cast<spMeshAttachment*>(flag->attachment);
        // Room for four vertices. The call below writes worldVerticesLength floats, so a larger
        // flag mesh in the fixture needs a larger array here.
        float vertices[8];
        spVertexAttachment_computeWorldVertices(&mesh->super, flag, 0, mesh->super.worldVerticesLength, vertices, 0,
                                                2);
        // The cosine and sine take radians. At 120 degrees the vertex lies 5 left of and 8.66
        // above the hip, so at time 0.5 it is at x = 15 - 5 = 10.
        const float lean = c.torsoRotation * 3.14159265f / 180.0f;
        EXPECT_NEAR(vertices[2], c.hipX + 10.0f * std::cos(lean), 1e-3) << c.time;
        EXPECT_NEAR(vertices[3], 20.0f + 10.0f * std::sin(lean), 1e-3) << c.time;
    }
}

// One player runs through the whole test, so the frame times add up: 0.125, then 0.25, then 1.25,
// before the walk starts again from 0.
TEST_F(SpineAnimationState, SteppedAttachmentsDrawOrderAndBezierKeys)
{
    Player player(hero.data);
    player.Set("jump", false);
    player.Frame(0.125f);
    EXPECT_EQ(player.Slot("head")->attachment, nullptr); // keyed empty until 0.25
    // In the setup pose the cape has slot index 0 and is drawn first. Here it comes third, which
    // can only be the work of a draw order key.
    const char* order[] = {"body", "flag", "cape", "head"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(player.skeleton->drawOrder[i]->data->name, order[i]) << i;

    player.Frame(0.125f); // 0.25: half way in time, and the symmetric ease is half way in value
    ASSERT_NE(player.Slot("head")->attachment, nullptr);
    EXPECT_STREQ(player.Slot("head")->attachment->name, "head");
    // The value runs from 20 to 40, so its middle is 30. A linear key would give the same here;
    // the shape of the curve itself is tested in SpineCurves.
    EXPECT_NEAR(player.Bone("hip")->y, 30.0f, 1e-3);

    player.Frame(1.0f); // long past the end: the last pose holds
    EXPECT_NEAR(player.Bone("hip")->y, 40.0f, 1e-4);

    // Replaced by an animation that keys none of it: the setup pose returns.
    player.Set("walk", true);
    // A step of zero poses the walk at its first instant, so the values below show what the change
    // of animation alone did to the skeleton.
    player.Frame(0.0f);
    // The walk moves the hip in x but has no key for y. Without the return to setup, y would stay
    // at the 40 that the jump left behind.
    EXPECT_NEAR(player.Bone("hip")->y, 20.0f, 1e-5);
    EXPECT_STREQ(player.skeleton->drawOrder[0]->data->name, "cape");
    EXPECT_STREQ(player.Slot("head")->attachment->name, "head");
}

// Compares sampled values with a Bezier curve solved independently here, then checks the short way
// round for rotation and the hold of a stepped key.
TEST(SpineCurves, BezierKeysFollowTheCurve)
{
    // One axis of a cubic Bezier from 0 to 1, where c1 and c2 are the inner control values. The
    // term for the start point is 0 and drops out. With 0.42 and 0.58 at t = 0.5 it gives 0.375 *
    // 0.42 + 0.375 * 0.58 + 0.125 = 0.5.
    const auto bezier = [](float t, float c1, float c2) {
        const float u = 1 - t;
        return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
    };
    // Each row is x1, y1, x2, y2. The x handles lie between 0 and 1, so x(t) never runs backwards
    // and the search below finds a single answer. The first row is a symmetric ease and the other
    // two are lopsided.
    const float handles[][4] = {{0.42f, 0, 0.58f, 1}, {0.1f, 0.8f, 0.3f, 1}, {0.9f, 0.1f, 0.95f, 0.2f}};
    for (const auto& h : handles)
    {
        CurveTimeline timeline(TimelineKind::Translate, 0);
        const float from[2] = {0, 0};
        const float to[2] = {100, 0};
        // The keys are at 1 and 3 rather than 0 and 1, so the timeline has to scale time by the
        // gap between them: a fraction of 0.5 is time 2.
        timeline.AddKey(1.0f, from);
        timeline.AddKey(3.0f, to);
        // The curve belongs to the key that starts the segment, so index 0 shapes the stretch from
        // time 1 to time 3.
        timeline.SetBezier(0, h[0], h[1], h[2], h[3]);
        // Steps 0 and 20 land exactly on the two keys, so the ends of the segment are covered as
        // well as its inside.
        for (int step = 0; step <= 20; ++step)
        {
            const float fraction = step / 20.0f;
            float low = 0, high = 1; // solve x(t) = fraction, then take y(t)
            // Bisection: the conditional picks the variable to assign to, so the midpoint becomes
            // the new low when its x falls short of the fraction and the new high otherwise. Forty
            // halvings go beyond what a float can resolve.
            for (int i = 0; i < 40; ++i)
                (bezier((low + high) / 2, h[0], h[2]) < fraction ? low : high) = (low + high) / 2;
            const float expected = 100.0f * bezier((low + high) / 2, h[1], h[3]);
            float value[2];
            ASSERT_TRUE(timeline.Sample(1.0f + 2.0f * fraction, value));
            // The tolerance of 1.5 in 100 allows an approximated curve but not a straight line:
            // for the first row at 0.25 the curve gives about 12.9, where a line would give 25.
            EXPECT_NEAR(value[0], expected, 1.5f) << "handles " << h[0] << " at " << fraction;
        }
    }
    CurveTimeline stepped(TimelineKind::Rotate, 0);
    const float keys[][1] = {{10}, {350}};
    stepped.AddKey(0.0f, keys[0]);
    stepped.AddKey(1.0f, keys[1]);
    float value[1];
    // Before the first key there is no value to give, which Sample reports by returning false.
    EXPECT_FALSE(stepped.Sample(-0.5f, value));
    ASSERT_TRUE(stepped.Sample(0.5f, value));
    EXPECT_NEAR(value[0], 0.0f, 1e-5); // rotation takes the short way: from 10 down through 0 to -10
    // Turns the segment that was just sampled as linear into a hold: 10 stays until the next key's
    // time is reached.
    stepped.SetStepped(0);
    ASSERT_TRUE(stepped.Sample(0.99f, value));
    EXPECT_FLOAT_EQ(value[0], 10.0f);
    // At exactly the key's time the new key already counts, and its angle comes back as keyed, 350
    // and not -10.
    ASSERT_TRUE(stepped.Sample(1.0f, value));
    EXPECT_FLOAT_EQ(value[0], 350.0f);
}

// One slot has a dark colour in its setup and the other has none, and both are keyed with
// twoColor.
TEST(SpineSlotKeys, TwoColorKeysTintTheLightAndTheDarkColour)
{
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "slots": [{"name": "lit", "bone": "root", "dark": "000000"}, {"name": "plain", "bone": "root"}],
        "animations": {"glow": {"slots": {
            "lit": {"twoColor": [{"time": 0, "light": "FFFFFFFF", "dark": "000000"},
                                 {"time": 1, "light": "FF000080", "dark": "00FF00"}]},
            "plain": {"twoColor": [{"time": 0, "light": "00000000", "dark": "FFFFFF"}]}}}})"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    Player player(loaded.data);
    // The dark colour is a pointer and exists only for a slot whose setup declares one, so this
    // has to hold before it is read below.
    ASSERT_NE(player.Slot("lit")->darkColor, nullptr);
    EXPECT_EQ(player.Slot("plain")->darkColor, nullptr);
    player.Set("glow", false);
    player.Frame(0.5f);
    const spSlot* lit = player.Slot("lit");
    EXPECT_NEAR(lit->color.g, 0.5f, 1e-5);
    // Hex 80 is 128, so half way from full alpha the value is (1 + 0.502) / 2 = 0.751.
    EXPECT_NEAR(lit->color.a, (1.0f + 128.0f / 255.0f) / 2.0f, 1e-5);
    EXPECT_NEAR(lit->darkColor->g, 0.5f, 1e-5);
    EXPECT_NEAR(lit->darkColor->r, 0.0f, 1e-5);
    EXPECT_NEAR(player.Slot("plain")->color.a, 0.0f, 1e-5); // the light part still applies
}

// Guards against events that are repeated when a pose is applied again, or lost when the animation
// loops.
TEST_F(SpineAnimationState, EventsFireOncePerCrossing)
{
    Player player(hero.data);
    player.Set("walk", true);
    player.Frame(0.0f);
    // None of the event times is a multiple of 0.1, so rounding in the added-up time cannot push
    // an event into another frame.
    for (int frame = 0; frame < 25; ++frame) // 2.5 s in steps of 0.1
    {
        // Update and apply are called directly here, so that one step in time can be followed by
        // two applies. The second covers no new time and has to stay silent.
        spAnimationState_update(player.state, 0.1f);
        // Applied twice, as when a debug view draws the skeleton again.
        spAnimationState_apply(player.state, player.skeleton);
        spAnimationState_apply(player.state, player.skeleton);
    }
    const std::vector<Heard> events = player.Of(Event);
    ASSERT_EQ(events.size(), 5u); // 0.25, 0.75, 1.25, 1.75, 2.25
    for (const Heard& event : events)
        EXPECT_EQ(event.event, "step");
    // The passes end at 1.0 and 2.0, and the run stops well clear of both at 2.5.
    EXPECT_EQ(player.Of(Complete).size(), 2u);
}

// Fixes the order at the seam of a loop, where the last key of one pass, the completion and the
// first key of the next pass fall on the same instant.
TEST(SpineEvents, KeysAtTheStartAndTheEndFireAroundEachLoopsComplete)
{
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "events": {"first": {}, "last": {"int": 7, "string": "bye"}},
        "animations": {"beat": {"events": [{"time": 0, "name": "first"}, {"time": 1, "name": "last", "int": 9}]}})"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    Player player(loaded.data);
    spEvent* fired = nullptr;
    // The listener is a plain function pointer, so its lambda cannot capture anything. The state's
    // rendererObject carries the address of the local variable instead.
    player.state->rendererObject = &fired;
    player.state->listener = [](spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event) {
        // The type is tested first, so event is read only when an event is being reported.
        if (type == SP_ANIMATION_EVENT && std::string(event->data->name) == "last")
            *static_cast<spEvent**>(state->rendererObject) = event;
        // Replacing the listener would stop the recording, so the call is passed on to Player's
        // own.
        Player::Listen(state, type, entry, event);
    };
    player.Set("beat", true);
    // The key at time 0 is heard on this frame, before any time has passed.
    player.Frame(0.0f);
    // Eight steps of 0.25 make exactly 2.0, as 0.25 has no rounding error in binary. The run
    // therefore ends right on the seam after the second pass.
    for (int frame = 0; frame < 8; ++frame)
        player.Frame(0.25f);
    // "first" is heard at 0, 1 and 2, while "last" and the completion are heard at 1 and 2.
    const std::vector<Heard> expected = {
        {Start, "beat", ""},     {Event, "beat", "first"}, {Event, "beat", "last"}, {Complete, "beat", ""},
        {Event, "beat", "first"}, {Event, "beat", "last"},  {Complete, "beat", ""}, {Event, "beat", "first"}};
    EXPECT_EQ(player.heard, expected);
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->intValue, 9);          // the key's own value
    EXPECT_STREQ(fired->stringValue, "bye"); // the definition's
    EXPECT_FLOAT_EQ(fired->time, 1.0f);
}

// Plays on for 2 seconds, four times the length of the jump, to show that neither the event nor
// the completion comes back.
TEST_F(SpineAnimationState, AOneShotCompletesOnceAfterItsLastEvent)
{
    Player player(hero.data);
    player.Set("jump", false);
    for (int frame = 0; frame < 10; ++frame)
        player.Frame(0.2f);
    const std::vector<Heard> expected = {{Start, "jump", ""}, {Event, "jump", "land"}, {Complete, "jump", ""}};
    EXPECT_EQ(player.heard, expected);
    // Track time runs on past the end, but the animation time is held at the duration of 0.5.
    EXPECT_FLOAT_EQ(spTrackEntry_getAnimationTime(player.state->tracks[0]), 0.5f);
}

// Follows the life of an entry in three cases: replaced after it was applied, replaced before it
// was applied, and cleared.
TEST_F(SpineAnimationState, ReplacingAndClearingRaiseInterruptEndAndDispose)
{
    Player player(hero.data);
    player.Set("walk", true);
    player.Frame(0.1f);
    player.Set("jump", false); // no mix: the old entry ends at once
    player.Frame(0.1f);
    EXPECT_EQ(player.heard, (std::vector<Heard>{{Start, "walk", ""},
                                                {Interrupt, "walk", ""},
                                                {End, "walk", ""},
                                                {Dispose, "walk", ""},
                                                {Start, "jump", ""}}));

    // An entry that was never applied is dropped rather than mixed from.
    player.heard.clear();
    // Gives the pair from jump to walk a mix, so the walk set next mixes from the jump and does
    // not end it. That leaves two older entries to sort out when the jump is set again.
    spAnimationStateData_setMixByName(player.mixes, "jump", "walk", 0.5f);
    player.Set("walk", true);
    player.Set("jump", false);
    // The walk goes first, as it was never applied. The new jump then takes over from the first
    // jump, and since the pair from jump to jump has no mix, that one ends too before the new one
    // starts.
    EXPECT_EQ(player.heard, (std::vector<Heard>{{Interrupt, "jump", ""},
                                                {Start, "walk", ""},
                                                {Interrupt, "walk", ""},
                                                {End, "walk", ""},
                                                {Dispose, "walk", ""},
                                                {End, "jump", ""},
                                                {Dispose, "jump", ""},
                                                {Start, "jump", ""}}));
    // The new entry mixes from the older, applied one (the first jump) by that pair's mix (none).
    ASSERT_NE(player.state->tracks[0], nullptr);
    EXPECT_EQ(player.state->tracks[0]->mixingFrom, nullptr);

    player.heard.clear();
    spAnimationState_clearTrack(player.state, 0);
    EXPECT_EQ(player.heard,
              (std::vector<Heard>{{Interrupt, "jump", ""}, {End, "jump", ""}, {Dispose, "jump", ""}}));
    EXPECT_EQ(player.state->tracks[0], nullptr);
    // With the track empty there is nothing to apply, and the return value of 0 says so.
    EXPECT_EQ(spAnimationState_apply(player.state, player.skeleton), 0);
}

// Counts frames through a mix of 0.2 to pin down when the old entry is let go.
TEST_F(SpineAnimationState, AMixedOutEntryEndsOnceTheNewOneHasFullyMixedIn)
{
    Player player(hero.data);
    spAnimationStateData_setMixByName(player.mixes, "walk", "jump", 0.2f);
    player.Set("walk", true);
    player.Frame(0.1f);
    player.heard.clear();
    // The returned entry is kept to look at its mixingFrom link while the mix runs and after it.
    spTrackEntry* jump = player.Set("jump", false);
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->mixDuration, 0.2f);
    ASSERT_NE(jump->mixingFrom, nullptr);
    EXPECT_STREQ(jump->mixingFrom->animation->name, "walk");
    // The walk is interrupted but not yet ended, because it still contributes to the pose.
    EXPECT_EQ(player.heard, (std::vector<Heard>{{Interrupt, "walk", ""}, {Start, "jump", ""}}));

    player.heard.clear();
    player.Frame(0.1f);
    player.Frame(0.1f); // fully mixed in
    // Two frames of 0.1 fill the mix, and the walk is still attached. Its own clock would be at
    // 0.3 by now, past its step event at 0.25, so the empty list also shows that an entry being
    // mixed out does not report that event.
    EXPECT_TRUE(player.heard.empty());
    player.Frame(0.1f);
    EXPECT_EQ(player.heard, (std::vector<Heard>{{End, "walk", ""}, {Dispose, "walk", ""}}));
    // The link is cleared once the walk is disposed, so nothing can follow it to the old entry.
    EXPECT_EQ(jump->mixingFrom, nullptr);
}

// Bone "b": "left" holds x 10 and rotation 40 and tints the slot; "right" holds x 30; "far" holds x 50.
const char* MixSkeleton()
{
    // The string is static because the function returns a pointer into it, which has to stay valid
    // after the return.
    static const std::string json = Skeleton(R"(
        "bones": [{"name": "root"}, {"name": "b", "parent": "root"}],
        "slots": [{"name": "s", "bone": "b"}],
        "animations": {
            "left": {"bones": {"b": {"translate": [{"x": 10}], "rotate": [{"angle": 40}]}},
                     "slots": {"s": {"color": [{"color": "00000000"}]}}},
            "right": {"bones": {"b": {"translate": [{"x": 30}]}}},
            "far": {"bones": {"b": {"translate": [{"x": 50}]}}}})");
    return json.c_str();
}

// Each animation holds one constant pose, so any value in between can only come from mixing.
TEST(SpineMixing, BlendsFromThePreviousPoseAndBackToSetup)
{
    Loaded loaded(MixSkeleton());
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    Player player(loaded.data);
    // Applies to pairs without a mix of their own, which here means each change of animation.
    player.mixes->defaultMix = 0.5f;
    player.Set("left", true);
    player.Frame(0.0f);
    // The first animation has nothing to mix from, so it shows at full strength at once.
    EXPECT_NEAR(player.Bone("b")->x, 10.0f, 1e-5);
    EXPECT_NEAR(player.Bone("b")->rotation, 40.0f, 1e-5);

    player.Set("right", true);
    player.Frame(0.25f); // half mixed
    // A quarter second of the half-second mix is half: 10 + (30 - 10) * 0.5 = 20.
    EXPECT_NEAR(player.Bone("b")->x, 20.0f, 1e-4);
    EXPECT_NEAR(player.Bone("b")->rotation, 20.0f, 1e-4); // keyed only by "left": half way back to setup
    // "left" tints to 0 and the setup colour is 1, so half way back is 0.5.
    EXPECT_NEAR(player.Slot("s")->color.r, 0.5f, 1e-5);
    EXPECT_NEAR(player.Bone("b")->worldX, 20.0f, 1e-4);

    // A third animation mixes from the pose being mixed, without a jump.
    player.Set("far", true);
    player.Frame(0.25f); // "right" fully in, "far" half in
    // "right" has had 0.5 seconds by now and stands at 30. "far" is half in on top of it: 30 + (50
    // - 30) * 0.5 = 40. The rotation is 0 because "left" no longer counts.
    EXPECT_NEAR(player.Bone("b")->x, 40.0f, 1e-4);
    EXPECT_NEAR(player.Bone("b")->rotation, 0.0f, 1e-4);

    for (int frame = 0; frame < 3; ++frame)
        player.Frame(0.25f);
    EXPECT_NEAR(player.Bone("b")->x, 50.0f, 1e-4);
    EXPECT_EQ(player.state->tracks[0]->mixingFrom, nullptr);
    // One End for "left" and one for "right"; "far" is still playing.
    EXPECT_EQ(player.Of(End).size(), 2u);
}

// A short loop is mixed out under a longer one-shot, so the loop wraps round while it fades.
TEST(SpineMixing, ALoopingClipBeingMixedOutNeverCompletes)
{
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "animations": {
            "spin": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 0.25, "angle": 90}]}}},
            "swing": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1, "angle": 10}]}}}})"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    Player player(loaded.data);
    player.mixes->defaultMix = 0.5f;
    player.Set("spin", true);
    // Leaves "spin" at 0.375, in the middle of its second pass. One more step would bring it to
    // 0.5, the end of that pass, so a completion raised by the fading loop would show up in the
    // very next frame.
    for (int frame = 0; frame < 3; ++frame)
        player.Frame(0.125f);
    player.heard.clear();
    // The one-shot plays while the loop mixes out over several of its loops.
    player.Set("swing", false);
    int framesUntilComplete = 0;
    // The limit of 100 makes the test fail and not hang if no completion ever comes.
    while (player.Of(Complete).empty() && framesUntilComplete < 100)
    {
        player.Frame(0.125f);
        ++framesUntilComplete;
    }
    // "swing" lasts 1 second, which is 8 steps of 0.125.
    EXPECT_EQ(framesUntilComplete, 8);
    EXPECT_EQ(player.Of(Complete), (std::vector<Heard>{{Complete, "swing", ""}}));
    EXPECT_EQ(player.Of(End), (std::vector<Heard>{{End, "spin", ""}}));
}

// Callers may write trackTime between Set and the first frame, and both the pose and the
// completion have to follow it.
TEST_F(SpineAnimationState, TrackTimeWrittenAfterSettingIsWherePlaybackGoesOn)
{
    Player player(hero.data);
    spTrackEntry* entry = player.Set("walk", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->animationEnd, 1.0f);
    entry->trackTime = 0.75f;
    player.Frame(0.0f);
    // 10 + 10 * 0.75 = 17.5, taken from the time written above without any step in between.
    EXPECT_NEAR(player.Bone("hip")->x, 17.5f, 1e-4);
    player.Frame(0.1f);
    EXPECT_NEAR(player.Bone("hip")->x, 18.5f, 1e-4);
    EXPECT_NEAR(entry->trackTime, 0.85f, 1e-6);

    // Starting a one-shot at its end completes it at once, and only once.
    player.heard.clear();
    entry = player.Set("jump", false);
    // The jump lasts 0.5 seconds, so this is exactly its end. The frame of zero length already
    // completes it, and the frame of 0.1 after it must not do so again.
    entry->trackTime = 0.5f;
    player.Frame(0.0f);
    player.Frame(0.1f);
    EXPECT_EQ(player.Of(Complete).size(), 1u);
    EXPECT_NEAR(player.Bone("hip")->y, 40.0f, 1e-4);
}

TEST_F(SpineAnimationState, TimeScalesAndRestarting)
{
    Player player(hero.data);
    player.state->timeScale = 2.0f;
    spTrackEntry* entry = player.Set("walk", true);
    entry->timeScale = 0.5f;
    player.Frame(0.25f);
    // The two scales multiply: 0.25 * 2 * 0.5 = 0.25.
    EXPECT_NEAR(entry->trackTime, 0.25f, 1e-6);
    EXPECT_NEAR(player.Bone("hip")->x, 12.5f, 1e-4);

    // Setting the playing animation again starts it over in a new entry.
    spTrackEntry* again = player.Set("walk", true);
    // From here on entry may be compared but not read: with no mix set, the entry that was
    // replaced has been disposed.
    EXPECT_NE(again, entry);
    EXPECT_FLOAT_EQ(again->trackTime, 0.0f);
    player.Frame(0.0f);
    EXPECT_NEAR(player.Bone("hip")->x, 10.0f, 1e-4);

    // An unknown name gives nullptr and leaves the playing entry alone, which the next check
    // confirms.
    EXPECT_EQ(spAnimationState_setAnimationByName(player.state, 0, "fly", 1), nullptr);
    EXPECT_EQ(player.state->tracks[0], again); // unchanged
    EXPECT_EQ(spAnimationState_setAnimationByName(player.state, 1, "walk", 1), nullptr); // track 0 only
}

// The listener changes the track while the state is still reporting the jump's events, so the
// state has to cope with being called from inside its own callback.
TEST_F(SpineAnimationState, AListenerMaySetTheNextAnimation)
{
    Player player(hero.data);
    player.state->listener = [](spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event) {
        // Recording comes before the change, so the completion stands in the list ahead of the
        // events that the change raises.
        Player::Listen(state, type, entry, event);
        if (type == SP_ANIMATION_COMPLETE && std::string(entry->animation->name) == "jump")
            spAnimationState_setAnimationByName(state, 0, "walk", 1);
    };
    player.Set("jump", false);
    // A single step past the end at 0.5, so the event and the completion arrive in the same frame.
    player.Frame(0.6f);
    EXPECT_EQ(player.heard, (std::vector<Heard>{{Start, "jump", ""},
                                                {Event, "jump", "land"},
                                                {Complete, "jump", ""},
                                                {Interrupt, "jump", ""},
                                                {End, "jump", ""},
                                                {Dispose, "jump", ""},
                                                {Start, "walk", ""}}));
    ASSERT_NE(player.state->tracks[0], nullptr);
    EXPECT_STREQ(player.state->tracks[0]->animation->name, "walk");
    player.Frame(0.5f);
    // The walk began at 0 when it was set: 10 + 10 * 0.5 = 15. The 0.1 by which the jump overshot
    // is not carried over, or x would be 16.
    EXPECT_NEAR(player.Bone("hip")->x, 15.0f, 1e-4);
}

// There is nothing to compare at the end. The test passes if the calls run through, and a memory
// checker would report a read of freed data.
TEST_F(SpineAnimationState, DisposalInTheEngineOrderIsSafe)
{
    // The engine disposes each object's data first, then the object.
    spSkeletonData* data = spSkeletonJson_readSkeletonDataFile(hero.json, "tests/fixtures/spine/hero.json");
    // This is a second copy, read with the fixture's reader. The test disposes it by hand, while
    // hero.data stays with the fixture.
    ASSERT_NE(data, nullptr);
    spAnimationStateData* mixes = spAnimationStateData_create(data);
    // Without a mix the walk would be gone as soon as the jump is set, and the state would have no
    // chain of two entries to dispose.
    mixes->defaultMix = 0.3f;
    spAnimationState* state = spAnimationState_create(mixes);
    spSkeleton* skeleton = spSkeleton_create(data);
    spAnimationState_setAnimationByName(state, 0, "walk", 1);
    spAnimationState_update(state, 0.1f);
    spAnimationState_apply(state, skeleton);
    spAnimationState_setAnimationByName(state, 0, "jump", 0); // leaves an entry mixing out
    // From here on the skeleton, the mixes and the state hold pointers to freed data, so their own
    // dispose calls must not read through them.
    spSkeletonData_dispose(data);
    spSkeleton_dispose(skeleton);
    spAnimationStateData_dispose(mixes);
    spAnimationState_dispose(state);
}

} // namespace
} // namespace Vesk
