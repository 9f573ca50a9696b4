// A fixture level holding one ActionLogic of every cause and every effect type, with the shipped keys:
// once with every value at its default ("Defaults"), once with other values ("Tuned").
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "support/TriggerWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Reads one fixture level as plain JSON and compares it with what the trigger classes make of it.
// The two objects in the level hold matching lists, so element i of "Defaults" and element i of
// "Tuned" have the same cause and effect types and can be compared by index. The tests cover the
// list of types, a full load and save of the level, the default values, and copies with their
// relative forms.
constexpr const char* TriggerData = "tests/fixtures/triggers/Data_Assets/";

// The path is relative, so the tests must run from the directory that holds "tests". A file that
// cannot be opened ends in a parse exception, not in an empty document.
json ReadFixture(const char* name)
{
    std::ifstream in(std::string(TriggerData) + name);
    return json::parse(in);
}

// The "ActionLogic" array of the fixture object of that name.
json LogicsOf(const json& level, const char* name)
{
    for (const json& entry : level["Scene"])
    {
        if (entry["Name"] == name)
            return entry["ActionLogic"];
    }
    // An unknown name gives an empty list, over which a loop would check nothing; the first test's
    // comparison of the types would catch that.
    return json::array();
}

class TriggerFormsTest : public Vesk::Test::TriggerWorld
{
protected:
    // The caller owns the result. No object holds it, so the unique_ptr is what frees it.
    static std::unique_ptr<ActionLogic> Read(const json& element)
    {
        return std::unique_ptr<ActionLogic>(Logic(element));
    }
};

TEST_F(TriggerFormsTest, TheFixtureHoldsEveryGameTypeOnce)
{
    const json level = ReadFixture("EveryTrigger.json");
    for (const char* object : {"Defaults", "Tuned"})
    {
        // Sets drop repeats. The 13 elements share 8 cause types, so causes recur, while 13
        // distinct effects mean that each effect type occurs once.
        std::set<std::string> causes, effects;
        for (const json& element : LogicsOf(level, object))
        {
            causes.insert(element["Cause"]["Type"].get<std::string>());
            effects.insert(element["Effect"]["Type"].get<std::string>());
        }
        EXPECT_EQ(causes,
                  (std::set<std::string>{"DistanceEnter", "Timer", "OnStart", "Collision", "DistanceExit",
                                         "DistanceGreater", "OnKeyPress", "OnAnimationEnd"}))
            << object;
        EXPECT_EQ(effects.size(), 13u) << object;
        // A type in the fixture that is not registered could not be created from a level.
        for (const std::string& type : effects)
            EXPECT_NE(EffectRegistry::Global().Find(type), nullptr) << type;
    }
}

TEST_F(TriggerFormsTest, TheLevelLoadsAndWritesBackTheSameJson)
{
    SceneBuffers buffers;
    SerialSystem serial(buffers, TriggerData);
    // The archetypes are loaded before the level whose entries refer to them, and the loaded
    // objects are in the front buffer only after the swap.
    serial.LoadFile("EveryTriggerArch.json", SerialSystem::Archetypes);
    serial.LoadFile("EveryTrigger.json", SerialSystem::Level);
    buffers.Swap();
    ASSERT_EQ(buffers.Front().objects.size(), 2u);
    for (GameObject* object : buffers.Front().objects)
        EXPECT_EQ(object->GetComponentsByName(ActionLogic::Family()).size(), 13u) << object->Name().str();
    EXPECT_EQ(serial.BuildLevelJson()["Scene"], ReadFixture("EveryTrigger.json")["Scene"]);
}

TEST_F(TriggerFormsTest, ATypeAloneIsWrittenWithEveryShippedKeyAtItsDefault)
{
    for (const json& element : LogicsOf(ReadFixture("EveryTrigger.json"), "Defaults"))
    {
        // Only the two types are kept. Every other key in the output must therefore come from the
        // classes' own defaults, and has to match the fixture's full element.
        const json bare{{"Cause", {{"Type", element["Cause"]["Type"]}}},
                        {"Effect", {{"Type", element["Effect"]["Type"]}}}};
        EXPECT_EQ(Read(bare)->Serialize().value, element) << bare.dump();
    }
}

TEST_F(TriggerFormsTest, CopiesKeepEveryValueAndRelativeFormsHoldOnlyWhatDiffers)
{
    const json level = ReadFixture("EveryTrigger.json");
    const json defaults = LogicsOf(level, "Defaults");
    const json tuned = LogicsOf(level, "Tuned");
    // The elements are paired by index below, so the lists must be equally long.
    ASSERT_EQ(defaults.size(), tuned.size());
    for (std::size_t i = 0; i < tuned.size(); ++i)
    {
        std::unique_ptr<ActionLogic> logic = Read(tuned[i]);
        std::unique_ptr<ActionLogic> base = Read(defaults[i]);
        for (const char* half : {"Cause", "Effect"})
        {
            // The cast on one branch gives both branches the common type Component*, which a Cause
            // and an Effect pointer do not share by themselves.
            Component* part =
                std::string(half) == "Cause" ? static_cast<Component*>(logic->cause) : logic->effect;
            Component* basePart =
                std::string(half) == "Cause" ? static_cast<Component*>(base->cause) : base->effect;
            ASSERT_TRUE(part && basePart) << tuned[i].dump();
            // The copy is written out instead of the original, so a member that Clone failed to
            // carry over would show up here and in the relative form.
            std::unique_ptr<Component> copy(part->Clone());
            EXPECT_EQ(copy->Serialize().value, tuned[i][half]);

            const json& full = tuned[i][half];
            // The type is kept even though it equals the base's, since an element without it could
            // not be read back.
            json expected{{"Type", full["Type"]}};
            for (const auto& [key, value] : full.items())
            {
                // For example, a key with 5 here and 0 in the defaults is kept, while one with 0
                // in both is left out. Both elements need the same keys for this lookup.
                if (value != defaults[i][half][key])
                    expected[key] = value;
            }
            EXPECT_EQ(copy->SerializeRelative(*basePart).value, expected) << full.dump();
        }
    }
}

} // namespace
} // namespace Vesk
