/*
 * Checks that causes and effects are made from JSON by their Type name, written back, compared and
 * copied. The two test classes are registered as prototypes before main runs; the tests reach them
 * through CreateCause and CreateEffect, the registries, or a PropertyVariables pair that reads and
 * writes both at once. What the Create functions hand back belongs to the caller, while a pair
 * owns its parts.
 */
#include <gtest/gtest.h>

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/PropertyVariables.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Test-only trigger halves, registered under names no game class uses.
template <const char* Type> class TestCause : public Cause
{
public:
    TestCause() : Cause(Type) {}
    TestCause(const TestCause&) = default;
    // The prototype lends only its type name; timer, doOnce and the rest come from the JSON or the
    // defaults, not from the prototype's values.
    TestCause(const TestCause& prototype, const json& object) : Cause(prototype.typeName, object) {}
    Component* CreateFromJson(const json& object) const override { return new TestCause(*this, object); }
    Component* Clone() const override { return new TestCause(*this); }
    NamedJson Serialize() const override
    {
        // The Type is added here because CreateCause needs it to pick a prototype: without it,
        // written JSON could not be read back.
        NamedJson base = Cause::Serialize();
        return NamedJson(base.name, MergeJson(json{{"Type", typeName.str()}}, base.value));
    }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
};

class TestEffect : public Effect
{
public:
    TestEffect() : Effect("TestEffect") {}
    TestEffect(const TestEffect&) = default;
    TestEffect(const TestEffect& prototype, const json& object) : Effect(prototype.typeName, object) {}
    Component* CreateFromJson(const json& object) const override { return new TestEffect(*this, object); }
    Component* Clone() const override { return new TestEffect(*this); }
    NamedJson Serialize() const override
    {
        NamedJson base = Effect::Serialize();
        return NamedJson(base.name, MergeJson(json{{"Type", typeName.str()}}, base.value));
    }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
    void Activate() override { activated = true; }
};

// A string literal cannot be a template argument, so the names are arrays with static storage, and
// each array makes TestCause a separate type.
constexpr char TimerName[] = "TestTimer";
constexpr char OtherName[] = "TestOther";
using TimerCause = TestCause<TimerName>;
using OtherCause = TestCause<OtherName>;

const RegisterPrototype<Cause, TimerCause> timerPrototype;
const RegisterPrototype<Cause, OtherCause> otherPrototype;
const RegisterPrototype<Effect, TestEffect> effectPrototype;

class TriggerTest : public Test::BusFixture
{
};

TEST_F(TriggerTest, CauseFromItsTypeHasDefaults)
{
    Cause* cause = nullptr;
    ASSERT_TRUE(CreateCause(json{{"Cause", {{"Type", "TestTimer"}}}}, "Cause", cause));
    // The caller owns the new cause, so it is wrapped at once and freed even if a later check ends
    // the test.
    std::unique_ptr<Cause> owned(cause);
    EXPECT_EQ(*cause->timer, -1.0f);
    EXPECT_FALSE(*cause->doOnce);
    EXPECT_TRUE(cause->IsEnabled());
    EXPECT_FALSE(cause->fired);
    EXPECT_EQ(cause->target, nullptr);
    EXPECT_TRUE(cause->GetName() == "TestTimer");
    EXPECT_NE(dynamic_cast<TimerCause*>(cause), nullptr);

    Cause* read = nullptr;
    ASSERT_TRUE(CreateCause(json{{"C", {{"Type", "TestTimer"}, {"Timer", 2}, {"DoOnce", true}, {"Enabled", false}}}},
                            "C", read));
    std::unique_ptr<Cause> ownedRead(read);
    EXPECT_EQ(*read->timer, 2.0f);
    EXPECT_TRUE(*read->doOnce);
    EXPECT_FALSE(read->IsEnabled());
}

TEST_F(TriggerTest, MissingMemberOrTypeMakesNothing)
{
    TimerCause keep;
    TestEffect keepEffect;
    Cause* cause = &keep;
    Effect* effect = &keepEffect;
    // No such member, a member without a Type, and a member that is no object: all three fail
    // without throwing.
    const json cases[] = {json{{"Other", 1}}, json{{"Cause", {{"Timer", 1}}}}, json{{"Cause", 5}}};
    for (const json& c : cases)
    {
        // The two functions differ on failure: CreateCause leaves the caller's pointer alone,
        // CreateEffect sets it to null. That is why effect is pointed at keepEffect again in each
        // round.
        EXPECT_FALSE(CreateCause(c, "Cause", cause)) << c;
        EXPECT_EQ(cause, &keep);
        effect = &keepEffect;
        EXPECT_FALSE(CreateEffect(c, "Cause", effect)) << c;
        EXPECT_EQ(effect, nullptr);
    }
    // A Type that is there but is not a string throws instead of returning false.
    EXPECT_THROW(CreateCause(json{{"Cause", {{"Type", 3}}}}, "Cause", cause), json::type_error);
}

TEST_F(TriggerTest, UnknownTypeIsTracedAndReadingGoesOn)
{
    Cause* cause = nullptr;
    Effect* effect = nullptr;
    // Misspelt on purpose: an unregistered name returns false and leaves a trace, but does not
    // throw.
    EXPECT_FALSE(CreateCause(json{{"Cause", {{"Type", "Timmer"}}}}, "Cause", cause));
    EXPECT_FALSE(CreateEffect(json{{"Effect", {{"Type", "AudoEvent"}}}}, "Effect", effect));
    EXPECT_EQ(cause, nullptr);
    EXPECT_EQ(effect, nullptr);
    EXPECT_TRUE(traces->Contains("No Cause type registered under the name \"Timmer\"; it is left out.", 1));
    EXPECT_TRUE(traces->Contains("No Effect type registered under the name \"AudoEvent\"; it is left out.", 1));
}

TEST_F(TriggerTest, DifferencesAgainstAnotherCause)
{
    TimerCause archetype;
    TimerCause same;
    // No difference gives a null value, not an empty object.
    EXPECT_TRUE(same.SerializeDiff(archetype).is_null());
    *same.timer = 3.0f;
    EXPECT_EQ(same.SerializeDiff(archetype), (json{{"Timer", 3.0}}));
    OtherCause other;
    // Against a cause of another type Timer and DoOnce are written even though they equal the
    // archetype's; Enabled stays out.
    EXPECT_EQ(other.SerializeDiff(archetype), (json{{"Timer", -1.0}, {"DoOnce", false}}));
    NamedJson relative = same.SerializeRelative(archetype);
    EXPECT_EQ(relative.name.str(), "Cause");
    EXPECT_EQ(relative.value, (json{{"Timer", 3.0}}));

    TimerCause twin;
    EXPECT_FALSE(twin.NotEquals(archetype)); // different objects, equal values
    EXPECT_TRUE(same.NotEquals(archetype));
    EXPECT_EQ(archetype.Serialize().value, (json{{"Type", "TestTimer"}, {"Timer", -1.0}, {"DoOnce", false},
                                                 {"Enabled", true}}));
}

// A trigger pair held the way ActionLogic holds one: keys 0 and 1.
PropertyVariables TriggerPair()
{
    // The properties take the address of their names, so the strings are static and outlive the
    // PropertyVariables returned.
    static const std::string causeName = "Cause", effectName = "Effect";
    const Property<Cause*> cause(&causeName, nullptr);
    const Property<Effect*> effect(&effectName, nullptr);
    return PropertyVariables{{0, &cause}, {1, &effect}};
}

TEST_F(TriggerTest, TriggerPropertiesRoundTripAndOwnTheirParts)
{
    // Spells out defaults too, such as the effect's Timer of -1, because SerializeAll writes them
    // and the comparison below is exact.
    const json written{{"Cause", {{"Type", "TestTimer"}, {"Timer", 1.0}, {"DoOnce", true}, {"Enabled", true}}},
                       {"Effect", {{"Type", "TestEffect"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", false}}}};
    PropertyVariables pair = TriggerPair();
    pair.DeserializeAll(written);
    Cause* cause = pair.Get<Property<Cause*>>(0)->value;
    ASSERT_NE(cause, nullptr);
    ASSERT_NE(pair.Get<Property<Effect*>>(1)->value, nullptr);
    EXPECT_EQ(pair.SerializeAll(), written);

    // A copy holds copies of its own: no two owners share a cause or an effect.
    PropertyVariables copy(pair);
    Cause* copied = copy.Get<Property<Cause*>>(0)->value;
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, cause);
    EXPECT_TRUE(copied->Equals(*cause));
    EXPECT_EQ(copy.SerializeAll(), written);

    // Reading again replaces the parts (the old ones are freed; ASan would see a leak).
    pair.DeserializeAll(json{{"Cause", {{"Type", "TestOther"}}}});
    // Fetched anew, since cause still points at the part that was freed.
    EXPECT_TRUE(pair.Get<Property<Cause*>>(0)->value->GetTypeName() == "TestOther");
    EXPECT_EQ(pair.Get<Property<Effect*>>(1)->value, nullptr); // no "Effect" member: no effect
}

TEST_F(TriggerTest, NullPartsAreSkippedWhenWritten)
{
    PropertyVariables pair = TriggerPair();
    // With both parts null there is nothing to write, so the result is null, not an empty object.
    EXPECT_TRUE(pair.SerializeAll().is_null());
    pair.DeserializeAll(json{{"Effect", {{"Type", "TestEffect"}}}});
    const json written = pair.SerializeAll();
    EXPECT_FALSE(written.contains("Cause"));
    EXPECT_TRUE(written.contains("Effect"));
}

TEST_F(TriggerTest, RegistriesKeepTheFirstPrototype)
{
    Cause* first = CauseRegistry::Global().Find("TestTimer");
    ASSERT_NE(first, nullptr);
    TimerCause second;
    // Filing second would leave the global registry pointing at a local that dies with this test.
    EXPECT_FALSE(CauseRegistry::Global().Register(&second)); // a second prototype is not filed
    EXPECT_EQ(CauseRegistry::Global().Find("TestTimer"), first);
    EXPECT_NE(EffectRegistry::Global().Find("TestEffect"), nullptr);
    // Causes and effects are filed apart: a cause's name finds nothing among the effects.
    EXPECT_EQ(EffectRegistry::Global().Find("TestTimer"), nullptr);
}

} // namespace
} // namespace Vesk
