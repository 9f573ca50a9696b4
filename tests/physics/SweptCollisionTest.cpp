// The geometry of a moving rectangle against a box: overlap, swept fractions and the side of a hit.
#include <gtest/gtest.h>

#include "core/ContactInfo.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

using Fractions = std::array<float, 5>;

// The tests call plain functions on numbers, with no world or bus behind them. SweptBoxFractions
// fills an array with the part of the step after which each face is reached, 1 meaning not in this
// step, and LeastFractionSide picks an index from such an array. Indices 1 to 4 stand for the
// target's left, right, top and bottom face.
struct OverlapCase
{
    const char* name;
    glm::vec2 centreB;
    glm::vec2 sizeB;
    bool overlap;
};

class BoxesOverlapTest : public testing::TestWithParam<OverlapCase>
{
};

TEST_P(BoxesOverlapTest, AgainstATenByTenBoxAtTheOrigin)
{
    const OverlapCase& c = GetParam();
    EXPECT_EQ(BoxesOverlap({0, 0}, {10, 10}, c.centreB, c.sizeB), c.overlap);
    // Swapping the boxes must not change the answer, so callers need not care which one moves.
    EXPECT_EQ(BoxesOverlap(c.centreB, c.sizeB, {0, 0}, {10, 10}), c.overlap) << "symmetric";
}

// Two boxes of size 10 overlap while their centres are at most (10 + 10)/2 = 10 apart on both
// axes. Touching edges count, which lets a mover resting exactly on a surface keep its contact;
// 10.001 is already apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxesOverlapTest,
    testing::Values(OverlapCase{"EdgesCoincideRight", {10, 0}, {10, 10}, true},
                    OverlapCase{"EdgesCoincideAbove", {0, 10}, {10, 10}, true},
                    OverlapCase{"CornersTouch", {-10, -10}, {10, 10}, true},
                    OverlapCase{"ApartRight", {10.001f, 0}, {10, 10}, false},
                    OverlapCase{"ApartLeft", {-10.001f, 0}, {10, 10}, false},
                    OverlapCase{"ApartBelow", {0, -10.001f}, {10, 10}, false},
                    OverlapCase{"ApartAbove", {0, 10.001f}, {10, 10}, false},
                    OverlapCase{"Inside", {1, 1}, {2, 2}, true},
                    OverlapCase{"ZeroSizeOnTheEdge", {5, 5}, {0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Describes both boxes before the step together with their motions during it. In RisingPlatform
// the target's top is at 10 and the mover's bottom at 20 - 5 = 15, so the gap of 5 and the
// relative motion of 20 give 5/20 = 0.25.
struct SweepCase
{
    const char* name;
    glm::vec2 targetSize, targetCentre, targetMotion;
    glm::vec2 moverPrevious, moverMotion;
    Fractions expected;
};

class SweptBoxFractionsTest : public testing::TestWithParam<SweepCase>
{
};

// The mover is 10 by 10 in every case.
TEST_P(SweptBoxFractionsTest, Fractions)
{
    const SweepCase& c = GetParam();
    CollisionResult result;
    // Set to a wrong value on purpose, to show that the call resets the side.
    result.side = 4;
    EXPECT_EQ(SweptBoxFractions(c.targetSize, {10, 10}, c.targetCentre, c.moverPrevious, c.targetMotion,
                                c.moverMotion, result),
              0);
    for (int k = 0; k < 5; ++k)
        EXPECT_NEAR(result.fraction[k], c.expected[k], 1e-4f) << "fraction " << k;
    // The call works out fractions and leaves the decision open: no side, the full time, and no
    // hit, even in the cases where a face is reached.
    EXPECT_EQ(result.side, 0);
    EXPECT_EQ(result.time, 1.0f);
    EXPECT_FALSE(result.hit);
}

// For the wall on the right, its left face is at 25 - 10 = 15 and the mover's right face at 5, so
// 10/25 = 0.4. In the corner case the gap is 0.00005 and the motion 0.001, which would be 0.05,
// but -10.00005 is rounded when stored as a float and the result is 0.0496. Index 2 is 0 there
// because the side faces touch at x = 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweptBoxFractionsTest,
    testing::Values(
        // Facing edges 10 apart, moving +25: gap -10, relative motion -25.
        SweepCase{"WallTenAwayMovingRight25", {20, 100}, {25, 0}, {0, 0}, {0, 0}, {25, 0}, {1, 0.4f, 1, 1, 1}},
        SweepCase{"WallTenAwayMovingLeft25", {20, 100}, {-25, 0}, {0, 0}, {0, 0}, {-25, 0}, {1, 1, 0.4f, 1, 1}},
        // 5 above a floor, falling 20: gap 5, relative motion 20.
        SweepCase{"FloorFiveBelowFalling20", {100, 20}, {0, 0}, {0, 0}, {0, 20}, {0, -20}, {1, 1, 1, 0.25f, 1}},
        SweepCase{"CeilingTenAboveRising20", {100, 10}, {0, 20}, {0, 0}, {0, 0}, {0, 20}, {1, 1, 1, 1, 0.5f}},
        // Resting contacts: exactly touching, no relative motion on that axis.
        SweepCase{"RestingOnABox", {100, 20}, {0, 0}, {0, 0}, {0, 15}, {0, 0}, {1, 1, 1, 0, 1}},
        SweepCase{"BoxAgainstTheRightFace", {20, 100}, {15, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0, 1, 1, 1}},
        SweepCase{"BoxAgainstTheLeftFace", {20, 100}, {-15, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1, 0, 1, 1}},
        // Sliding along a floor it presses into.
        SweepCase{"SlidingOnAFloor", {100, 20}, {0, 0}, {0, 0}, {0, 15}, {5, -2.75f}, {1, 1, 1, 0, 1}},
        // The target's own motion counts: a platform rising 20 into a mover resting 5 above it.
        SweepCase{"RisingPlatform", {100, 20}, {0, 0}, {0, 20}, {0, 20}, {0, 0}, {1, 1, 1, 0.25f, 1}},
        // Moving away, or too far to meet this step: nothing.
        SweepCase{"FloorBehindARisingMover", {100, 20}, {0, 0}, {0, 0}, {0, 20}, {0, 20}, {1, 1, 1, 1, 1}},
        SweepCase{"WallOutOfReach", {20, 100}, {25, 0}, {0, 0}, {0, 0}, {5, 0}, {1, 1, 1, 1, 1}},
        // Corner to corner below a box, rising: counted as a landing, not as the box's bottom.
        SweepCase{"CornerCountsAsLanding", {10, 10}, {0, 0}, {0, 0}, {10, -10.00005f}, {0, 0.001f},
                  {1, 1, 0, 0.0496f, 1}},
        SweepCase{"SameApproachAwayFromTheCorner", {10, 10}, {0, 0}, {0, 0}, {30, -10.00005f}, {0, 0.001f},
                  {1, 1, 1, 1, 0.0496f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first mover's bottom is 0.00005 inside the floor and moves by 1, so its fraction is about
// -0.00005 and is kept. Without this margin, a body that rounding had left slightly inside a floor
// would miss its landing. The second is 0.001 inside, which is too deep, and its entry stays at 1.
TEST(SweptBoxFractions, KeepsAFractionJustBelowZeroWithinTheTolerance)
{
    CollisionResult within, beyond;
    SweptBoxFractions({100, 20}, {10, 10}, {0, 0}, {0, 14.99995f}, {0, 0}, {0, -1}, within);
    EXPECT_LT(within.fraction[3], 0.0f);
    EXPECT_GE(within.fraction[3], -CollisionTolerance);
    SweptBoxFractions({100, 20}, {10, 10}, {0, 0}, {0, 14.999f}, {0, 0}, {0, -1}, beyond);
    EXPECT_EQ(beyond.fraction[3], 1.0f) << "already inside the floor: no landing";
}

TEST(SweptBoxFractions, OnlyLowersFractionsAndKeepsTheTimeInRange)
{
    CollisionResult result;
    // Starts as if an earlier target had already been met. One result can therefore be passed
    // through several targets and ends up with the earliest fraction for each face.
    result.fraction = {1, 0.1f, 1, 0.1f, 1};
    result.time = 0.00005f;
    SweptBoxFractions({100, 20}, {10, 10}, {0, 0}, {0, 20}, {0, 0}, {0, -20}, result);
    EXPECT_FLOAT_EQ(result.fraction[3], 0.1f) << "0.25 does not raise an earlier 0.1";
    EXPECT_FLOAT_EQ(result.fraction[1], 0.1f);
    EXPECT_EQ(result.time, 0.0f) << "below the tolerance";

    // The same result is used again: a time above 1 is cut back to 1, as one below the tolerance
    // was set to 0.
    result.time = 1.5f;
    SweptBoxFractions({100, 20}, {10, 10}, {0, 0}, {0, 20}, {0, 0}, {0, -20}, result);
    EXPECT_EQ(result.time, 1.0f);
}

// An array of fractions and the index that must be chosen from it.
struct SideCase
{
    const char* name;
    Fractions fraction;
    int side;
};

class LeastFractionSideTest : public testing::TestWithParam<SideCase>
{
};

TEST_P(LeastFractionSideTest, Side)
{
    EXPECT_EQ(LeastFractionSide(GetParam().fraction), GetParam().side);
}

// Index 3, the landing, wins whenever no other entry is strictly smaller; otherwise the lowest
// index among the smallest entries is taken. An array of ones, where nothing was reached,
// therefore also gives 3, so the index alone does not tell whether there was a hit.
INSTANTIATE_TEST_SUITE_P(Cases, LeastFractionSideTest,
                         testing::Values(SideCase{"AllEqualIsALanding", {1, 1, 1, 1, 1}, 3},
                                         SideCase{"LandingWinsATieWithAWall", {1, 0.5f, 1, 0.5f, 1}, 3},
                                         SideCase{"LandingWinsATieAtZero", {1, 0, 0, 0, 0}, 3},
                                         SideCase{"WallStrictlyBeforeTheFloor", {1, 0.3f, 1, 0.5f, 1}, 1},
                                         SideCase{"LowestIndexAmongTheLeast", {1, 0.4f, 0.4f, 1, 0.4f}, 1},
                                         SideCase{"Ceiling", {1, 1, 0.2f, 0.5f, 0.1f}, 4},
                                         SideCase{"RightFace", {1, 1, 0.2f, 0.5f, 0.3f}, 2},
                                         SideCase{"EntryZeroIsAnIndexToo", {0.5f, 1, 1, 1, 1}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Turns the side recorded for one object of a contact into the side for the other: a mover on the
// Top of a box has the box at its Bottom.
TEST(MirrorSide, SwapsOpposites)
{
    EXPECT_EQ(MirrorSide(ContactSide::Left), ContactSide::Right);
    EXPECT_EQ(MirrorSide(ContactSide::Right), ContactSide::Left);
    EXPECT_EQ(MirrorSide(ContactSide::Top), ContactSide::Bottom);
    EXPECT_EQ(MirrorSide(ContactSide::Bottom), ContactSide::Top);
    // A contact without a face, as between two dynamic bodies, has no opposite and stays None; a
    // number outside the known sides gives None as well.
    EXPECT_EQ(MirrorSide(ContactSide::None), ContactSide::None);
    EXPECT_EQ(MirrorSide(7), ContactSide::None);
}

} // namespace
} // namespace Vesk
