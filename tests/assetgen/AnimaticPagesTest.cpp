// What the two shipped animatics' files hold: each skeleton only its own clip, each page exactly the
// regions its skeleton names, and neither the regions only the other animatic shows.
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Vesk
{
namespace
{

using json = nlohmann::json;

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The region names of an atlas of one page: the lines that are neither indented nor a "key: value" line,
// after the page's own name.
std::set<std::string> AtlasRegions(const std::string& path)
{
    std::istringstream text(ReadText(path));
    std::set<std::string> names;
    bool page = false;
    for (std::string line; std::getline(text, line);)
    {
        if (line.empty() || line[0] == ' ' || line.find(':') != std::string::npos)
            continue;
        if (!page)
            page = true;
        else
            names.insert(line);
    }
    return names;
}

// The regions a skeleton's attachments name.
std::set<std::string> SkeletonRegions(const json& skeleton)
{
    std::set<std::string> names;
    for (const json& skin : skeleton["skins"])
        for (const auto& [slot, attachments] : skin["attachments"].items())
            for (const auto& [name, attachment] : attachments.items())
                names.insert(attachment.value("path", attachment.value("name", name)));
    return names;
}

TEST(AnimaticPages, EachPageHoldsExactlyTheRegionsOfItsOwnSkeletonAndClip)
{
    struct Animatic
    {
        const char* files;
        const char* clip;
        std::vector<const char*> others; // regions only the other animatic shows
    };
    const Animatic animatics[] = {
        {"Opening_Animatic", "Opening_Animatic_01", {"Close_Dawn", "Close_Sunrise", "Close_Fire", "Close_Line1", "Close_Line2"}},
        {"Closing_Animatic", "Closing_Animatic_Anim_01", {"Open_Line1", "Open_Line2"}},
    };
    for (const Animatic& animatic : animatics)
    {
        SCOPED_TRACE(animatic.files);
        const std::string root = std::string("Kolt_Assets/Art_Assets/Menu/") + animatic.files;
        const json skeleton = json::parse(ReadText(root + ".json"), nullptr, false);
        ASSERT_FALSE(skeleton.is_discarded());
        ASSERT_EQ(skeleton["animations"].size(), 1u);
        EXPECT_TRUE(skeleton["animations"].contains(animatic.clip));
        const std::set<std::string> page = AtlasRegions(root + ".txt");
        EXPECT_EQ(page, SkeletonRegions(skeleton));
        for (const char* other : animatic.others)
            EXPECT_EQ(page.count(other), 0u) << other << " is the other animatic's";
        // Both show the night scene they share.
        for (const char* shared : {"Open_Ground", "Open_Cliff", "Open_Figure", "Open_Moon", "Open_Black"})
            EXPECT_EQ(page.count(shared), 1u) << shared;
    }
}

} // namespace
} // namespace Vesk
