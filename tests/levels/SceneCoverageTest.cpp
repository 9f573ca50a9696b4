// Every behaviour, cause, effect and game function the game registers is used by some shipped scene, so
// none ships that no level, menu or screen can reach; and the shipped scenes agree where a difference
// between them would cost memory in all of them.
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "behaviours/Behavior.hpp"
#include "core/Cause.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/Effect.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

const std::string Data = "./Kolt_Assets/Data_Assets/";

// What the shipped scenes name: member names (components), "Type" values (causes and effects) and the
// functions their "ExecuteFunction" effects call.
struct Used
{
    std::set<std::string> members, types, functions;

    void Walk(const nlohmann::json& node)
    {
        if (node.is_array())
        {
            for (const nlohmann::json& item : node)
                Walk(item);
            return;
        }
        if (!node.is_object())
            return;
        if (node.contains("Type") && node["Type"].is_string())
        {
            types.insert(node["Type"].get<std::string>());
            if (node["Type"] == "ExecuteFunction" && node.contains("Function") && node["Function"].is_string())
                functions.insert(node["Function"].get<std::string>());
        }
        for (const auto& [key, value] : node.items())
        {
            members.insert(key);
            Walk(value);
        }
    }
};

nlohmann::json Read(const std::string& name)
{
    std::ifstream file(Data + name);
    return nlohmann::json::parse(file, nullptr, false);
}

TEST(SceneCoverageTest, EveryRegisteredBehaviourCauseEffectAndGameFunctionIsUsedByAShippedScene)
{
    const nlohmann::json list = Read("Scenes.json");
    ASSERT_TRUE(list.contains("Files"));
    Used used;
    for (const nlohmann::json& scene : list["Files"])
    {
        for (const char* part : {"File", "Archetypes"})
        {
            const nlohmann::json document = Read(scene[part].get<std::string>());
            ASSERT_FALSE(document.is_discarded()) << scene[part];
            used.Walk(document);
        }
    }

    int behaviours = 0;
    for (const auto& [name, prototype] : ComponentRegistry::Global().Entries())
    {
        if (prototype->GetName() != Behavior::Family())
            continue;
        ++behaviours;
        EXPECT_TRUE(used.members.count(name.str())) << "behaviour " << name.str();
    }
    EXPECT_GE(behaviours, 15);
    EXPECT_GE(CauseRegistry::Global().Entries().size(), 8u);
    for (const auto& [name, prototype] : CauseRegistry::Global().Entries())
        EXPECT_TRUE(used.types.count(name.str())) << "cause " << name.str();
    EXPECT_GE(EffectRegistry::Global().Entries().size(), 13u);
    for (const auto& [name, prototype] : EffectRegistry::Global().Entries())
    {
        if (name == Hash_String("RecordingEffect")) // the test harness's own, linked into every test
            continue;
        EXPECT_TRUE(used.types.count(name.str())) << "effect " << name.str();
    }
    EXPECT_GE(GameFunctionTable().size(), 20u);
    for (const auto& [name, function] : GameFunctionTable())
        EXPECT_TRUE(used.functions.count(name.str())) << "game function " << name.str();
}

// A second bloom downsampling makes the light pass keep a second set of blur targets from the first scene
// that uses it on (11.6 MiB at 1920x1080 for a downsampling of 2), in every scene after.
TEST(SceneCoverageTest, TheShippedScenesShareOneBloomDownsampling)
{
    const nlohmann::json list = Read("Scenes.json");
    ASSERT_TRUE(list.contains("Files"));
    std::set<double> downsamplings;
    for (const nlohmann::json& scene : list["Files"])
    {
        const nlohmann::json document = Read(scene["File"].get<std::string>());
        ASSERT_FALSE(document.is_discarded()) << scene["File"];
        const nlohmann::json& levels = document.contains("LightLevels") ? document["LightLevels"] : nlohmann::json();
        // A scene without the value gets the light levels' default.
        downsamplings.insert(levels.is_object() && levels.contains("Downsampling") ? levels["Downsampling"].get<double>()
                                                                                  : 2.0);
    }
    EXPECT_EQ(downsamplings.size(), 1u) << "the scenes use " << downsamplings.size() << " downsamplings";
}

} // namespace
} // namespace Vesk
