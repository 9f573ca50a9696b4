// What the two shipped animatics' files hold: each skeleton only its own clip and neither the attachments
// only the other animatic shows, each atlas exactly the regions its skeleton names.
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

// The attachments of a skeleton's skins by name, and the atlas regions they name.
struct Attachments
{
    std::set<std::string> names, regions;
};
Attachments AttachmentsOf(const json& skeleton)
{
    Attachments found;
    for (const json& skin : skeleton["skins"])
        for (const auto& [slot, attachments] : skin["attachments"].items())
            for (const auto& [name, attachment] : attachments.items())
            {
                found.names.insert(attachment.value("name", name));
                found.regions.insert(attachment.value("path", attachment.value("name", name)));
            }
    return found;
}

TEST(AnimaticPages, EachHoldsOnlyItsOwnClipAndWhatItShowsAndItsAtlasOnlyTheRegionsItNames)
{
    struct Animatic
    {
        const char* files;
        const char* clip;
        std::vector<const char*> others; // attachments only the other animatic shows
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
        const Attachments attachments = AttachmentsOf(skeleton);
        EXPECT_EQ(AtlasRegions(root + ".txt"), attachments.regions);
        for (const char* other : animatic.others)
            EXPECT_EQ(attachments.names.count(other), 0u) << other << " is the other animatic's";
        // Both show the night scene they share.
        for (const char* shared : {"Open_Ground", "Open_Cliff", "Open_Figure", "Open_Moon", "Open_Black"})
            EXPECT_EQ(attachments.names.count(shared), 1u) << shared;
    }
}

} // namespace
} // namespace Vesk
