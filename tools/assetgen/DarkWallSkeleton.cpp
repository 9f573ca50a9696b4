#include "DarkWallSkeleton.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int PageWidth = 128;
constexpr int PageHeight = 128;

const SkeletonRegion Mass{"DarkWall_Mass", 0, 0, 64, 128};
const SkeletonRegion Tendril{"DarkWall_Tendril", 64, 0, 24, 64};
const SkeletonRegion Eye{"DarkWall_Eye", 88, 0, 12, 12};

const Colour Shadow{0.04f, 0.02f, 0.07f, 0.96f};
const Colour Sheen{0.32f, 0.18f, 0.46f, 0.96f};

} // namespace

Image MakeDarkWallPage()
{
    Image page(PageWidth, PageHeight, Rgba{0, 0, 0, 0});
    // A tall mass whose sides boil: the edge wanders with noise along its height.
    Silhouette(page, Mass, [](Point p) {
        const float wander = 5.0f * Fbm(p.y * 0.06f, 0.5f, 1.7f, 4);
        const float side = std::abs(p.x - 32.0f) - (24.0f + wander);
        const float ends = std::abs(p.y - 64.0f) - 60.0f;
        return std::max(side, ends);
    }, Shadow, Sheen);
    // A wisp tapering from its root (top) to a point (bottom), with a slight curl.
    Silhouette(page, Tendril, [](Point p) {
        const float t = Clamp01((p.y - 2.0f) / 60.0f);
        const float centre = 12.0f + 4.0f * std::sin(t * 3.0f);
        return std::abs(p.x - centre) - Mix(9.0f, 0.8f, t);
    }, Shadow, Sheen);
    Dot(page, Eye, {6.0f, 6.0f}, 4.5f, {0.75f, 0.8f, 1.0f, 0.35f});
    Dot(page, Eye, {6.0f, 6.0f}, 2.5f, {0.92f, 0.95f, 1.0f, 1.0f});
    return page;
}

std::string MakeDarkWallAtlas() { return AtlasText("DarkWall.png", PageWidth, PageHeight, {Mass, Tendril, Eye}); }

std::string MakeDarkWallSkeleton()
{
    OrderedJson skeleton;
    skeleton["skeleton"] = {{"hash", "darkwall-generated"}, {"spine", "3.8.99"}, {"x", -80},
                            {"y", 0},                      {"width", 112},     {"height", 128}};
    OrderedJson bones = OrderedJson::array({{{"name", "root"}}, {{"name", "mass"}, {"parent", "root"}, {"y", 64}}});
    // Tendrils root inside the wall's left side and reach left, some a little up, some down.
    const float heights[4] = {-40.0f, -12.0f, 14.0f, 42.0f};
    const float angles[4] = {20.0f, -5.0f, 10.0f, -15.0f};
    for (int i = 0; i < 4; ++i)
        bones.push_back({{"name", "tendril" + std::to_string(i + 1)},
                         {"parent", "mass"},
                         {"x", -20},
                         {"y", heights[i]},
                         {"rotation", angles[i]}});
    bones.push_back({{"name", "eye_left"}, {"parent", "mass"}, {"x", -8}, {"y", 30}});
    bones.push_back({{"name", "eye_right"}, {"parent", "mass"}, {"x", 6}, {"y", 32}});
    skeleton["bones"] = bones;

    OrderedJson slots = OrderedJson::array();
    OrderedJson attachments;
    for (int i = 0; i < 4; ++i)
    {
        const std::string name = "tendril" + std::to_string(i + 1);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", Tendril.name}});
        // The image's root (its top edge) turned to the bone, its point 64 pixels to the left.
        attachments[name][Tendril.name] = RegionAttachment(Tendril, -32, 0, -90);
    }
    slots.push_back({{"name", "mass"}, {"bone", "mass"}, {"attachment", Mass.name}});
    attachments["mass"][Mass.name] = RegionAttachment(Mass, 0, 0);
    for (const char* eye : {"eye_left", "eye_right"})
    {
        slots.push_back({{"name", eye}, {"bone", eye}, {"attachment", Eye.name}});
        attachments[eye][Eye.name] = RegionAttachment(Eye, 0, 0);
    }
    skeleton["slots"] = slots;
    skeleton["skins"] = OrderedJson::array({{{"name", "default"}, {"attachments", attachments}}});

    // Three seconds that loop seamlessly: every key ends where it began.
    OrderedJson idle;
    for (int i = 0; i < 4; ++i)
    {
        // A sway sampled every half second, each tendril a quarter turn behind the one below it.
        const float swing = 14.0f + 3.0f * static_cast<float>(i);
        std::vector<std::pair<float, float>> sway;
        for (int k = 0; k <= 6; ++k)
        {
            const float t = 0.5f * static_cast<float>(k);
            sway.emplace_back(t, swing * std::sin(2.0f * 3.14159265f * t / 3.0f + 1.5707963f * static_cast<float>(i)));
        }
        idle["bones"]["tendril" + std::to_string(i + 1)]["rotate"] = RotateKeys(sway);
        idle["bones"]["tendril" + std::to_string(i + 1)]["scale"] =
            ScaleKeys({{0.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f + 0.1f * static_cast<float>(i % 2)}, {3.0f, 1.0f, 1.0f}});
    }
    idle["bones"]["mass"]["scale"] = ScaleKeys({{0.0f, 1.0f, 1.0f}, {1.5f, 1.06f, 1.02f}, {3.0f, 1.0f, 1.0f}});
    for (const char* eye : {"eye_left", "eye_right"})
        idle["slots"][eye]["color"] =
            ColorKeys({{0.0f, "FFFFFFFF"}, {1.9f, "FFFFFFFF"}, {2.0f, "FFFFFF00"}, {2.15f, "FFFFFFFF"}, {3.0f, "FFFFFFFF"}});
    skeleton["animations"]["Ene_DarkWall_Anim_Idle_01"] = idle;
    return SkeletonText(skeleton);
}

} // namespace Vesk::AssetGen
