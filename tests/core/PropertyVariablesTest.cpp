/*
 * Checks PropertyVariables, a set of properties ordered by an integer key, and the composite kinds
 * it can hold: pairs, arrays and lists. A set owns copies of the properties it is given, reads and
 * writes them in key order and merges their JSON into one object. A composite reads from and
 * writes to a section named after it, or directly in the surrounding object when that name is the
 * empty text. Much of the work goes into copies of copies, where each set must hold values of its
 * own even after the set it came from is destroyed.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Property.hpp"
#include "core/PropertyArray.hpp"
#include "core/PropertyPair.hpp"
#include "core/PropertyVariables.hpp"
#include "core/PropertyVector.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

const std::string* Name(const std::string& text)
{
    // Takes a std::string so that names can also be put together at run time. The map keeps its
    // own copy of the text at a fixed address, which outlives any set that points to it.
    static std::map<std::string, std::string> names;
    return &names.emplace(text, text).first->second;
}

// Three floats A, B, C (keys 0, 1, 2) at 1, 2, 3.
PropertyVariables ThreeFloats()
{
    // These three end with the function, so the returned set must hold copies. Only the name
    // pointers are shared, and they lead into the static map.
    const Property<float> a(Name("A"), 1.0f), b(Name("B"), 2.0f), c(Name("C"), 3.0f);
    return PropertyVariables{{0, &a}, {1, &b}, {2, &c}};
}

// `Get` answers null when the key holds another kind, so this may be used only on keys known to
// hold a float.
float& At(PropertyVariables& set, int key) { return set.Get<Property<float>>(key)->value; }

class PropertyVariablesTest : public Test::BusFixture
{
};

TEST_F(PropertyVariablesTest, EmptySet)
{
    PropertyVariables empty;
    // Nothing to write gives null and not an empty object, and a diff without differences does the
    // same.
    EXPECT_TRUE(empty.SerializeAll().is_null());
    EXPECT_TRUE(empty.SerializeDiff(empty).is_null());
    EXPECT_TRUE(empty.DrawAll());
    EXPECT_TRUE(empty.Equals(PropertyVariables()));
}

TEST_F(PropertyVariablesTest, DiffHoldsOnlyWhatDiffers)
{
    PropertyVariables mine = ThreeFloats(), theirs = ThreeFloats();
    EXPECT_TRUE(mine.SerializeDiff(theirs).is_null());
    EXPECT_FALSE(mine.NotEquals(theirs));
    EXPECT_TRUE(mine.Equals(mine));
    At(mine, 1) = 9.0f;
    // Only the changed property is written: B went from 2 to 9, while A and C match and are left
    // out.
    EXPECT_EQ(mine.SerializeDiff(theirs), (json{{"B", 9.0}}));
    EXPECT_TRUE(mine.NotEquals(theirs));
    EXPECT_EQ(mine.SerializeAll(), (json{{"A", 1.0}, {"B", 9.0}, {"C", 3.0}}));
}

TEST_F(PropertyVariablesTest, LowerKeyWinsASharedMember)
{
    const Property<int> first(Name("Same"), 1), second(Name("Same"), 2);
    // The higher key is listed first on purpose. The set sorts by key, so the 1 under key 1 is
    // merged first and the later 2 can't replace it.
    PropertyVariables set{{4, &second}, {1, &first}};
    EXPECT_EQ(set.SerializeAll(), (json{{"Same", 1}}));
}

TEST_F(PropertyVariablesTest, TypeErrorStopsReadingHalfway)
{
    PropertyVariables set = ThreeFloats();
    // Reading goes in key order without rolling back. A has already become 10 when "two" throws at
    // B, and C is never reached.
    EXPECT_THROW(set.DeserializeAll(json{{"A", 10}, {"B", "two"}, {"C", 30}}), json::type_error);
    EXPECT_EQ(At(set, 0), 10.0f);
    EXPECT_EQ(At(set, 1), 2.0f);
    EXPECT_EQ(At(set, 2), 3.0f);
    set.DeserializeAll(json::object());
    EXPECT_TRUE(traces->Traces().empty()); // absent members are not failures
}

TEST_F(PropertyVariablesTest, OverrideFormStartsFromThePrototype)
{
    PropertyVariables prototype = ThreeFloats();
    At(prototype, 2) = 7.0f;
    // The prototype's values are copied first and the JSON is read over them: A becomes 5, while C
    // keeps the 7 set on the prototype and not the 3 it began with.
    PropertyVariables level(prototype, json{{"A", 5}});
    EXPECT_EQ(At(level, 0), 5.0f);
    EXPECT_EQ(At(level, 2), 7.0f);
    EXPECT_EQ(At(prototype, 0), 1.0f); // nothing is shared
    EXPECT_THROW(PropertyVariables(prototype, json{{"C", "x"}}), json::type_error); // and nothing leaks
}

TEST_F(PropertyVariablesTest, TypedLookups)
{
    PropertyVariables set = ThreeFloats();
    // The key exists but holds a float, so the answer is null with one trace.
    EXPECT_EQ(set.Get<Property<bool>>(0), nullptr);
    EXPECT_EQ(traces->Count("Bad dynamic cast from Property Parent."), 1);
    EXPECT_TRUE(traces->Contains("Bad dynamic cast from Property Parent.", 1));
    try
    {
        // A key the set doesn't have is treated more strictly than a wrong kind: it throws and
        // doesn't answer null.
        set.Get<Property<float>>(99);
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "invalid map<K, T> key");
    }
}

TEST_F(PropertyVariablesTest, FailedPropertyIsTracedAndTheRestRead)
{
    // The empty section name makes the array look for R and G in the object itself.
    const PropertyArray<float, 2> pair(Name(""), {Name("R"), Name("G")}, {0.0f, 0.0f});
    const Property<float> after(Name("Z"), 0.0f);
    PropertyVariables set{{0, &pair}, {1, &after}};
    // There is no "G", so the array answers false. The set traces that and goes on with "Z",
    // unlike a wrong type, which would end the whole read.
    set.DeserializeAll(json{{"R", 1}, {"Z", 4}});
    EXPECT_TRUE(traces->Contains("A Property could not be properly deserialized.", 1));
    auto* array = set.Get<PropertyArray<float, 2>>(0);
    // What the array read before it failed is kept.
    EXPECT_EQ(array->values[0], 1.0f);
    EXPECT_EQ(At(set, 1), 4.0f);
}

// --- pairs

using FloatPair = PropertyPair<float, float>;

FloatPair Velocity(const std::string* subsection = Name("Velocity"))
{
    // X belongs to the first value and Y to the second. With a null subsection the pair works
    // directly in the surrounding object.
    return FloatPair(10.0f, Name("X"), 20.0f, Name("Y"), subsection);
}

TEST_F(PropertyVariablesTest, PairReadsFromItsSubsection)
{
    FloatPair velocity = Velocity();
    // A half that is absent keeps its value and the pair still answers true, where an array would
    // stop and answer false.
    EXPECT_TRUE(velocity.Deserialize(json{{"Velocity", {{"X", 1}}}}));
    EXPECT_EQ(velocity.first, 1.0f);
    EXPECT_EQ(velocity.second, 20.0f);

    // A pair with a section doesn't fall back to members lying outside it, so X stays 1 here.
    EXPECT_FALSE(velocity.Deserialize(json{{"X", 5}, {"Y", 6}}));
    EXPECT_TRUE(traces->Contains("Could not find requested subsection in JSON!", 1));
    EXPECT_EQ(velocity.first, 1.0f);

    FloatPair flat = Velocity(nullptr);
    EXPECT_TRUE(flat.Deserialize(json{{"X", 5}, {"Y", 6}}));
    EXPECT_EQ(flat.first, 5.0f);
    EXPECT_EQ(flat.second, 6.0f);

    // Both halves need a name. One null name fails the read even though X is present.
    FloatPair nameless(0.0f, Name("X"), 0.0f, nullptr, nullptr);
    EXPECT_FALSE(nameless.Deserialize(json{{"X", 1}}));
    EXPECT_TRUE(traces->Contains("No Name Found for Property!", 1));
}

TEST_F(PropertyVariablesTest, PairWritesNamedOrMerged)
{
    FloatPair velocity = Velocity();
    NamedJson named = velocity.Serialize();
    // The section name travels beside the value and not inside it, unlike a single property, which
    // puts its name into the value.
    EXPECT_EQ(named.name.str(), "Velocity");
    EXPECT_EQ(named.value, (json{{"X", 10.0}, {"Y", 20.0}}));
    EXPECT_TRUE(Velocity(nullptr).Serialize().IsUnnamed());
    EXPECT_TRUE(Velocity(Name("")).Serialize().IsUnnamed());

    const FloatPair a = Velocity(), b = Velocity(nullptr);
    PropertyVariables both{{0, &a}, {1, &b}};
    // The first pair lands under "Velocity", while the members of the one without a section are
    // merged in beside it.
    EXPECT_EQ(both.SerializeAll(), (json{{"Velocity", {{"X", 10.0}, {"Y", 20.0}}}, {"X", 10.0}, {"Y", 20.0}}));
}

TEST_F(PropertyVariablesTest, PairCopiesOwnTheirValues)
{
    FloatPair original = Velocity();
    FloatPair copy = original;
    copy.first = 99.0f;
    EXPECT_EQ(original.first, 10.0f);
    // The inherited `value` stands for the pair's first half. After a copy it must refer to the
    // copy's own `first`, so it shows 99 here and not the original's 10.
    EXPECT_EQ(copy.value, 99.0f);
    std::unique_ptr<PropertyParent> clone(original.Clone());
    EXPECT_TRUE(original.Equals(*clone));
    original.second = std::nanf("");
    // A NaN in one half is enough to make a clone unequal to its original.
    std::unique_ptr<PropertyParent> nanClone(original.Clone());
    EXPECT_FALSE(original.Equals(*nanClone));
    // Assigning brings over the values, so the 99 written above becomes 10 again.
    copy.Assign(original);
    EXPECT_EQ(copy.first, 10.0f);
    EXPECT_FALSE(copy.Equals(Property<float>(Name("X"), 10.0f))); // another kind
}

// --- copies of copies: the sets of objects built from an archetype (whose set was itself copied from
// its class's defaults) take their properties with the block's bytes where a kind allows it

// Its copies throw while `refuse` is set.
class RefusingProperty : public Property<int>
{
public:
    using Property<int>::Property;
    RefusingProperty(const RefusingProperty& other) : Property<int>(other)
    {
        // The base is already built when this throws, so the language destroys it and the caller
        // is left without a finished object.
        if (refuse)
            throw std::runtime_error("refused");
    }
    PropertyParent* Clone() const override { return new RefusingProperty(*this); }
    // A set can ask for the size of a copy and have it built in memory of its own. `CopyAt` goes
    // through the copy constructor just as `Clone` does, so either way of copying can be made to
    // throw.
    std::size_t CopySize() const override { return BlockCopySize(*this); }
    PropertyParent* CopyAt(void* memory) const override { return new (memory) RefusingProperty(*this); }

    // Shared by all objects of the class, so a test that sets it must clear it again or later
    // copies would throw too.
    static inline bool refuse = false;
};

// Kinds that copy as bytes and kinds that do not, in turn: a float, a name, a pair (whose first value is
// a reference to its own), the refusing kind, a list of names, a list of ints and an array.
PropertyVariables MixedKinds()
{
    const Property<float> speed(Name("Speed"), 1.5f);
    const Property<Hash_String> texture(Name("Texture"), Hash_String("Stone.png"));
    const FloatPair velocity = Velocity();
    PropertyVector<Property<Hash_String>> tags(Name("Tags"), Property<Hash_String>(Name("Type")));
    // The list gets an element so that copying it has something of its own to duplicate.
    tags.Append()->value = Hash_String("Tile");
    const Property<std::vector<int>> frames(Name("Frames"), std::vector<int>{1, 2, 3});
    const PropertyArray<float, 2> tint(Name("Tint"), {Name("R"), Name("G")}, {0.5f, 0.25f});
    const RefusingProperty refusing(Name("Count"), 7);
    // The refusing kind sits at key 3, with the float, the name and the pair before it and the
    // lists and the array after it, so a failing copy stops in the middle.
    return PropertyVariables{{0, &speed}, {1, &texture}, {2, &velocity}, {3, &refusing},
                             {4, &tags},  {5, &frames},  {6, &tint}};
}

TEST_F(PropertyVariablesTest, ACopyOfACopyHoldsValuesOfItsOwn)
{
    const PropertyVariables defaults = MixedKinds();
    // Held by pointer so that it can be destroyed while its copy is still in use.
    auto archetype = std::make_unique<PropertyVariables>(defaults);
    // Changed before the second copy is made, so the tile must get the archetype's values and not
    // those of the defaults.
    archetype->Get<FloatPair>(2)->first = 4.0f;
    archetype->Get<Property<std::vector<int>>>(5)->value.push_back(4);
    PropertyVariables tile(*archetype);
    EXPECT_EQ(tile.SerializeAll(), archetype->SerializeAll());
    EXPECT_TRUE(tile.Equals(*archetype));

    // One edit for each way of holding a value: a plain float, the referenced half of a pair, an
    // element owned by a list and a buffer owned by a vector. A shared one would show up in the
    // archetype.
    tile.Get<Property<float>>(0)->value = 9.0f;
    tile.Get<FloatPair>(2)->first = 8.0f;
    tile.Get<PropertyVector<Property<Hash_String>>>(4)->elements.front()->value = Hash_String("Wall");
    tile.Get<Property<std::vector<int>>>(5)->value[0] = 100;
    // The archetype should differ from fresh defaults only by its own two edits, X at 4 and the
    // added frame.
    json expected = MixedKinds().SerializeAll();
    expected["Velocity"]["X"] = 4.0;
    expected["Frames"] = {1, 2, 3, 4};
    EXPECT_EQ(archetype->SerializeAll(), expected) << "the archetype's values are its own";
    EXPECT_EQ(tile.Get<FloatPair>(2)->value, 8.0f) << "the pair's first value is the copy's own";

    archetype.reset(); // the tile's properties must not lean on the archetype's
    // "Frames" shows both steps: the 4 came with the copy from the archetype, and the 100 was
    // written to the tile alone.
    EXPECT_EQ(tile.SerializeAll(), (json{{"Speed", 9.0},
                                         {"Texture", "Stone.png"},
                                         {"Velocity", {{"X", 8.0}, {"Y", 20.0}}},
                                         {"Tags", {{{"Type", "Wall"}}}},
                                         {"Frames", {100, 2, 3, 4}},
                                         {"Tint", {{"R", 0.5}, {"G", 0.25}}},
                                         {"Count", 7}}));
}

TEST_F(PropertyVariablesTest, ACopyThatFailsHalfwayLeavesTheSetItCopiesWhole)
{
    const PropertyVariables defaults = MixedKinds();
    // A copy already, so the one tried below is a copy of a copy.
    const PropertyVariables archetype(defaults);
    RefusingProperty::refuse = true;
    // The braces matter: with round brackets the statement would declare a new variable called
    // `archetype` and copy nothing.
    EXPECT_THROW(PropertyVariables{archetype}, std::runtime_error);
    RefusingProperty::refuse = false;
    // The properties made before the failure are gone, those after it (the lists) were never made and
    // must not be destroyed: the original still reads and copies whole.
    EXPECT_EQ(PropertyVariables(archetype).SerializeAll(), archetype.SerializeAll());
}

TEST_F(PropertyVariablesTest, CopiesOfLargeSetsTakeEveryProperty)
{
    // More properties than the marks of a set cover.
    std::vector<std::unique_ptr<PropertyParent>> kinds;
    std::vector<std::pair<int, const PropertyParent*>> entries;
    // Keys 0, 3, 6 and so on up to 39 hold a vector and the others a plain int, so both kinds
    // appear along the whole set.
    for (int key = 0; key < 40; ++key)
    {
        const std::string* name = Name("P" + std::to_string(key));
        if (key % 3 == 0)
            kinds.push_back(std::make_unique<Property<std::vector<int>>>(name, std::vector<int>{key}));
        else
            kinds.push_back(std::make_unique<Property<int>>(name, key));
        // The pointer stays good while `kinds` grows, because only the unique_ptrs move and not
        // the properties.
        entries.emplace_back(key, kinds.back().get());
    }
    PropertyVariables defaults;
    for (const auto& [key, kind] : entries)
        defaults.Add(key, kind->Clone());
    auto first = std::make_unique<PropertyVariables>(defaults);
    const PropertyVariables second(*first);
    first.reset();
    EXPECT_EQ(second.SerializeAll(), defaults.SerializeAll());
    // 39 is the last vector and 38 the last int, at the end of the set, where a copy that covered
    // only the first properties would go wrong.
    EXPECT_EQ(second.Get<Property<std::vector<int>>>(39)->value, std::vector<int>{39});
    EXPECT_EQ(second.Get<Property<int>>(38)->value, 38);
}

// --- arrays

TEST_F(PropertyVariablesTest, ArrayStopsAtTheFirstAbsentElement)
{
    PropertyArray<float, 4> color(Name("Color"), {Name("R"), Name("G"), Name("B"), Name("A")}, {1, 1, 1, 1});
    // R and G are read, then the missing B ends the read with false. A keeps its 1 although the
    // object has a 0 for it.
    EXPECT_FALSE(color.Deserialize(json{{"Color", {{"R", 0.5}, {"G", 0.25}, {"A", 0}}}}));
    EXPECT_EQ(color.values, (std::array<float, 4>{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_TRUE(color.Deserialize(json{{"Color", {{"R", 0}, {"G", 0}, {"B", 0}, {"A", 0}}}}));
    EXPECT_EQ(color.Serialize().name.str(), "Color");
    EXPECT_FALSE(color.Deserialize(json{{"R", 1}}));
    EXPECT_TRUE(traces->Contains("Could not find requested subsection in JSON!", 1));
}

TEST_F(PropertyVariablesTest, SceneRecordReadsFromTheElementItself)
{
    // The empty section name lets one array describe a whole scene entry, with no section around
    // its three members.
    PropertyArray<Hash_String, 3> record(Name(""), {Name("Name"), Name("File"), Name("Archetypes")}, {});
    const json element{{"Name", "Game_LevelOne"}, {"File", "LevelOne.json"}, {"Archetypes", "LevelOneArch.json"}};
    EXPECT_TRUE(record.Deserialize(element));
    EXPECT_TRUE(record.values[1] == "LevelOne.json");
    NamedJson written = record.Serialize();
    EXPECT_TRUE(written.IsUnnamed());
    EXPECT_EQ(written.value, element);
}

// --- lists

using TypeList = PropertyVector<Property<Hash_String>>;

// The second argument is the pattern for new elements: `Append` adds one named "Type" and returns
// it, ready to be given its value.
TypeList EditorTypes() { return TypeList(Name("EditorType"), Property<Hash_String>(Name("Type"))); }

TEST_F(PropertyVariablesTest, ListReadingReplacesTheElements)
{
    TypeList list = EditorTypes();
    // Present before the read so that replacing can be told from adding: the result must have two
    // elements, not three.
    list.Append()->value = Hash_String("Old");
    const json written{{"EditorType", {{{"Type", "Torch"}}, {{"Type", "Light"}}}}};
    EXPECT_TRUE(list.Deserialize(written));
    ASSERT_EQ(list.elements.size(), 2u);
    EXPECT_TRUE(list.elements[0]->value == "Torch");
    // Saving and loading again never grows the list.
    for (int round = 0; round < 2; ++round)
    {
        // Name and value come back separately, so they are joined into {"EditorType": [...]} again
        // before they are compared and read.
        NamedJson out = list.Serialize();
        EXPECT_EQ(json({{out.name.str(), out.value}}), written);
        EXPECT_TRUE(list.Deserialize(json{{out.name.str(), out.value}}));
        EXPECT_EQ(list.elements.size(), 2u);
    }
}

TEST_F(PropertyVariablesTest, EmptyListWritesNullAndReadingNullKeepsTheList)
{
    TypeList list = EditorTypes();
    EXPECT_EQ(list.Serialize().value, json());
    list.Append()->value = Hash_String("Keep");
    // Reading null answers false and leaves the elements alone, so what an empty list writes does
    // not empty another list.
    EXPECT_FALSE(list.Deserialize(json{{"EditorType", nullptr}}));
    EXPECT_EQ(list.elements.size(), 1u);
    EXPECT_FALSE(list.Deserialize(json{{"Other", 1}}));
    EXPECT_TRUE(traces->Contains("Could not find requested subsection in JSON!", 1));
    EXPECT_EQ(list.elements.size(), 1u);
}

TEST_F(PropertyVariablesTest, ListEquality)
{
    TypeList a = EditorTypes(), b = EditorTypes();
    EXPECT_TRUE(a.Equals(b)); // both empty
    a.Append()->value = Hash_String("1");
    a.Append()->value = Hash_String("2");
    b.Append()->value = Hash_String("2");
    b.Append()->value = Hash_String("1");
    // Order counts: "1", "2" and "2", "1" hold the same elements but are not equal.
    EXPECT_TRUE(a.NotEquals(b));
    // Assigning replaces the two elements of `b` and doesn't add to them.
    b.Assign(a);
    EXPECT_TRUE(a.Equals(b));
    std::unique_ptr<PropertyParent> clone(a.Clone());
    EXPECT_TRUE(clone->Equals(a));
    a.elements[0]->value = Hash_String("changed");
    EXPECT_FALSE(clone->Equals(a)); // the clone owns its elements
}

TEST_F(PropertyVariablesTest, BareElementValuesInLists)
{
    // An element whose own name is the empty text contributes its bare value.
    PropertyVector<Property<int>> numbers(Name("Numbers"), Property<int>(Name(""), 0));
    numbers.Append()->value = 4;
    numbers.Append()->value = 5;
    // The result is [4, 5] and not a list of objects with an empty member name.
    EXPECT_EQ(numbers.Serialize().value, (json{4, 5}));
}

} // namespace
} // namespace Vesk
