/*
 * Paints a small atlas page and builds the atlas text and the Spine skeleton that go with it, with
 * two walking clips. The region constants tie the three outputs together: the painter draws into
 * them, the atlas lists them and the skeleton attaches them by name, so the outputs must be made
 * from the same constants. The functions keep no state and can be called in any order.
 */
#include "AnimaticSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int PageWidth = 256;
constexpr int PageHeight = 128;

// Name, x, y, width and height in page pixels. The regions must not overlap: the figure starts
// where the cave ends at x 128, the glow at 128 + 24 = 152, the moon at 152 + 40 = 192.
const SkeletonRegion Cave{"Anim_CaveMouth", 0, 0, 128, 96};
const SkeletonRegion Ground{"Anim_Ground", 0, 96, 256, 32};
const SkeletonRegion Figure{"Anim_Figure", 128, 0, 24, 48};
const SkeletonRegion Glow{"Anim_Glow", 152, 0, 40, 40};
const SkeletonRegion Moon{"Anim_Moon", 192, 0, 32, 32};

const Colour Rock{0.07f, 0.06f, 0.09f, 1.0f};
const Colour RockLit{0.30f, 0.27f, 0.36f, 1.0f};
const Colour Cloak{0.17f, 0.15f, 0.22f, 1.0f};
const Colour Rim{0.85f, 0.55f, 0.30f, 1.0f};

// Every slot fades in over the first second and out over the last one of an 8 s clip.
OrderedJson Fades(const std::vector<const char*>& slots)
{
    OrderedJson fades;
    // The colour stays white, so only the last two digits, the alpha, change.
    for (const char* slot : slots)
        fades[slot]["color"] = ColorKeys({{0.0f, "FFFFFF00"}, {1.0f, "FFFFFFFF"}, {7.0f, "FFFFFFFF"}, {8.0f, "FFFFFF00"}});
    return fades;
}

// A walk from x0 to x1 over [t0, t1], bobbing twice a second.
OrderedJson Walk(float t0, float t1, float x0, float x1)
{
    // Holds the figure at x0 until t0, which must be above 0 or two keys would share that time.
    std::vector<std::array<float, 3>> keys{{0.0f, x0, 0.0f}};
    // Stops short of t1, which gets its own key below. The span should be a multiple of 0.25, or
    // the half-step key could land after t1.
    for (float t = t0; t < t1 - 0.01f; t += 0.25f)
    {
        // For the opening, t = 3.25 gives (3.25 - 0.5) / 5.5 = 0.5, so x is halfway from 230 to
        // -150, at 40.
        const float x = Mix(x0, x1, (t - t0) / (t1 - t0));
        keys.push_back({t, x, 0.0f});
        keys.push_back({t + 0.125f, Mix(x0, x1, (t + 0.125f - t0) / (t1 - t0)), 2.0f});
    }
    keys.push_back({t1, x1, 0.0f});
    keys.push_back({8.0f, x1, 0.0f});
    return TranslateKeys(keys);
}

} // namespace

Image MakeAnimaticPage()
{
    Image page(PageWidth, PageHeight, Rgba{0, 0, 0, 0});
    // A hill of rock with a dark arched opening at its foot.
    Silhouette(page, Cave, [](Point p) {
        // Zero on an ellipse around the middle of the region's bottom edge, negative inside. The
        // factor 60 below brings it roughly to pixels, so the noise roughens the outline.
        const float hill = std::hypot((p.x - 64.0f) / 62.0f, (p.y - 96.0f) / 90.0f) - 1.0f;
        const float rough = hill * 60.0f + 3.0f * Fbm(p.x * 0.08f, p.y * 0.08f, 3.1f, 3);
        return rough;
    }, Rock, RockLit);
    for (int y = 0; y < Cave.h; ++y)
        for (int x = 0; x < Cave.w; ++x)
        {
            // Drawn after the hill, which would otherwise cover it.
            const float arch = std::hypot((x - 64.0f) / 22.0f, (y - 96.0f) / 38.0f);
            if (arch < 1.0f)
                page.Put(Cave.x + x, Cave.y + y, {0.0f, 0.0f, 0.0f, 1.0f});
        }
    Silhouette(page, Ground, [](Point p) {
        // The noise varies with x alone, so the ground has one height per column.
        return (6.0f + 2.0f * Fbm(p.x * 0.05f, 0.3f, 5.0f, 3)) - p.y;
    }, Rock, RockLit);
    // The lantern-bearer, seen small: a hooded head over a cloak.
    Silhouette(page, Figure, [](Point p) {
        const float head = std::hypot(p.x - 11.0f, p.y - 9.0f) - 6.5f;
        const float t = Clamp01((p.y - 14.0f) / 32.0f);
        // The larger of two distances keeps what lies inside both: y from 14 to 46, and a
        // half-width growing from 5 to 9. At y 30 it is 7.
        const float cloak = std::max(std::abs(p.x - 12.0f) - Mix(5.0f, 9.0f, t), std::abs(p.y - 30.0f) - 16.0f);
        return std::min(head, cloak);
    }, Cloak, Rim);
    for (int y = 0; y < Glow.h; ++y)
        for (int x = 0; x < Glow.w; ++x)
        {
            // Measured from pixel centres. The factor 1 - r brings the alpha to zero at r = 1,
            // where the exponential alone would leave a faint edge.
            const float r = std::hypot(x + 0.5f - 20.0f, y + 0.5f - 20.0f) / 20.0f;
            page.Put(Glow.x + x, Glow.y + y, {1.0f, 0.78f, 0.45f, Clamp01(std::exp(-4.0f * r * r) * (1.0f - r))});
        }
    Dot(page, Moon, {16.0f, 16.0f}, 13.0f, {0.86f, 0.88f, 0.95f, 1.0f});
    Dot(page, Moon, {12.0f, 12.0f}, 4.0f, {0.72f, 0.74f, 0.82f, 0.6f});
    return page;
}

std::string MakeAnimaticAtlas()
{
    return AtlasText("Animatic.png", PageWidth, PageHeight, {Cave, Ground, Figure, Glow, Moon});
}

std::string MakeAnimaticSkeleton()
{
    OrderedJson skeleton;
    skeleton["skeleton"] = {{"hash", "animatic-generated"}, {"spine", "3.8.99"}, {"x", -256},
                            {"y", -16},                    {"width", 512},     {"height", 256}};
    skeleton["bones"] = OrderedJson::array({
        {{"name", "root"}},
        {{"name", "ground"}, {"parent", "root"}, {"scaleX", 2}},
        {{"name", "cave"}, {"parent", "root"}, {"x", -150}, {"y", 60}},
        {{"name", "moon"}, {"parent", "root"}, {"x", 170}, {"y", 200}},
        {{"name", "walker"}, {"parent", "root"}, {"y", 30}},
        {{"name", "glow"}, {"parent", "walker"}, {"x", -10}, {"y", 2}},
    });
    // Slot, bone and region, drawn from back to front, so the glow lies behind the walker. The
    // slot and region names must match the attachment keys below.
    const std::vector<std::array<const char*, 3>> slots{
        {"moon", "moon", Moon.name},       {"cave", "cave", Cave.name}, {"ground", "ground", Ground.name},
        {"glow", "glow", Glow.name},       {"walker", "walker", Figure.name},
    };
    OrderedJson attachments;
    skeleton["slots"] = OrderedJson::array();
    for (const auto& [slot, bone, region] : slots)
        skeleton["slots"].push_back({{"name", slot}, {"bone", bone}, {"attachment", region}});
    attachments["moon"][Moon.name] = RegionAttachment(Moon, 0, 0);
    attachments["cave"][Cave.name] = RegionAttachment(Cave, 0, 0);
    attachments["ground"][Ground.name] = RegionAttachment(Ground, 0, 0);
    attachments["glow"][Glow.name] = RegionAttachment(Glow, 0, 0);
    attachments["walker"][Figure.name] = RegionAttachment(Figure, 0, 0);
    skeleton["skins"] = OrderedJson::array({{{"name", "default"}, {"attachments", attachments}}});

    const std::vector<const char*> all{"moon", "cave", "ground", "glow", "walker"};
    // Opening: from the right edge into the cave mouth; the figure is swallowed by the dark.
    OrderedJson opening;
    // Keys are offsets from the bone's setup place; the walker's x there is 0, so -150 is the
    // cave's own x.
    opening["bones"]["walker"]["translate"] = Walk(0.5f, 6.0f, 230.0f, -150.0f);
    opening["bones"]["glow"]["scale"] = ScaleKeys({{0.0f, 1.0f, 1.0f}, {3.0f, 1.5f, 1.5f}, {6.0f, 2.5f, 2.5f}, {8.0f, 2.5f, 2.5f}});
    opening["slots"] = Fades(all);
    // Replaces the walker's shared fade, so it must follow Fades. The glow keeps that fade and
    // outlasts the figure in the cave.
    opening["slots"]["walker"]["color"] =
        ColorKeys({{0.0f, "FFFFFF00"}, {1.0f, "FFFFFFFF"}, {5.5f, "FFFFFFFF"}, {6.2f, "FFFFFF00"}, {8.0f, "FFFFFF00"}});
    // Closing: out of the cave into the moonlight, the lantern burning low.
    OrderedJson closing;
    closing["bones"]["walker"]["translate"] = Walk(1.0f, 6.5f, -150.0f, 200.0f);
    closing["bones"]["glow"]["scale"] = ScaleKeys({{0.0f, 2.5f, 2.5f}, {6.5f, 0.8f, 0.8f}, {8.0f, 0.8f, 0.8f}});
    // Added to the moon's setup y of 200, this lifts it from 170 to 210.
    closing["bones"]["moon"]["translate"] = TranslateKeys({{0.0f, 0.0f, -30.0f}, {8.0f, 0.0f, 10.0f}});
    closing["slots"] = Fades(all);
    skeleton["animations"]["Opening_Animatic_01"] = opening;
    skeleton["animations"]["Closing_Animatic_Anim_01"] = closing;
    return SkeletonText(skeleton);
}

} // namespace Vesk::AssetGen
