/*
 * Checks how one Property reads itself from JSON, writes itself, compares and assigns, together
 * with the helpers around it. A property looks in the given object for the member its name points
 * to: an absent member leaves the value and still answers true, while one of the wrong type throws
 * the JSON library's type_error. Writing gives an unnamed NamedJson whose value already holds the
 * name, as in {"Enabled": true}. MergeJson joins two such objects. A PropertyTable lists fields
 * with their defaults, and a PropertySet built from it owns copies that can be read over and bound
 * by key.
 */
#include <cfloat>
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "core/Property.hpp"
#include "core/PropertyTable.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

const std::string* Name(const char* text)
{
    // Properties hold only the address of their name. The static map keeps each text at one
    // address until the program ends, so a temporary property and its clone can share it.
    static std::map<std::string, std::string> names;
    return &names.emplace(text, text).first->second;
}

// The exact error a member of the wrong JSON type raises.
template <class F> std::string TypeErrorOf(F&& read)
{
    // Only type_error is turned into text. Any other exception leaves the helper and fails the
    // test by itself.
    try
    {
        read();
    }
    catch (const json::type_error& error)
    {
        return std::to_string(error.id) + ": " + error.what();
    }
    // Returned when nothing was thrown, so the comparison fails with a readable text.
    return "no error";
}

class PropertyTest : public Test::BusFixture
{
};

TEST_F(PropertyTest, NumbersConvertAndSaturate)
{
    struct Case
    {
        json member;
        float asFloat;
        int asInt;
        unsigned asUnsigned;
    };
    // The kind of the JSON number decides the rule. The integer -1 wraps to 4294967295 as
    // unsigned, but the float -2.9 saturates to 0. 4294967297 is 2^32 + 1, so its low 32 bits are
    // 1, while the nearest float is 4294967296. Fractions are cut towards zero: 2.9 gives 2 and
    // -2.9 gives -2.
    const Case cases[] = {
        {3, 3.0f, 3, 3u},
        {2.9, 2.9f, 2, 2u},
        {-2.9, -2.9f, -2, 0u},
        {true, 1.0f, 1, 1u},
        {-1, -1.0f, -1, 4294967295u},
        {4294967297LL, 4294967296.0f, 1, 1u}, // integers keep their low 32 bits
        {1e20, 1e20f, INT_MAX, UINT_MAX},     // floats saturate at the target's range
        {-1e20, -1e20f, INT_MIN, 0u},
        {1e300, FLT_MAX, INT_MAX, UINT_MAX},
    };
    for (const Case& c : cases)
    {
        // The starting values 0.5 and 7 are expected by no case, so a read that changed nothing
        // would show.
        Property<float> f(Name("V"), 0.5f);
        Property<int> i(Name("V"), 7);
        Property<unsigned> u(Name("V"), 7u);
        const json object{{"V", c.member}};
        EXPECT_TRUE(f.Deserialize(object) && i.Deserialize(object) && u.Deserialize(object));
        EXPECT_EQ(f.value, c.asFloat) << c.member;
        EXPECT_EQ(i.value, c.asInt) << c.member;
        EXPECT_EQ(u.value, c.asUnsigned) << c.member;
    }
}

TEST_F(PropertyTest, WrongTypesThrowTheLibraryErrorAndKeepTheValue)
{
    Property<float> f(Name("V"), 0.5f);
    Property<int> i(Name("V"), 7);
    Property<bool> b(Name("V"), true);
    Property<Hash_String> h(Name("V"), Hash_String("kept"));
    Property<std::vector<int>> list(Name("V"), {1});
    const json text{{"V", "3"}}, number{{"V", 1}};
    EXPECT_EQ(TypeErrorOf([&] { f.Deserialize(text); }),
              "302: [json.exception.type_error.302] type must be number, but is string");
    // A null member counts as present and of the wrong type, unlike an absent one, which is passed
    // over without an error.
    EXPECT_EQ(TypeErrorOf([&] { i.Deserialize(json{{"V", nullptr}}); }),
              "302: [json.exception.type_error.302] type must be number, but is null");
    EXPECT_EQ(TypeErrorOf([&] { b.Deserialize(number); }),
              "302: [json.exception.type_error.302] type must be boolean, but is number");
    EXPECT_EQ(TypeErrorOf([&] { h.Deserialize(number); }),
              "302: [json.exception.type_error.302] type must be string, but is number");
    EXPECT_EQ(TypeErrorOf([&] { list.Deserialize(text); }),
              "302: [json.exception.type_error.302] type must be array, but is string");
    // One bad element is enough: the 1 before it converts, the "x" throws, and the list as a whole
    // keeps its old content.
    EXPECT_EQ(TypeErrorOf([&] { list.Deserialize(json{{"V", {1, "x"}}}); }),
              "302: [json.exception.type_error.302] type must be number, but is string");
    // Each throw must come before the value is stored, so all five properties still hold what they
    // were built with.
    EXPECT_EQ(f.value, 0.5f);
    EXPECT_EQ(i.value, 7);
    EXPECT_TRUE(b.value);
    EXPECT_EQ(h.value.str(), "kept");
    EXPECT_EQ(list.value, std::vector<int>{1});
}

TEST_F(PropertyTest, AbsentMemberKeepsTheValueAndMissingNameTraces)
{
    Property<float> f(Name("Speed"), 4.0f);
    EXPECT_TRUE(f.Deserialize(json{{"Other", 1}}));
    // An array has no members by name, so it is treated as an object without "Speed": the answer
    // is true and the value stays.
    EXPECT_TRUE(f.Deserialize(json::array()));
    EXPECT_EQ(f.value, 4.0f);
    // Levels may leave members out, so absence must not fill the trace log.
    EXPECT_TRUE(traces->Traces().empty());

    // With a null name there is nothing to look for, so reading fails and is traced, even though
    // the object has a member.
    Property<float> nameless(nullptr, 4.0f);
    EXPECT_FALSE(nameless.Deserialize(json{{"Speed", 1}}));
    EXPECT_TRUE(traces->Contains("No Name Found for Property!", 2));
}

TEST_F(PropertyTest, ListsAndNamesReadWhole)
{
    Property<std::vector<int>> keys(Name("LeftKey"), {68, 65});
    // Elements follow the rules for single numbers, so 2.5 becomes 2 and true becomes 1. The old
    // 68 and 65 are replaced, not added to.
    EXPECT_TRUE(keys.Deserialize(json{{"LeftKey", {1, 2.5, true}}}));
    EXPECT_EQ(keys.value, (std::vector<int>{1, 2, 1}));
    Property<Hash_String> tag(Name("Tag"));
    EXPECT_EQ(tag.value.Hash(), 0u);
    EXPECT_TRUE(tag.Deserialize(json{{"Tag", "Pause"}}));
    EXPECT_TRUE(tag.value == "Pause");
}

TEST_F(PropertyTest, WritesOneUnnamedMember)
{
    Property<bool> enabled(Name("Enabled"), true);
    NamedJson written = enabled.Serialize();
    EXPECT_TRUE(written.IsUnnamed());
    EXPECT_EQ(written.value, (json{{"Enabled", true}}));

    // 0.1f is not exactly 0.1. The float is widened as it is, so the written double equals the
    // cast of 0.1f and not the literal 0.1.
    EXPECT_EQ(Property<float>(Name("X"), 0.1f).Serialize().value["X"].get<double>(), static_cast<double>(0.1f));
    EXPECT_EQ(Property<Hash_String>(Name("Name"), Hash_String("Olvi")).Serialize().value, (json{{"Name", "Olvi"}}));
    EXPECT_EQ(Property<std::vector<int>>(Name("K"), {1, 2}).Serialize().value, (json{{"K", {1, 2}}}));
    // Comparing the dumped text shows that the largest unsigned value is written as a positive
    // number and not as -1.
    EXPECT_EQ(Property<unsigned>(Name("U"), 4294967295u).Serialize().value.dump(), R"({"U":4294967295})");
}

TEST_F(PropertyTest, ComparesByValueAndKind)
{
    // NaN differs from itself, so comparing values alone would make a property unequal to itself.
    // The same object counts as equal, but a clone with the same NaN does not.
    Property<float> nan(Name("X"), std::nanf(""));
    std::unique_ptr<PropertyParent> copy(nan.Clone());
    EXPECT_TRUE(nan.Equals(nan));
    EXPECT_FALSE(nan.Equals(*copy));
    EXPECT_TRUE(nan.NotEquals(*copy));

    Property<int> three(Name("X"), 3);
    Property<float> threeF(Name("X"), 3.0f);
    EXPECT_FALSE(three.Equals(threeF));
    three.Assign(threeF);
    EXPECT_EQ(three.value, 3);
    Property<int> five(Name("Other"), 5);
    three.Assign(five);
    EXPECT_EQ(three.value, 5);
    EXPECT_EQ(*three.name, "X"); // the name never moves
    // Names take no part in the comparison: "X" and "Other" are equal because both are ints
    // holding 5.
    EXPECT_TRUE(three.Equals(five));
}

TEST(NamedJson, OnlyTheEmptyTextIsUnnamed)
{
    // A default NamedJson has never been given a text, and that is a different state from holding
    // the empty text.
    EXPECT_FALSE(NamedJson().IsUnnamed());
    EXPECT_TRUE(NamedJson(json{{"a", 1}}).IsUnnamed());
    EXPECT_TRUE(NamedJson(Hash_String(""), json()).IsUnnamed());
    EXPECT_FALSE(NamedJson(Hash_String("Velocity"), json()).IsUnnamed());
}

TEST(MergeJson, FirstArgumentWins)
{
    struct Case
    {
        json a, b, merged;
    };
    // In the first case both sides have "X", so the first side's 1 stays and only "Y" is added. A
    // null on either side gives the other side. The last two cases have an empty second side, so
    // there is nothing to add and no error even where the kinds don't fit.
    const Case cases[] = {
        {{{"X", 1}}, {{"X", 2}, {"Y", 3}}, {{"X", 1}, {"Y", 3}}},
        {nullptr, {{"Y", 3}}, {{"Y", 3}}},
        {{{"X", 1}}, nullptr, {{"X", 1}}},
        {{{"X", 1}}, json::array(), {{"X", 1}}},
        {"text", json::object(), "text"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeJson(c.a, c.b), c.merged) << c.a << " + " << c.b;
}

TEST(MergeJson, LibraryErrorsPropagate)
{
    EXPECT_THROW(
        {
            try
            {
                // The members of the second side are walked by key, which an array with elements
                // doesn't have. An empty array is harmless because the walk takes no step.
                MergeJson(json{{"X", 1}}, json{1, 2});
            }
            catch (const json::invalid_iterator& error)
            {
                EXPECT_EQ(error.id, 207);
                EXPECT_STREQ(error.what(),
                             "[json.exception.invalid_iterator.207] cannot use key() for non-object iterators");
                // Passed on so that the EXPECT_THROW around it sees the exception after its
                // details have been checked.
                throw;
            }
        },
        json::invalid_iterator);
    EXPECT_THROW(MergeJson(json{{"X", 1}}, json(5)), json::invalid_iterator);
    try
    {
        // Here there is a "Y" to add, so the library refuses to put a member into a string.
        MergeJson(json("text"), json{{"Y", 1}});
        FAIL();
    }
    catch (const json::type_error& error)
    {
        EXPECT_EQ(error.id, 311);
        EXPECT_STREQ(error.what(), "[json.exception.type_error.311] cannot use emplace() with string");
    }
    EXPECT_EQ(MakeImGuiErrorJson(), json("Error in IMGUI Field of "));
}

TEST(PropertyTable, MissingKeyThrows)
{
    enum class Key
    {
        Enabled,
        Missing
    };
    // `Missing` has no field on purpose: a key without an entry throws and does not give an empty
    // name.
    const PropertyTable<Key> table{Field(Key::Enabled, "Enabled", true)};
    EXPECT_EQ(table.Name(Key::Enabled), "Enabled");
    // The addresses are compared, not the texts, because properties keep a pointer to their name.
    EXPECT_EQ(&table.Name(Key::Enabled), &table.Name(Key::Enabled)); // the same text for the whole run
    try
    {
        table.Name(Key::Missing);
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
}

TEST(PropertyTable, ASetHoldsEveryKeyWithItsDefaultInKeyOrder)
{
    enum class Key
    {
        Speed,
        Velocity,
        Tint
    };
    // Declared out of order: the set is ordered by key, and so is reading.
    const PropertyTable<Key> table{
        FieldArray<float, 2>(Key::Tint, "Tint", {"R", "G"}, {0.5f, 0.25f}),
        Field(Key::Speed, "Speed", 2.0f),
        FieldPair(Key::Velocity, "Velocity", "X", 1.0f, "Y", -1.0f),
    };
    EXPECT_EQ(table.Name(Key::Velocity), "Velocity") << "a pair is written under its section";
    PropertySet<Key> set(table);
    // The fields were declared as Tint, Speed, Velocity with the keys 2, 0, 1, and must come out
    // as 0, 1, 2.
    std::vector<int> keys;
    for (const auto& [key, property] : set.Properties())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(set.SerializeAll(), (json{{"Speed", 2.0}, {"Velocity", {{"X", 1.0}, {"Y", -1.0}}},
                                        {"Tint", {{"R", 0.5}, {"G", 0.25}}}}));

    // The member pointer picks one half of the pair, so `y` reaches the Y value directly inside
    // the set.
    Bound<float> y = set.Bind(Key::Velocity, &PropertyPair<float, float>::second);
    // The new set first copies every property of `set` and then reads the JSON over the copies, so
    // only its own Y becomes 3.
    PropertySet<Key> read(set, json{{"Velocity", {{"Y", 3.0}}}});
    EXPECT_EQ(*y, -1.0f) << "a set read from it is a copy";
    EXPECT_EQ(*read.Bind(Key::Velocity, &PropertyPair<float, float>::second), 3.0f);
    EXPECT_EQ(*read.Bind<float>(Key::Speed), 2.0f) << "an absent member keeps the default";
    EXPECT_THROW(PropertySet<Key>(set, json{{"Speed", "fast"}}), json::type_error);
    // `Bind` was called on this set above, so adding a property must now end the program with a
    // message about "bound". In builds with NDEBUG the macro just runs the statement and expects
    // no death.
    EXPECT_DEBUG_DEATH(set.Add(7, new Property<bool>(nullptr)), "bound");
}

} // namespace
} // namespace Vesk
