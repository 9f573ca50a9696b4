// The twenty particle behaviours on particles of a real manager, and their run order.
#include <cmath>

#include <gtest/gtest.h>

#include "core/Transform.hpp"
#include "render/ParticleBehavior.hpp"
#include "render/ParticleOrigin.hpp"
#include "support/ParticleWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Most tests call OnSpawn and Update of one behaviour by hand on a local particle, so no emitter
// step interferes with the numbers. Where motion, colour, size or a timer must advance,
// particle.Update runs first and the behaviour's Update second, because the behaviour reacts to
// the state that the tick has just produced.
class ParticleBehaviorTest : public Vesk::Test::ParticleWorld
{
protected:
    // The lookup goes through the hash of the name, so the spelling, including spaces and the
    // colon in the hue shifts, has to match the registered name exactly.
    static ParticleBehavior& Behavior(const char* name)
    {
        ParticleBehavior* behavior = ParticleBehaviorRegistry::Global().Find(Hash_String(name));
        EXPECT_NE(behavior, nullptr) << name;
        return *behavior;
    }

    // A manager of a started emitter at (x, y) with the given manager members.
    ParticleManager& Manager(const json& shape, float x = 0.0f, float y = 0.0f)
    {
        return *StartedEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", 1}, {"EmitterRate", 1}}, shape), x, y)->manager;
    }

    // The particle starts not alive, 20 by 20 in size, opaque white, with a behaviour interval of
    // 0.5 s and a drift of (1, 1) that pushes are added to. Tests of living particles therefore
    // set alive themselves.
    static Particle Fresh(float speed, glm::vec2 position = glm::vec2(0.0f))
    {
        return Particle(100.0f, false, false, glm::vec4(1.0f), position, glm::vec2(20.0f), 0.0f, speed, 0.5f, true);
    }
};

TEST_F(ParticleBehaviorTest, TheTwentyRunInAscendingHashOrderOfTheirNames)
{
    // The order follows from the hashes alone, so renaming a behaviour can move it, and adding or
    // removing one changes the list. Either way the order in which combined behaviours act on a
    // particle changes.
    const std::vector<std::string> expected{
        "Up and Down", "Spin",  "Hue Shift: Blue",  "Scale Up", "Hue Shift: Red", "Left and Right", "Scale",
        "Back and Forth", "Scale Down", "Out", "Spin Right", "Left", "Fade In", "Hue Shift: Green", "Down",
        "Spin Left", "Follow", "Up", "Fade Out", "Right"};
    std::vector<std::string> names;
    for (const auto& [name, behavior] : ParticleBehaviorRegistry::Global().Entries())
        names.push_back(name.str());
    EXPECT_EQ(names, expected);

    // A manager's set runs in the same relative order, whatever order its list had.
    ParticleManager& manager = Manager({{"Behavior", {"Right", "Fade In", "Up and Down"}}});
    std::vector<std::string> run;
    for (const auto& [name, behavior] : manager.behaviors)
        run.push_back(name.str());
    // In the full list these three stand first, thirteenth and last, so the manager's configured
    // order, which began with Right, is not kept.
    EXPECT_EQ(run, (std::vector<std::string>{"Up and Down", "Fade In", "Right"}));
}

TEST_F(ParticleBehaviorTest, ThePushesAddTheSpeedToTheStartingDrift)
{
    // With speed 20 and a drift of 1 on both axes, Up gives y = 1 + 20 = 21 and Down gives y = 1 -
    // 20 = -19. The other axis keeps its 1.
    const std::pair<const char*, glm::vec2> cases[] = {
        {"Up", {1, 21}}, {"Down", {1, -19}}, {"Right", {21, 1}}, {"Left", {-19, 1}}};
    ParticleManager& manager = Manager(json::object());
    for (const auto& [name, velocity] : cases)
    {
        Particle particle = Fresh(20.0f);
        // Cleared first so that the later check proves OnSpawn itself set the flag.
        particle.dirty = false;
        Behavior(name).OnSpawn(particle, manager);
        EXPECT_EQ(particle.velocity, velocity) << name;
        EXPECT_TRUE(particle.dirty) << name;
        Behavior(name).Update(particle, manager, 1.0f);
        EXPECT_EQ(particle.velocity, velocity) << name << ": nothing per tick";
    }
}

TEST_F(ParticleBehaviorTest, LeftAndRightPushesAwayFromTheEmittersCentreLine)
{
    // The particles sit at x 0, left of the emitter at 100. If the side were measured here as for
    // the other origins, every push would go left, so seeing both -9 and 11 proves the random
    // choice.
    ParticleManager& point = Manager({{"OriginPoint", {{"X", 0.0}, {"Y", 0.0}}}}, 100.0f);
    int left = 0;
    for (int i = 0; i < 400; ++i)
    {
        Particle particle = Fresh(10.0f);
        Behavior("Left and Right").OnSpawn(particle, point);
        ASSERT_TRUE(particle.velocity.x == -9.0f || particle.velocity.x == 11.0f);
        left += particle.velocity.x < 0.0f ? 1 : 0;
    }
    // About 200 of 400 draws are expected with a standard deviation of 10, so these limits lie
    // five deviations out and a chance failure is very rare.
    EXPECT_GT(left, 150) << "a point origin picks a side at random";
    EXPECT_LT(left, 250);

    ParticleManager& line = Manager({{"OriginLine", {{"X", 0.0}, {"Y", 0.0}}}}, 100.0f);
    // A particle exactly on the centre line gets no push and keeps its drift of 1. Left of it the
    // result is 1 - 10 = -9, right of it 1 + 10 = 11.
    const std::pair<float, float> lineCases[] = {{100.0f, 1.0f}, {90.0f, -9.0f}, {130.0f, 11.0f}};
    for (const auto& [x, vx] : lineCases)
    {
        Particle particle = Fresh(10.0f, {x, 0.0f});
        Behavior("Left and Right").OnSpawn(particle, line);
        EXPECT_EQ(particle.velocity.x, vx) << x << " against the world x 100";
    }
    // The centre is 20 + 100 = 120, so a particle at 110 is on the left. Measured against the
    // world x alone it would be on the right and end at 11, which makes this case tell the two
    // rules apart.
    ParticleManager& rectangle = Manager({{"OriginRectangle", {{"X", 20.0}, {"Y", 0.0}}}, {"Attached", false}}, 100.0f);
    Particle particle = Fresh(10.0f, {110.0f, 0.0f});
    Behavior("Left and Right").OnSpawn(particle, rectangle);
    EXPECT_EQ(particle.velocity.x, -9.0f) << "other kinds measure from the origin's X plus the world x";
}

TEST_F(ParticleBehaviorTest, TheWavesReverseTheirAxisWheneverTheBehaviourTimerRunsOut)
{
    ParticleManager& manager = Manager(json::object());
    // The number indexes the velocity vector, 0 for x and 1 for y, and 1 - axis is then the axis
    // that must stay untouched.
    const std::pair<const char*, int> cases[] = {{"Back and Forth", 0}, {"Up and Down", 1}};
    for (const auto& [name, axis] : cases)
    {
        int atHalf = 0;
        for (int i = 0; i < 400; ++i)
        {
            Particle particle = Fresh(10.0f);
            Behavior(name).OnSpawn(particle, manager);
            ASSERT_GE(particle.velocity[axis], 1.0f - 5.0f) << name;
            ASSERT_LE(particle.velocity[axis], 1.0f + 5.0f) << name;
            EXPECT_EQ(particle.velocity[1 - axis], 1.0f) << name;
            // The value 6 is the drift of 1 plus 0.5 x speed 10, the top of the range. The exact
            // float comparison works because these numbers are exactly representable.
            atHalf += particle.velocity[axis] == 6.0f ? 1 : 0;
        }
        EXPECT_GT(atHalf, 120) << name << ": the inclusive draw gives exactly 0.5 about half the time";

        // A behaviour interval of 0.5 s: the axis flips in the ticks where the timer ran below 0.
        Particle particle = Fresh(10.0f);
        // A known nonzero speed makes each reversal visible as a change between 3 and -3.
        particle.velocity[axis] = 3.0f;
        int flips = 0;
        float last = 3.0f;
        for (int tick = 0; tick < 30; ++tick)
        {
            // The particle's own Update runs the behaviour timer down, so it has to come before
            // the behaviour looks at it.
            particle.Update(0.1f);
            Behavior(name).Update(particle, manager, 0.1f);
            if (particle.velocity[axis] != last)
                ++flips;
            last = particle.velocity[axis];
        }
        // Thirty ticks cover 3 s. Rounding decides whether an interval takes five or six ticks,
        // which gives six or five flips, and the range leaves room for that.
        EXPECT_GE(flips, 4) << name << ": about every 0.5 s over 3 s";
        EXPECT_LE(flips, 6) << name;
    }
}

TEST_F(ParticleBehaviorTest, OutPushesInARandomDirectionWithinHalfTheSpeed)
{
    ParticleManager& manager = Manager(json::object());
    for (int i = 0; i < 200; ++i)
    {
        Particle particle = Fresh(10.0f);
        Behavior("Out").OnSpawn(particle, manager);
        for (int axis = 0; axis < 2; ++axis)
        {
            // Half of speed 10 is 5, so each axis lies between 1 - 5 = -4 and 1 + 5 = 6. Unlike
            // the waves, the upper end is excluded here.
            EXPECT_GE(particle.velocity[axis], -4.0f);
            EXPECT_LT(particle.velocity[axis], 6.0f);
        }
    }
}

TEST_F(ParticleBehaviorTest, FollowCarriesParticlesWithTheEmittersLastMove)
{
    ParticleManager& manager = Manager(json::object());
    Particle particle = Fresh(1.0f, {5.0f, 5.0f});
    Behavior("Follow").Update(particle, manager, 0.0f);
    EXPECT_EQ(particle.position, glm::vec2(5.0f, 5.0f)) << "no move, no change";
    // The move is written straight into the transform. The tick length is 0 in both calls, which
    // shows that the step is added whole and not scaled by time: 5 + 2 = 7 and 5 - 3 = 2.
    manager.emitter->transform->moved = true;
    manager.emitter->transform->step = {2.0f, -3.0f, 0.0f};
    Behavior("Follow").Update(particle, manager, 0.0f);
    EXPECT_EQ(particle.position, glm::vec2(7.0f, 2.0f));
}

TEST_F(ParticleBehaviorTest, FadeInHoldsTheParticleUntilItReachesTheAlphaHighValue)
{
    ParticleManager& manager = Manager(json::object());
    Particle particle = Fresh(10.0f);
    // A particle that is not alive would be released by the first Update, so it must be alive for
    // the hold to last.
    particle.alive = true;
    Behavior("Fade In").OnSpawn(particle, manager);
    EXPECT_EQ(particle.color.a, 0.0f);
    for (int tick = 0; tick < 10; ++tick)
    {
        particle.Update(0.1f);
        Behavior("Fade In").Update(particle, manager, 0.1f);
    }
    EXPECT_NEAR(particle.color.a, 0.5f, 1e-5f) << "0.05 x speed 10 per second";
    EXPECT_TRUE(particle.held);
    // At 0.5 a second full alpha is reached after 2 s in total, while these ticks run on to 2.5 s.
    // Alpha must therefore stop at exactly 1 and not reach 1.25.
    for (int tick = 0; tick < 15; ++tick)
    {
        particle.Update(0.1f);
        Behavior("Fade In").Update(particle, manager, 0.1f);
    }
    EXPECT_EQ(particle.color.a, 1.0f);
    EXPECT_EQ(particle.colorRate.a, 0.0f);
    EXPECT_FALSE(particle.held);

    // No particle.Update runs here, so alpha stays at 0 and only the end of life can explain the
    // release.
    Particle shortLived = Fresh(10.0f);
    Behavior("Fade In").OnSpawn(shortLived, manager);
    shortLived.alive = true;
    Behavior("Fade In").Update(shortLived, manager, 0.1f);
    EXPECT_TRUE(shortLived.held);
    shortLived.alive = false;
    Behavior("Fade In").Update(shortLived, manager, 0.1f);
    EXPECT_FALSE(shortLived.held) << "released in the tick its life ends";
}

TEST_F(ParticleBehaviorTest, FadeOutHoldsADeadParticleWhileItFadesAndFinishesANonLoopingManager)
{
    ParticleManager& manager = Manager({{"Loop", false}});
    Particle particle = Fresh(10.0f);
    particle.alive = true;
    Behavior("Fade Out").Update(particle, manager, 0.1f);
    EXPECT_FALSE(particle.held) << "alive: nothing";
    EXPECT_FALSE(manager.finished);
    particle.alive = false;
    Behavior("Fade Out").Update(particle, manager, 0.1f);
    EXPECT_TRUE(particle.held);
    EXPECT_EQ(particle.colorRate.a, -0.05f);
    EXPECT_TRUE(manager.finished);
    int ticks = 0;
    // The cap on ticks ends the test with a failure instead of an endless loop if the particle is
    // never released. From alpha 1 at 0.5 a second the fade takes 2 s, or 20 ticks, give or take
    // one for rounding.
    while (particle.held && ticks < 100)
    {
        particle.Update(0.1f);
        Behavior("Fade Out").Update(particle, manager, 0.1f);
        ++ticks;
    }
    EXPECT_EQ(particle.color.a, 0.0f);
    EXPECT_GE(ticks, 19) << "alpha falls by 0.5 a second";
    EXPECT_LE(ticks, 21);

    ParticleManager& looping = Manager({{"Loop", true}});
    Particle other = Fresh(10.0f);
    // An existing rate keeps its magnitude and only changes sign. The default of -0.05 applies
    // when the rate was 0, as in the first half of this test.
    other.colorRate.a = 0.2f;
    Behavior("Fade Out").Update(other, looping, 0.1f);
    EXPECT_EQ(other.colorRate.a, -0.2f) << "a rising alpha is turned around";
    EXPECT_FALSE(looping.finished);
}

TEST_F(ParticleBehaviorTest, ScaleUpGrowsFromOneByOneBackToTheDrawnSize)
{
    ParticleManager& manager = Manager(json::object());
    Particle particle = Fresh(10.0f);
    particle.alive = true;
    Behavior("Scale Up").OnSpawn(particle, manager);
    EXPECT_EQ(particle.size, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(particle.sizeRate, 0.25f);
    particle.Update(1.0f);
    Behavior("Scale Up").Update(particle, manager, 1.0f);
    EXPECT_EQ(particle.size, glm::vec2(3.5f, 3.5f)) << "2.5 a second at speed 10";
    EXPECT_TRUE(particle.held);
    // Growth goes 1 + 2.5 per second, so the eighth second in total reaches 21, the first value
    // not below 20. The size is not cut back to 20, hence the upper limit of 23, and without a
    // stop it would reach 28.5.
    for (int tick = 0; tick < 10; ++tick)
    {
        particle.Update(1.0f);
        Behavior("Scale Up").Update(particle, manager, 1.0f);
    }
    EXPECT_EQ(particle.sizeRate, 0.0f);
    EXPECT_GE(particle.size.x, 20.0f);
    EXPECT_LT(particle.size.x, 23.0f) << "stops once it reaches 20 by 20";
}

TEST_F(ParticleBehaviorTest, ScaleDownShrinksADeadParticleAndReleasesItBelowHalfAUnit)
{
    ParticleManager& manager = Manager({{"Loop", true}});
    Particle particle = Fresh(10.0f);
    particle.size = {10.0f, 10.0f};
    particle.alive = false;
    Behavior("Scale Down").Update(particle, manager, 0.1f);
    EXPECT_TRUE(particle.held);
    EXPECT_EQ(particle.sizeRate, -0.25f);
    EXPECT_FALSE(manager.finished) << "a looping manager goes on";
    int ticks = 0;
    // Each tick removes 0.25 x 10 x 0.1 = 0.25, so going from 10 to 0.5 takes 38 ticks, with some
    // room for rounding.
    while (particle.held && ticks < 200)
    {
        particle.Update(0.1f);
        Behavior("Scale Down").Update(particle, manager, 0.1f);
        ++ticks;
    }
    EXPECT_FALSE(particle.held);
    EXPECT_LE(particle.size.x, 0.5f);
    EXPECT_GE(ticks, 37) << "2.5 a second from 10 to 0.5";
    EXPECT_LE(ticks, 40);
    // Release and stop are separate conditions: the particle may be let go at about 0.5, and this
    // further tick takes it clearly below that, where the rate becomes 0.
    particle.Update(0.1f);
    Behavior("Scale Down").Update(particle, manager, 0.1f);
    EXPECT_EQ(particle.sizeRate, 0.0f) << "below half a unit on both sides the shrinking stops";
}

TEST_F(ParticleBehaviorTest, HueShiftBouncesItsOwnChannelBetweenTheColourBounds)
{
    ParticleManager& manager = Manager(
        {{"Loop", true},
         {"Color", {{"RLow", 0.5}, {"GLow", 0.2}, {"BLow", 0.5}, {"RHigh", 0.5}, {"GHigh", 0.8}, {"BHigh", 0.5}}}});
    // Green starts on its low bound and has a range to travel, while red has equal bounds and so
    // no rate at all.
    Particle particle = Fresh(10.0f);
    particle.color = {0.5f, 0.2f, 0.5f, 1.0f};
    Behavior("Hue Shift: Green").OnSpawn(particle, manager);
    Behavior("Hue Shift: Red").OnSpawn(particle, manager);
    EXPECT_EQ(particle.colorRate, glm::vec4(0.0f, 0.05f, 0.0f, 0.0f)) << "low equal to high: nothing";
    float lowest = 1.0f, highest = 0.0f;
    for (int tick = 0; tick < 100; ++tick)
    {
        particle.Update(0.1f);
        Behavior("Hue Shift: Green").Update(particle, manager, 0.1f);
        lowest = std::min(lowest, particle.color.g);
        highest = std::max(highest, particle.color.g);
    }
    // Green moves 0.05 a tick and crosses the range of 0.6 in about 12 ticks, so 100 ticks hold
    // several bounces. It may pass a bound by one step before turning, which the tolerance of 0.06
    // allows.
    EXPECT_NEAR(lowest, 0.2f, 0.06f);
    EXPECT_NEAR(highest, 0.8f, 0.06f);
    EXPECT_EQ(particle.color.r, 0.5f);

    ParticleManager& once = Manager(
        {{"Loop", false},
         {"Color", {{"RLow", 0.0}, {"GLow", 0.0}, {"BLow", 0.2}, {"RHigh", 1.0}, {"GHigh", 1.0}, {"BHigh", 0.4}}}});
    Particle blue = Fresh(10.0f);
    // Blue is put on its high bound directly, so a single Update is enough to reach the finishing
    // case.
    blue.color.b = 0.4f;
    Behavior("Hue Shift: Blue").Update(blue, once, 0.1f);
    EXPECT_TRUE(once.finished) << "without Loop the high bound finishes the manager";
}

TEST_F(ParticleBehaviorTest, TheSpinsDrawADirectionAndARateOfOneToFiveDegrees)
{
    ParticleManager& manager = Manager(json::object());
    // Spin is held in radians, positive for right and negative for left. The small tolerance
    // covers comparing a float with limits computed in double.
    const double degree = 3.14159265358979323846 / 180.0;
    int left = 0;
    for (int i = 0; i < 300; ++i)
    {
        Particle right = Fresh(1.0f), leftward = Fresh(1.0f), either = Fresh(1.0f);
        Behavior("Spin Right").OnSpawn(right, manager);
        Behavior("Spin Left").OnSpawn(leftward, manager);
        Behavior("Spin").OnSpawn(either, manager);
        EXPECT_GE(right.spin, 1.0 * degree - 1e-7);
        EXPECT_LE(right.spin, 5.0 * degree + 1e-7);
        EXPECT_LE(leftward.spin, -1.0 * degree + 1e-7);
        EXPECT_GE(leftward.spin, -5.0 * degree - 1e-7);
        EXPECT_GE(std::fabs(either.spin), 1.0 * degree - 1e-7);
        EXPECT_LE(std::fabs(either.spin), 5.0 * degree + 1e-7);
        left += either.spin < 0.0f ? 1 : 0;
    }
    // About 150 of the 300 plain spins should go left, so the limits are wide enough for chance
    // while still proving that both directions occur.
    EXPECT_GT(left, 100);
    EXPECT_LT(left, 200);
}

TEST_F(ParticleBehaviorTest, ScaleChangesNothing)
{
    ParticleManager& manager = Manager(json::object());
    Particle particle = Fresh(10.0f);
    particle.dirty = false;
    Behavior("Scale").OnSpawn(particle, manager);
    Behavior("Scale").Update(particle, manager, 1.0f);
    EXPECT_EQ(particle.velocity, glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(particle.size, glm::vec2(20.0f, 20.0f));
    EXPECT_FALSE(particle.dirty);
}

TEST_F(ParticleBehaviorTest, AManagersBehavioursRunOnEveryNewAndRecycledParticle)
{
    // Equal low and high values take the randomness out of speed and life. A fixed speed of 4
    // gives y = 1 + 4 = 5, and a life of 0 lets particles be recycled within a few steps.
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(
        {{"ParticleNumber", 5}, {"EmitterRate", 5}},
        {{"Behavior", {"Up"}}, {"Speed", {{"Low", 4.0}, {"High", 4.0}}}, {"Life", {{"Low", 0.0}, {"High", 0.0}}}}));
    for (const Particle* particle : emitter->manager->pool)
        EXPECT_EQ(particle->velocity, glm::vec2(1.0f, 5.0f));
    Steps(*emitter, 3); // released, died, recycled
    // The value also shows that the drift is reset before OnSpawn: a push on top of the old
    // velocity would give 9, and a reset without OnSpawn would leave 1.
    for (const Particle* particle : emitter->manager->pool)
        EXPECT_EQ(particle->velocity, glm::vec2(1.0f, 5.0f)) << "recycled particles get OnSpawn again";
}

} // namespace
} // namespace Vesk
