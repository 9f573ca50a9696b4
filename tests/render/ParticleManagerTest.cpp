// Emitters and their particle managers: the rate rule, pools and bursts, finishing and looping, pool
// resizing, range setters, JSON forms and kind changes, and the particle step itself.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/Transform.hpp"
#include "render/ParticleBehavior.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "render/ParticleOrigin.hpp"
#include "render/SourceShape.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteShape.hpp"
#include "support/ParticleWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Drives emitters in steps of 1/30 s and reads the outcome from their manager's pool, whose
// particles stay in place and only switch between alive and idle. A burst wakes idle particles,
// Update ages the live ones, and the manager's finished flag together with the live count decides
// when the emitter goes off. StartedEmitter hands back an emitter that can be updated at once,
// while one from MakeEmitter is either given to Object or deleted by the test. Settings reach
// particles through JSON, setters or direct property writes, and the tests compare those routes.
class ParticleManagerTest : public Test::ParticleWorld
{
};

// Steps until the live count changes; answers the steps taken (or -1 after limit steps).
int StepsUntilLiveChanges(Emitter& emitter, int limit)
{
    // The starting count is taken before the first update, so a burst in that very update is
    // reported as 1. Deaths count as a change too, so callers need lives longer than the wait.
    const std::size_t before = emitter.manager->LiveCount();
    for (int i = 1; i <= limit; ++i)
    {
        emitter.Update(1.0f / 30.0f);
        if (emitter.manager->LiveCount() != before)
            return i;
    }
    return -1;
}

// An explicit EmitterRate is absent here, so Start derives one from pool size and mean life: 100 /
// 5.5 = 18.18, cut to 18. The first burst then wakes 18 + 1 = 19 particles and the second brings
// the count to 19 + 18 = 37.
TEST_F(ParticleManagerTest, TheDefaultEmitterDerivesItsRateAndReleasesOneMoreOnTheFirstBurst)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(json::object(), json::object()));
    ASSERT_EQ(emitter->manager->pool.size(), 100u);
    EXPECT_EQ(*emitter->emitterRate, 18) << "100 over the mean life 5.5, truncated";
    EXPECT_EQ(emitter->Serialize().value["EmitterRate"], 18) << "the derived rate is written back";
    // By now the rate is no longer zero, so this start has nothing to derive.
    emitter->Start();
    EXPECT_EQ(*emitter->emitterRate, 18) << "a second start keeps it";

    emitter->Update(1.0f / 30.0f);
    EXPECT_EQ(emitter->manager->LiveCount(), 19u) << "the first burst after a reset releases n + 1";
    // 0.5 s is 15 steps of 1/30 s. The window of 15 to 17 leaves room for float rounding and for
    // the step on which the timer is found to have run out.
    const int steps = StepsUntilLiveChanges(*emitter, 30);
    EXPECT_GE(steps, 15);
    EXPECT_LE(steps, 17) << "the next burst comes after EmissionTimer 0.5 s";
    EXPECT_EQ(emitter->manager->LiveCount(), 37u) << "later bursts release n";
}

// A mean life of 0 would make the rule divide by zero. Taking it as 1 gives 40 / 1 = 40, so the
// whole pool is released each second's worth of life.
TEST_F(ParticleManagerTest, ZeroLifeCountsAsOneInTheRateRule)
{
    Emitter* emitter = StartedEmitter(
        Vesk::Test::ShapeEmitter({{"ParticleNumber", 40}}, {{"Life", {{"Low", 0.0}, {"High", 0.0}}}}));
    EXPECT_EQ(*emitter->emitterRate, 40);
}

// Two separate events end a non-looping effect: finished is set by the burst that uses up the
// pool, and the emitter disables itself only later, when no particle is alive. Switching off at
// the first event would cut the last particles short.
TEST_F(ParticleManagerTest, WithoutLoopTheBurstAtThePoolsEndFinishesAndTheEmitterSwitchesOffOnceAllHaveDied)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(
        {{"EmitterRate", 18}, {"EmissionTimer", 0.1}}, {{"Loop", false}, {"Life", {{"Low", 2.0}, {"High", 2.0}}}}));
    ParticleManager& manager = *emitter->manager;
    // Records the live count only when it moves, so each entry stands for one burst. The equal 2 s
    // lives rule out deaths during the loop, which spans at most 1 s.
    std::vector<std::size_t> counts;
    for (int i = 0; i < 30 && !manager.finished; ++i)
    {
        const std::size_t before = manager.LiveCount();
        emitter->Update(1.0f / 30.0f);
        if (manager.LiveCount() != before)
            counts.push_back(manager.LiveCount());
    }
    // The first burst gives 19, four more add 18 each up to 91, and the sixth finds only 9 idle
    // particles left, so it is cut to what remains.
    EXPECT_EQ(counts, (std::vector<std::size_t>{19, 37, 55, 73, 91, 100}));
    EXPECT_TRUE(manager.finished);
    EXPECT_TRUE(emitter->IsEnabled()) << "particles are still alive";

    // 90 steps are 3 s, enough for the last burst's 2 s lives to run out along with the extra step
    // a particle gets past its life.
    Steps(*emitter, 90);
    EXPECT_EQ(manager.LiveCount(), 0u);
    EXPECT_FALSE(emitter->IsEnabled());
    EXPECT_EQ(manager.pool.size(), 100u) << "dead particles are recycled in place";
}

// Uses the same burst timing as the non-looping case, but the pool running dry must not set
// finished, since dead particles return to it and later bursts need them.
TEST_F(ParticleManagerTest, WithLoopEmissionNeverFinishesAndRecycledParticlesAreReleasedAgain)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(
        {{"EmitterRate", 18}, {"EmissionTimer", 0.1}}, {{"Loop", true}, {"Life", {{"Low", 2.0}, {"High", 2.0}}}}));
    ParticleManager& manager = *emitter->manager;
    Steps(*emitter, 40); // 1.33 s: full, nothing has died yet
    EXPECT_EQ(manager.LiveCount(), 100u);
    EXPECT_FALSE(manager.finished) << "a burst at a full pool releases nothing and finishes nothing";
    Steps(*emitter, 40); // the first ones died at 2 s and came back
    EXPECT_FALSE(manager.finished);
    EXPECT_TRUE(emitter->IsEnabled());
    // A life above 1 s proves a second release. A particle first released no later than step 40
    // has aged at least 40 / 30 = 1.33 s by step 80, which leaves at most 0.67 s of its 2 s.
    std::size_t released = 0;
    for (const Particle* particle : manager.pool)
        released += particle->alive && particle->life > 1.0f ? 1 : 0;
    EXPECT_GT(released, 0u) << "recycled particles were released by later bursts";
}

// Shrinking and growing take different paths in ResetPool: a smaller size discards every particle,
// a larger one keeps those present. Code holding a Particle pointer across a shrink would
// therefore be left with one that is no longer in the pool.
TEST_F(ParticleManagerTest, ResizingThePoolRebuildsWhenShrinkingAndAppendsWhenGrowing)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter({{"EmitterRate", 5}}, json::object()));
    ParticleManager& manager = *emitter->manager;
    // behaviorInterval serves as a tag here, with -123 as a value that a new particle does not
    // get. Both lambdas walk manager.pool when called, so they see the pool as it is after a
    // reset.
    auto mark = [&] {
        for (Particle* particle : manager.pool)
            particle->behaviorInterval = -123.0f;
    };
    auto marked = [&] {
        std::size_t n = 0;
        for (const Particle* particle : manager.pool)
            n += particle->behaviorInterval == -123.0f ? 1 : 0;
        return n;
    };
    // The property is written first and ResetPool called after it, because the pool is brought to
    // the new size by the reset.
    mark();
    *emitter->particleNumber = 50;
    manager.ResetPool();
    EXPECT_EQ(manager.pool.size(), 50u);
    EXPECT_EQ(marked(), 0u) << "a smaller pool is made anew";

    // The rebuilt particles carry no tag, so they are tagged again before growing. Afterwards 50
    // tagged out of 60 shows that the old ones survived.
    mark();
    *emitter->particleNumber = 60;
    manager.ResetPool();
    EXPECT_EQ(manager.pool.size(), 60u);
    EXPECT_EQ(marked(), 50u) << "the 50 keep their state, 10 are appended";
}

// The extra particle of the first burst does not depend on the rate: with n = 0 it gives 0 + 1 =
// 1. A rate of -3 gives 1 as well, not -2, so a negative rate adds nothing and takes nothing away.
TEST_F(ParticleManagerTest, ARateOfZeroOrLessReleasesOnlyTheFirstParticle)
{
    for (int rate : {-3, 0})
    {
        // Rate 0 is derived at start; set it afterwards to see the burst rule itself.
        Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter({{"EmissionTimer", 0.05}}, json::object()));
        *emitter->emitterRate = rate;
        // Ten steps cover 0.33 s, several times the 0.05 s timer, so later bursts do come due and
        // are seen to release nothing.
        Steps(*emitter, 10);
        EXPECT_EQ(emitter->manager->LiveCount(), 1u) << rate;
    }
}

// With no particles the live count is 0 from the start, so a switch-off rule that looked at the
// count alone would disable this emitter at once. Loop is false because that is the mode in which
// an emitter can switch off.
TEST_F(ParticleManagerTest, AnEmptyPoolReleasesNothingAndNeverSwitchesTheEmitterOff)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", 0}}, {{"Loop", false}}));
    Steps(*emitter, 60);
    EXPECT_TRUE(emitter->manager->pool.empty());
    EXPECT_TRUE(emitter->IsEnabled());
}

// The value is corrected in the property itself, not just when the pool is built, so later readers
// of ParticleNumber see 0 as well.
TEST_F(ParticleManagerTest, ANegativeParticleNumberFromAFileIsTracedAndTakenAsZero)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", -7}}, json::object()));
    // Comes before the traces are searched below.
    Deliver();
    EXPECT_EQ(*emitter->particleNumber, 0);
    EXPECT_TRUE(emitter->manager->pool.empty());
    EXPECT_TRUE(traces->Contains("Emitter \"ParticleNumber\" -7 is negative: the pool is empty.", 2));
}

// The stored count stays within 3 to 65533, both ends included: 0 becomes 3 and 100000 becomes
// 65533.
TEST_F(ParticleManagerTest, MeshVerticesAreClampedLikeCircleSegments)
{
    const std::pair<int, int> cases[] = {{-5, 3}, {0, 3}, {3, 3}, {16, 16}, {65533, 65533}, {100000, 65533}};
    for (const auto& [read, stored] : cases)
    {
        // The clamp must hold on both ways in, reading JSON and calling SetMesh, so each value
        // goes through both. The emitter is never placed on an object and is deleted at the end of
        // each round.
        Emitter* emitter = MakeEmitter(Vesk::Test::ShapeEmitter(json::object(), {{"Mesh", "Circle"}, {"MeshVertices", read}}));
        EXPECT_EQ(emitter->manager->MeshVertices(), stored) << read;
        emitter->manager->SetMesh("Circle", read);
        EXPECT_EQ(emitter->manager->MeshVertices(), stored) << read;
        delete emitter;
    }
}

// Each setter raises a negative high bound to 0, then forces low into 0 to high. High wins a
// conflict: (5, 2) becomes (2, 2) instead of being swapped, and (4, -2) ends as (0, 0).
TEST_F(ParticleManagerTest, RangeSettersClampAndStoreIntoThePropertiesAndTheCache)
{
    struct Case
    {
        float low, high, storedLow, storedHigh;
    };
    // The pair (2, 250) passes unchanged, so none of the bounds checked for it has an upper limit
    // at or below 250.
    const Case cases[] = {{5, 2, 2, 2}, {-1, 3, 0, 3}, {4, -2, 0, 0}, {1, 4, 1, 4}, {0, 0, 0, 0}, {2, 250, 2, 250}};
    ParticleManager& manager = *StartedEmitter(Vesk::Test::ShapeEmitter(json::object(), json::object()))->manager;
    for (const Case& c : cases)
    {
        manager.SetLifeRange(c.low, c.high);
        EXPECT_EQ(manager.life->first, c.storedLow) << c.low << " " << c.high;
        EXPECT_EQ(manager.life->second, c.storedHigh);
        // The property is what gets written out, while the cached range is what new particles are
        // drawn from. A setter that updated just one would make the saved form and the effect
        // disagree.
        EXPECT_EQ(manager.lifeRange.low, c.storedLow);
        EXPECT_EQ(manager.lifeRange.high, c.storedHigh);
        manager.SetAngleRange(c.low, c.high);
        EXPECT_EQ(manager.angle->first, c.storedLow);
        manager.SetSpeedRange(c.low, c.high);
        EXPECT_EQ(manager.speedRange.high, c.storedHigh);
        manager.SetIntervalRange(c.low, c.high);
        EXPECT_EQ(manager.interval->second, c.storedHigh);
    }
    // The arguments run width low, height low, width high, height high, and each axis is clamped
    // by itself: width 30 falls to its high of 20, height -1 rises to 0.
    manager.SetSizeRange(30, -1, 20, 5);
    EXPECT_EQ(manager.size->values, (std::array<float, 4>{20, 0, 20, 5}));
    // Each channel follows the same rule, so red 0.5 drops to its high of 0.2 and green -1 rises
    // to 0. The fourth component goes to the separate alpha property, where low 1.0 drops to 0.5.
    manager.SetColorRange({0.5f, -1.0f, 0.2f, 1.0f}, {0.2f, 0.7f, 3.0f, 0.5f});
    EXPECT_EQ(manager.color->values, (std::array<float, 6>{0.2f, 0.0f, 0.2f, 0.2f, 0.7f, 3.0f}));
    EXPECT_EQ(manager.alpha->first, 0.5f);
    EXPECT_EQ(manager.alpha->second, 0.5f);
    EXPECT_EQ(manager.colorRange.high.b, 3.0f) << "colour has no upper bound";
}

// Every range has equal ends, which takes the chance out of the draw and allows exact comparison.
// The origin is a detached point at (0, 0), so the spawn position is the emitter's own (100, -20).
TEST_F(ParticleManagerTest, NewParticlesAreDrawnFromTheCachedRanges)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(
        json::object(), {{"Speed", {{"Low", 3.0}, {"High", 3.0}}},
                         {"Size", {{"WidthLow", 8.0}, {"HeightLow", 2.0}, {"WidthHigh", 8.0}, {"HeightHigh", 2.0}}},
                         {"UniformSize", false},
                         {"Angle", {{"Low", 90.0}, {"High", 90.0}}},
                         {"Life", {{"Low", 4.0}, {"High", 4.0}}},
                         {"Color", {{"RLow", 0.5}, {"GLow", 0.5}, {"BLow", 0.5}, {"RHigh", 0.5}, {"GHigh", 0.5}, {"BHigh", 0.5}}},
                         {"OriginPoint", {{"X", 0.0}, {"Y", 0.0}}},
                         {"Attached", false}}),
        100.0f, -20.0f);
    for (const Particle* particle : emitter->manager->pool)
    {
        EXPECT_EQ(particle->speed, 3.0f);
        EXPECT_EQ(particle->size, glm::vec2(8.0f, 2.0f));
        EXPECT_EQ(particle->startSize, glm::vec2(8.0f, 2.0f));
        EXPECT_NEAR(particle->angle, 1.5707963f, 1e-6f) << "degrees are stored as radians";
        EXPECT_EQ(particle->life, 4.0f);
        EXPECT_EQ(particle->color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
        EXPECT_EQ(particle->position, glm::vec2(100.0f, -20.0f)) << "the emitter's world position";
        EXPECT_EQ(particle->velocity, glm::vec2(1.0f, 1.0f));
        EXPECT_FALSE(particle->alive);
    }
    // The flag affects particles when they are drawn again, so one is reinitialised by hand. The
    // copied width lands in size only; startSize keeps the drawn height of 2.
    emitter->manager->SetUniformSize(true);
    emitter->manager->ReinitParticle(*emitter->manager->pool[0]);
    EXPECT_EQ(emitter->manager->pool[0]->size, glm::vec2(8.0f, 8.0f)) << "UniformSize copies the width";
    EXPECT_EQ(emitter->manager->pool[0]->startSize, glm::vec2(8.0f, 2.0f));
}

// A bad name is tolerated but a bad type is not. Of the three names one is unknown and one
// repeated, leaving a single behaviour, while a bare string or a list of numbers throws while the
// emitter is being built.
TEST_F(ParticleManagerTest, TheBehaviorListSkipsUnknownNamesAndCollapsesDuplicates)
{
    Emitter* emitter = MakeEmitter(
        Vesk::Test::ShapeEmitter(json::object(), {{"Behavior", {"Fade Out", "Wobble", "Fade Out"}}}));
    ASSERT_EQ(emitter->manager->behaviors.size(), 1u);
    EXPECT_NE(emitter->manager->FindBehavior(Hash_String("Fade Out")), nullptr);
    delete emitter;

    EXPECT_THROW(MakeEmitter(Vesk::Test::ShapeEmitter(json::object(), {{"Behavior", "Up"}})), json::type_error);
    EXPECT_THROW(MakeEmitter(Vesk::Test::ShapeEmitter(json::object(), {{"Behavior", {1, 2}}})), json::type_error);
}

// Changing kind builds a new manager from the registry's prototype: CloneFrom carries over what
// both kinds share, and the texture-only settings start at their defaults.
TEST_F(ParticleManagerTest, SwitchingShapeToTextureKeepsTheSharedSettingsAndDrawsWithASheet)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter(
        json::object(), {{"Behavior", {"Up", "Spin"}}, {"Speed", {{"Low", 4.0}, {"High", 9.0}}},
                         {"OriginCircle", {{"X", 1.0}, {"Y", 2.0}, {"Radius", 7.0}}}, {"Attached", false}}));
    ParticleManager* texture = ParticleManagerRegistry::Global().Find(ParticleManager::TextureName());
    ASSERT_NE(texture, nullptr);
    // CloneFrom reads the old manager, so it has to run before the emitter lets go of it; as the
    // argument of SetManager it does.
    emitter->SetManager(texture->CloneFrom(*emitter->manager, emitter));
    // Bound after SetManager on purpose: a reference taken earlier would still name the replaced
    // manager.
    ParticleManager& manager = *emitter->manager;
    EXPECT_EQ(manager.typeName, ParticleManager::TextureName());
    EXPECT_EQ(manager.speed->first, 4.0f);
    EXPECT_EQ(manager.speed->second, 9.0f);
    EXPECT_EQ(manager.behaviors.size(), 2u);
    EXPECT_EQ(manager.origin->GetName(), ParticleOrigin::CircleName());
    EXPECT_EQ(manager.origin->GetRadius(), 7.0f) << "an origin of the same kind is cloned whole";
    auto& textured = static_cast<ParticleManagerTexture&>(manager);
    EXPECT_EQ(textured.GetRows(), 1u);
    EXPECT_EQ(textured.GetTexture().str(), "");
    EXPECT_NE(dynamic_cast<SourceSheet*>(manager.source), nullptr);
    EXPECT_EQ(manager.pool.size(), 100u) << "SetManager resets the new pool";
    EXPECT_NE(dynamic_cast<ParticleTexture*>(manager.pool[0]), nullptr);
}

// The kind follows from which member is present, and the shader follows from the kind. A Shader
// entry in the JSON has no say: the second case asks for Color and still ends with
// ParticleTexture.
TEST_F(ParticleManagerTest, TheManagerKindComesFromTheJsonAndSetsTheShader)
{
    struct Case
    {
        json emitter;
        const char* kind;
        const char* shader;
    };
    // With both members present Shape wins, even when Shader says Texture. In the last case
    // Texture is just a value and not a member name, so the result is the Shape fallback.
    const Case cases[] = {
        {{{"Shader", "Texture"}, {"Shape", json::object()}, {"Texture", json::object()}}, "Shape", "ParticleColor"},
        {{{"Shader", "Color"}, {"Texture", {{"Rows", 2}}}}, "Texture", "ParticleTexture"},
        {{{"Shader", "Texture"}}, "Shape", "ParticleColor"},
    };
    for (const Case& c : cases)
    {
        Emitter* emitter = MakeEmitter(c.emitter);
        ASSERT_NE(emitter->manager, nullptr);
        EXPECT_EQ(emitter->manager->typeName.str(), c.kind) << c.emitter.dump();
        EXPECT_EQ(emitter->shader->text, c.shader);
        EXPECT_TRUE(emitter->dirty);
        delete emitter;
    }
}

// A missing kind still yields a manager object, so updates and visibility checks have something to
// call. It ignores the ParticleNumber of 10 and keeps its pool empty even after Start and 30
// steps.
TEST_F(ParticleManagerTest, AnEmitterNamingNoKindGetsAnInertManager)
{
    Emitter* emitter = MakeEmitter(json{{"ParticleNumber", 10}});
    Object(0, 0, 1, 1, {emitter});
    EXPECT_TRUE(emitter->IsInView(nullptr)) << "an Emitter with a manager is always visible";
    emitter->Start();
    Steps(*emitter, 30);
    EXPECT_TRUE(emitter->manager->pool.empty());
    // There is no source to rebuild, so this leaves a trace and still clears dirty; otherwise the
    // emitter would stay marked for a rebuild that cannot succeed.
    emitter->RebuildSource();
    EXPECT_TRUE(traces->Contains("Source Shape was not allocated in constructor.", 1));
    EXPECT_FALSE(emitter->dirty);

    // The registry's prototype is the one emitter here without a manager, and IsInView has to
    // answer false for it instead of reaching through the null pointer.
    Emitter* prototype = static_cast<Emitter*>(ComponentRegistry::Global().Find(Hash_String("Emitter")));
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->manager, nullptr);
    EXPECT_FALSE(prototype->IsInView(nullptr));
}

// Writing and reading must be inverse: a second Serialize gives the same JSON as the first. Diffs
// against an equal emitter then shrink to the behaviour list, and later edits show up as just the
// members they touch.
TEST_F(ParticleManagerTest, AnEmitterReadBackFromItsFullFormHasTheSameSettings)
{
    Emitter* emitter = MakeEmitter(
        {{"ParticleNumber", 30},
         {"EmitterRate", 4},
         {"LayerType", "Foreground"},
         {"Texture",
          {{"Texture", "./Kolt_Assets/Art_Assets/VFX/Embers.png"},
           {"Rows", 2},
           {"Columns", 2},
           {"Behavior", {"Fade Out", "Up"}},
           {"OriginRectangle", {{"X", 0.0}, {"Y", 0.5}, {"Width", 1.0}, {"Height", 0.25}}},
           {"Attached", true},
           {"Sequence", {{"Name", "Sparkle"}, {"Loop", true}, {"Array", {{{"Frame", 1}, {"Delay", 0.1}}}}}}}}});
    // Members absent from the input, such as MeshVertices, are written with their defaults, so the
    // full form does not depend on a reader having the same ones.
    const NamedJson written = emitter->Serialize();
    EXPECT_EQ(written.name.str(), "Emitter");
    ASSERT_TRUE(written.value.contains("Texture"));
    const json& member = written.value["Texture"];
    EXPECT_EQ(member["Behavior"], json::array({"Up", "Fade Out"})) << "names in run order (by hash)";
    EXPECT_EQ(member["OriginRectangle"]["Height"], 0.25);
    EXPECT_EQ(member["Attached"], true);
    EXPECT_EQ(member["MeshVertices"], 16);

    Emitter* read = MakeEmitter(written.value);
    EXPECT_EQ(read->Serialize().value, written.value);
    EXPECT_TRUE(read->SerializeDiff(*emitter).contains("Texture")) << "the manager member is always written";
    // The list cannot be left out as unchanged, because a manager read from JSON starts with no
    // behaviours and takes only those listed.
    EXPECT_EQ(read->SerializeDiff(*emitter)["Texture"], json({{"Behavior", {"Up", "Fade Out"}}}))
        << "only the behaviour list, in full, when nothing differs";
    // The setters change the read copy alone and the original stays as the reference. The origin's
    // X and Y still match it, so only Width and Height appear in the diff.
    read->manager->SetSpeedRange(1, 2);
    read->manager->origin->SetSize(3, 3);
    const json diff = read->SerializeDiff(*emitter)["Texture"];
    EXPECT_EQ(diff["Speed"], json({{"Low", 1.0}, {"High", 2.0}}));
    EXPECT_EQ(diff["OriginRectangle"], json({{"Width", 3.0}, {"Height", 3.0}}));
    delete read;
    delete emitter;
}

// CreateFromJson on an existing emitter uses it as the template: ParticleNumber 12 and Loop false
// come through although the JSON names only Speed. Behaviours are the exception and must be
// repeated, whereas Clone carries them along.
TEST_F(ParticleManagerTest, ALevelObjectsEmitterReadsItsDifferencesOverItsArchetypes)
{
    Emitter* archetype = MakeEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", 12}}, {{"Behavior", {"Up"}}, {"Loop", false}}));
    auto* level = static_cast<Emitter*>(archetype->CreateFromJson({{"Shape", {{"Speed", {{"Low", 1.0}, {"High", 1.0}}}}}}));
    EXPECT_EQ(*level->particleNumber, 12);
    EXPECT_FALSE(level->manager->Loop()) << "the archetype's values are the defaults";
    EXPECT_EQ(level->manager->speed->second, 1.0f);
    EXPECT_TRUE(level->manager->behaviors.empty()) << "a manager read from JSON has only the listed behaviours";
    auto* copy = static_cast<Emitter*>(archetype->Clone());
    EXPECT_EQ(copy->manager->behaviors.size(), 1u) << "a clone copies the behaviour set";
    EXPECT_NE(copy->manager, archetype->manager);
    delete copy;
    delete level;
    delete archetype;
}

// Update tests the life left by the previous step before taking time off. The first step goes from
// 0.02 to about -0.013 with the particle still alive, and the second finds it below 0 and ends it.
TEST_F(ParticleManagerTest, AParticleLivesOneStepPastItsLife)
{
    Particle particle(0.02f, false, false, glm::vec4(0.5f), glm::vec2(0.0f), glm::vec2(4.0f), 0.0f, 1.0f, 1.0f, true);
    particle.alive = true;
    particle.Update(1.0f / 30.0f);
    EXPECT_LT(particle.life, 0.0f);
    EXPECT_TRUE(particle.alive) << "still drawn for this frame";
    particle.Update(1.0f / 30.0f);
    EXPECT_FALSE(particle.alive);
}

// One long step makes the sums easy to follow. Position moves by velocity alone, from 0 to (3,
// -6), while size and angle move at twice their rates here: 1 - 2 = -1 and 0 + 2 * 0.5 = 1.
TEST_F(ParticleManagerTest, TheParticleStepMovesFadesGrowsAndSpinsByItsRates)
{
    Particle particle(5.0f, false, false, glm::vec4(0.9f, 0.5f, 0.1f, 1.0f), glm::vec2(0.0f), glm::vec2(1.0f), 0.0f,
                      2.0f, 1.0f, true);
    particle.velocity = {3.0f, -6.0f};
    particle.colorRate = {1.0f, 0.0f, -1.0f, 0.0f};
    particle.sizeRate = -1.0f;
    particle.spin = 0.5f;
    particle.Update(1.0f);
    EXPECT_EQ(particle.position, glm::vec2(3.0f, -6.0f));
    EXPECT_EQ(particle.color, glm::vec4(1.0f, 0.5f, 0.0f, 1.0f)) << "channels stay in [0, 1]";
    EXPECT_EQ(particle.size, glm::vec2(-1.0f, -1.0f)) << "sizes have no lower bound";
    EXPECT_FLOAT_EQ(particle.angle, 1.0f);
    EXPECT_FLOAT_EQ(particle.life, 4.0f);
    EXPECT_FLOAT_EQ(particle.behaviorTimer, 0.0f);
    // The timer stood at exactly 0, which is not below 0, so this step does not reload it. The
    // next one starts from -0.5, reloads to 1.0 first and then subtracts 0.25, giving 0.75.
    particle.Update(0.5f);
    EXPECT_FLOAT_EQ(particle.behaviorTimer, -0.5f);
    particle.Update(0.25f);
    EXPECT_FLOAT_EQ(particle.behaviorTimer, 0.75f) << "reloaded from the interval once below 0";

    // glm indexes the column first, so model[3] holds the translation and model[0][0] is the
    // scaled cosine of the rotation.
    const glm::mat4& model = particle.ModelMatrix();
    EXPECT_FLOAT_EQ(model[3][0], particle.position.x);
    EXPECT_FLOAT_EQ(model[0][0], particle.size.x * std::cos(particle.angle));
}

// Lives of 50 s keep age out of the picture, so only the Sequence can end the effect. Reaching the
// last cell sets finished and idles all particles at once, which is why frame 3 never shows up.
TEST_F(ParticleManagerTest, ANonLoopingSequenceEndsTheEffectWhenItReachesItsLastCell)
{
    Emitter* emitter = StartedEmitter(
        {{"ParticleNumber", 20},
         {"EmitterRate", 10},
         {"Texture",
          {{"Rows", 2},
           {"Columns", 2},
           {"Life", {{"Low", 50.0}, {"High", 50.0}}},
           {"Loop", false},
           {"Sequence",
            {{"Name", "Burst"},
             {"Loop", false},
             {"Array", {{{"Frame", 2}, {"Delay", 0.05}}, {{"Frame", 1}, {"Delay", 0.05}}, {{"Frame", 3}, {"Delay", 0.05}}}}}}}}});
    auto& manager = static_cast<ParticleManagerTexture&>(*emitter->manager);
    EXPECT_EQ(manager.pool[0]->GetFrame(), 2) << "new particles start on the Sequence's first frame";
    std::vector<int> shown;
    for (int i = 0; i < 12 && !manager.finished; ++i)
    {
        emitter->Update(1.0f / 30.0f);
        // Skips repeats, so a frame held over several steps is listed once. The live check keeps
        // out the final step, on which the particles have already gone idle.
        if (manager.LiveCount() > 0 && (shown.empty() || shown.back() != manager.pool[0]->GetFrame()))
            shown.push_back(manager.pool[0]->GetFrame());
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 1})) << "the last cell is never shown";
    EXPECT_TRUE(manager.finished);
    EXPECT_EQ(manager.LiveCount(), 0u) << "every particle went idle";
    Steps(*emitter, 10);
    EXPECT_EQ(manager.LiveCount(), 0u) << "nothing more until the next Emit";
    EXPECT_FALSE(emitter->IsEnabled());

    // Emit restarts everything the end had stopped: it enables the emitter, clears sequenceDone
    // and releases a first burst of 10 + 1 = 11 without waiting for an Update.
    emitter->Emit();
    EXPECT_TRUE(emitter->IsEnabled());
    EXPECT_FALSE(manager.sequenceDone);
    EXPECT_EQ(manager.LiveCount(), 11u);
    // Two steps are 0.067 s, past the first cell's delay of 0.05 s but short of the 0.1 s at which
    // the second ends.
    Steps(*emitter, 2);
    EXPECT_EQ(manager.pool[0]->GetFrame(), 1) << "the Sequence plays again";
}

// Y is random in both rounds and only X varies. A non-random axis takes the sprite's flip at Emit,
// but when both are random the flips drawn with the particles stay as they are.
TEST_F(ParticleManagerTest, EmitCopiesTheSpritesFlipsUnlessBothAxesAreRandom)
{
    for (bool randomX : {false, true})
    {
        auto* sprite = new SpriteShape;
        sprite->SetFlipX(true);
        sprite->SetFlipY(true);
        Emitter* emitter = MakeEmitter(Vesk::Test::ShapeEmitter(
            {{"ParticleNumber", 10}, {"EmitterRate", 1}},
            {{"Random Flip", {{"X", randomX}, {"Y", true}}}}));
        // The sprite has to sit on the same object as the emitter before Emit, which looks there
        // for the flips to copy.
        Object(0, 0, 1, 1, {sprite, emitter});
        emitter->Start();
        std::vector<std::pair<bool, bool>> before;
        for (const Particle* particle : emitter->manager->pool)
            before.emplace_back(particle->flipX, particle->flipY);
        emitter->Emit();
        // Rate 1 makes the burst release 1 + 1 = 2 particles, so the check begins after the first
        // two and covers idle ones.
        for (std::size_t i = 2; i < emitter->manager->pool.size(); ++i)
        {
            const Particle* particle = emitter->manager->pool[i];
            if (randomX)
                EXPECT_EQ(std::make_pair(particle->flipX, particle->flipY), before[i]) << "both random: untouched";
            else
                EXPECT_TRUE(particle->flipX) << "X copied from the sprite, Y drawn at random";
        }
    }
}

// Live particles must not jump when the emitter moves, so while it is enabled only idle ones are
// placed again. Once it is disabled that distinction is dropped.
TEST_F(ParticleManagerTest, PlaceAtOriginMovesOnlyIdleParticlesWhileEnabled)
{
    Emitter* emitter = StartedEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", 10}, {"EmitterRate", 2}},
                                                         {{"OriginPoint", {{"X", 0.0}, {"Y", 0.0}}}, {"Attached", false}}));
    emitter->Update(1.0f / 30.0f); // three alive
    emitter->transform->position = {50.0f, 60.0f};
    emitter->manager->PlaceAtOrigin();
    // Compares two truths at once: a particle is near the new position exactly when it is idle.
    // The three live ones have moved for a single step and are still far from x = 50.
    for (const Particle* particle : emitter->manager->pool)
        EXPECT_EQ(particle->position.x > 40.0f, !particle->alive);
    emitter->SetEnabled(false);
    emitter->manager->PlaceAtOrigin();
    for (const Particle* particle : emitter->manager->pool)
        EXPECT_EQ(particle->position, glm::vec2(50.0f, 60.0f)) << "a disabled emitter moves every particle";
}

// The flips come from shared generator state, so the lambda seeds right before drawing. Any other
// RandomFlip call in between would shift the run and break the repeat.
TEST_F(ParticleManagerTest, ASeedRepeatsTheFlipsAfterIt)
{
    const auto flips = [](std::uint32_t seed) {
        SeedRandomFlip(seed);
        std::vector<int> values;
        for (int i = 0; i < 64; ++i)
            values.push_back(RandomFlip());
        return values;
    };
    EXPECT_EQ(flips(7), flips(7));
    EXPECT_NE(flips(7), flips(8));
}

TEST_F(ParticleManagerTest, RandomFlipAndRandomColorStayInTheirRanges)
{
    int ones = 0;
    for (int i = 0; i < 2000; ++i)
    {
        const int flip = RandomFlip();
        ASSERT_TRUE(flip == 0 || flip == 1);
        ones += flip;
    }
    // A fair flip gives 1000 ones on average with a deviation of about 22, so the limits of 150
    // either way are practically never crossed by chance.
    EXPECT_GT(ones, 850);
    EXPECT_LT(ones, 1150);
    for (int i = 0; i < 200; ++i)
    {
        // The ranges stick out on purpose: red starts below 0 and blue reaches 3, yet the results
        // stay within 0 to 1. Green has equal ends and so comes back as 0.2.
        const glm::vec4 c = RandomColor({-1.0f, 0.2f, 0.9f, 0.0f}, {0.5f, 0.2f, 3.0f, 1.0f});
        EXPECT_GE(c.r, 0.0f);
        EXPECT_LE(c.r, 0.5f);
        EXPECT_FLOAT_EQ(c.g, 0.2f);
        EXPECT_LE(c.b, 1.0f);
    }
}

} // namespace
} // namespace Vesk
