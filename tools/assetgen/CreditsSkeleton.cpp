/*
 * Builds the credits screen as a texture page, its atlas text and a skeleton with one 40-second
 * clip. The region constants tie the three together: the page is painted at their rectangles, the
 * atlas lists them, and the skeleton refers to them by name. Shapes are painted from signed
 * distances and noise, the text through the menu font. Tendrils and eyes hang from the wall's
 * bone, so they move with its breathing.
 */
#include "CreditsSkeleton.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "MenuFont.hpp"
#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr float Pi = 3.14159265f;
constexpr int PageWidth = 2048;
constexpr int PageHeight = 1024;
constexpr float ClipLength = 40.0f;

// Rectangles on the page in pixels. They must not overlap and must fit in 2048 by 1024, since each
// painter fills its whole rectangle.
const SkeletonRegion Text{"Credits_Text", 0, 0, 1000, 1000};
const SkeletonRegion Wall{"Credits_Wall", 1000, 0, 360, 1000};
const SkeletonRegion Tendril{"Credits_Tendril", 1360, 0, 140, 420};
const SkeletonRegion Eye{"Credits_Eye", 1500, 0, 40, 40};
const SkeletonRegion Backdrop{"Credits_Backdrop", 1540, 0, 8, 256};
const SkeletonRegion Glow{"Credits_Glow", 1560, 0, 256, 256};

// Where the parts sit in the view (skeleton units are view pixels; y up).
constexpr float WallX = -745.0f;
constexpr float TextX = 300.0f;
constexpr float TextY = 40.0f;
const float TendrilHeights[5] = {-330.0f, -150.0f, 20.0f, 190.0f, 360.0f};
const float TendrilAngles[5] = {-12.0f, 6.0f, -4.0f, 10.0f, -8.0f};

struct CreditLine
{
    const char* what;
    const char* value;
};

// Drawn in this order, 56 pixels apart. Eleven lines put the closing thanks at 250 + 11 * 56 + 50
// = 916 of the region's 1000 pixels; a twelfth would move it to 972, and a thirteenth past the
// end.
const CreditLine Lines[] = {
    {"ENGINE", "OUR OWN, IN C++20"},
    {"RENDERING", "OPENGL 4.2, GLEW, GLFW"},
    {"LIGHT", "LIGHT MAPS AND BLOOM"},
    {"ANIMATION", "OUR SKELETAL RUNTIME"},
    {"PHYSICS", "SWEPT BOXES, TILE MAPS"},
    {"SOUND", "OPENAL SOFT"},
    {"TOOLS", "DEAR IMGUI 1.86"},
    {"DATA", "NLOHMANN JSON"},
    {"IMAGES", "STB IMAGE AND PERLIN"},
    {"ART", "OUR ASSET GENERATOR"},
    {"MUSIC AND SOUND", "OUR AUDIO GENERATOR"},
};

// Paints into the page's region through a function of the region's own pixels.
template <class Shade> void PaintRegion(Image& page, const SkeletonRegion& region, Shade shade)
{
    // The shade gets pixel centres counted from the region's own corner, so its formulas hold
    // wherever the region sits on the page.
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
            page.Put(region.x + x, region.y + y, shade(Point{x + 0.5f, y + 0.5f}));
}

// Living darkness: nearly black inside, a purple sheen toward the edges that face the light (the right),
// and a smoky edge that thins out over `soft` pixels instead of ending sharply.
Colour ShadowAt(float d, float rightOutside, float soft)
{
    const Colour shadow{0.02f, 0.01f, 0.035f, 1.0f};
    const Colour sheen{0.2f, 0.1f, 0.3f, 1.0f};
    // d is a signed distance, negative inside; with soft at 14 the sheen starts 42 pixels inside
    // the outline.
    const float edge = SmoothStep(-3.0f * soft, 0.0f, d);
    Colour c = Mix(shadow, sheen, Clamp01(rightOutside * 0.55f * edge + edge * edge * 0.2f));
    // The reversed limits make alpha fall outwards: 0.98 at soft pixels inside, 0.49 on the
    // outline, 0 at soft pixels outside.
    c.a = 0.98f * SmoothStep(soft, -soft, d);
    return c;
}

void DrawCreditsText(Image& page)
{
    // Drawn apart and then copied, so a glow that runs past the region's edge cannot reach the
    // wall beside it on the page.
    Image text(Text.w, Text.h, {0, 0, 0, 0});
    TextStyle title;
    title.capHeight = 72.0f;
    title.glow = 1.3f;
    DrawText(text, "EMBERLOW", {500.0f, 80.0f}, title);
    TextStyle subtitle;
    subtitle.look = TextLook::Parchment;
    subtitle.capHeight = 24.0f;
    DrawText(text, "WHAT THE GAME IS MADE OF", {500.0f, 160.0f}, subtitle);

    TextStyle what;
    what.capHeight = 24.0f;
    what.glow = 0.0f;
    TextStyle value;
    value.look = TextLook::Parchment;
    value.capHeight = 24.0f;
    value.glow = 0.3f;
    constexpr float Split = 440.0f; // labels end, values begin around it
    float y = 250.0f;
    for (const CreditLine& line : Lines)
    {
        // The position is the text's centre, so half the measured width shifts it: labels end at
        // 422 and values begin at 458. Measure with the style that is drawn, or the columns go
        // ragged.
        DrawText(text, line.what, {Split - 18.0f - TextWidth(line.what, what) / 2.0f, y}, what);
        DrawText(text, line.value, {Split + 18.0f + TextWidth(line.value, value) / 2.0f, y}, value);
        y += 56.0f;
    }
    TextStyle thanks;
    thanks.capHeight = 34.0f;
    thanks.glow = 1.1f;
    DrawText(text, "THANK YOU FOR PLAYING", {500.0f, y + 50.0f}, thanks);
    for (int py = 0; py < Text.h; ++py)
        for (int px = 0; px < Text.w; ++px)
            page.Set(Text.x + px, Text.y + py, text.At(px, py));
}

} // namespace

Image MakeCreditsPage()
{
    Image page(PageWidth, PageHeight, Rgba{0, 0, 0, 0});
    DrawCreditsText(page);

    // The wall: a tall mass whose right side boils with noise along its height.
    auto wall = [](Point p) {
        const float wander = 70.0f * Fbm(p.y * 0.004f, 0.5f, 1.7f, 3) + 10.0f * Fbm(p.y * 0.012f, 2.0f, 3.1f, 2);
        // The larger of two distances keeps what lies inside both: left of the wandering edge and
        // between rows 8 and 992. There is no left edge, so the dark runs to the region's side.
        return std::max(p.x - (250.0f + wander), std::fabs(p.y - 500.0f) - 492.0f);
    };
    PaintRegion(page, Wall, [&](Point p) {
        const float d = wall(p);
        // Probes 16 pixels to the right: 1 when that point lies 8 or more outside, 0 when 8 or
        // more inside, so the sheen gathers along the right edge.
        return ShadowAt(d, Clamp01(wall({p.x + 16.0f, p.y}) / 16.0f + 0.5f), 14.0f);
    });
    // A wisp tapering from its root (top) to a point (bottom) along a curl, thinning to smoke at its tip.
    auto wisp = [](Point p) {
        const float t = Clamp01((p.y - 6.0f) / 408.0f);
        // The curl is multiplied by t, so the root stays at the middle (70); halfway down the
        // centre is about 81 and the half width about 14.
        const float centre = 70.0f + 26.0f * std::sin(t * 4.2f) * t;
        return std::fabs(p.x - centre) - Mix(34.0f, 2.0f, std::pow(t, 0.7f));
    };
    PaintRegion(page, Tendril, [&](Point p) {
        const float d = wisp(p);
        const float t = Clamp01((p.y - 6.0f) / 408.0f);
        Colour c = ShadowAt(d, Clamp01(wisp({p.x + 6.0f, p.y}) / 6.0f + 0.5f) * 0.8f, Mix(4.0f, 2.0f, t));
        c.a *= 1.0f - 0.6f * t * t;
        return c;
    });
    PaintRegion(page, Eye, [](Point p) {
        const float d = std::hypot(p.x - 20.0f, p.y - 20.0f);
        const float halo = 0.45f * std::exp(-d * d / (2.0f * 7.0f * 7.0f));
        const float core = Clamp01(6.5f - d + 0.5f);
        return Colour{Mix(0.7f, 0.95f, core), Mix(0.76f, 0.97f, core), 1.0f, Clamp01(halo + core)};
    });
    // The backdrop: warm-dark at the top to black below; only its height varies, so it stretches cleanly.
    PaintRegion(page, Backdrop, [](Point p) {
        const float t = p.y / 256.0f;
        return Colour{Mix(0.07f, 0.012f, t), Mix(0.04f, 0.008f, t), Mix(0.035f, 0.01f, t), 1.0f};
    });
    // A soft warm glow, dithered so that it can be stretched large without bands.
    PaintRegion(page, Glow, [](Point p) {
        const float d = std::hypot(p.x - 128.0f, p.y - 128.0f) / 128.0f;
        const float dither = 0.012f * Fbm(p.x * 0.9f, p.y * 0.9f, 4.0f, 1);
        // The factor 1 - d brings the glow to 0 on the circle touching the region's sides; in the
        // corners it is negative, and the clamp stops alpha there from going below 0.
        return Colour{1.0f, 0.55f, 0.25f, Clamp01(0.32f * std::exp(-d * d * 3.2f) * (1.0f - d) + dither)};
    });
    return page;
}

std::string MakeCreditsAtlas()
{
    return AtlasText("Credits.png", PageWidth, PageHeight, {Text, Wall, Tendril, Eye, Backdrop, Glow});
}

std::string MakeCreditsSkeleton()
{
    OrderedJson skeleton;
    skeleton["skeleton"] = {{"hash", "credits-generated"}, {"spine", "3.8.99"}, {"x", -970},
                            {"y", -550},                   {"width", 1940},   {"height", 1100}};
    // A parent must stand before its children, so the wall precedes the tendrils and eyes. Their
    // positions are relative to it.
    OrderedJson bones = OrderedJson::array({{{"name", "root"}},
                                            {{"name", "backdrop"}, {"parent", "root"}},
                                            {{"name", "glow"}, {"parent", "root"}, {"x", TextX}, {"y", 0}},
                                            {{"name", "list"}, {"parent", "root"}, {"x", TextX}, {"y", TextY}},
                                            {{"name", "wall"}, {"parent", "root"}, {"x", WallX}, {"y", 0}}});
    for (int i = 0; i < 5; ++i)
        bones.push_back({{"name", "tendril" + std::to_string(i + 1)},
                         {"parent", "wall"},
                         {"x", 40},
                         {"y", TendrilHeights[i]},
                         {"rotation", TendrilAngles[i]}});
    bones.push_back({{"name", "eye_left"}, {"parent", "wall"}, {"x", -14}, {"y", 150}});
    bones.push_back({{"name", "eye_right"}, {"parent", "wall"}, {"x", 30}, {"y", 164}});
    skeleton["bones"] = bones;

    // Slots draw in list order, back to front: the wall follows the tendrils to cover their roots,
    // and the eyes come last to lie on the wall.
    OrderedJson slots = OrderedJson::array();
    OrderedJson attachments;
    auto stretched = [](const SkeletonRegion& region, float x, float y, float width, float height) {
        OrderedJson attachment = RegionAttachment(region, x, y);
        attachment["width"] = width;
        attachment["height"] = height;
        return attachment;
    };
    slots.push_back({{"name", "backdrop"}, {"bone", "backdrop"}, {"attachment", Backdrop.name}});
    attachments["backdrop"][Backdrop.name] = stretched(Backdrop, 0, 0, 1940, 1100);
    slots.push_back({{"name", "glow"}, {"bone", "glow"}, {"attachment", Glow.name}});
    attachments["glow"][Glow.name] = stretched(Glow, 0, 0, 1500, 1150);
    slots.push_back({{"name", "list"}, {"bone", "list"}, {"attachment", Text.name}});
    attachments["list"][Text.name] = RegionAttachment(Text, 0, 0);
    // The 420-pixel wisp, turned and centred at 200, runs from -10 to 410 along its bone. With the
    // bone at 40 its root lies at 30, inside the wall, whose edge is about 84 from its middle
    // before noise.
    for (int i = 0; i < 5; ++i)
    {
        const std::string name = "tendril" + std::to_string(i + 1);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", Tendril.name}});
        // The image's root (its top edge) toward the wall, its point reaching right.
        attachments[name][Tendril.name] = RegionAttachment(Tendril, 200, 0, 90);
    }
    slots.push_back({{"name", "wall"}, {"bone", "wall"}, {"attachment", Wall.name}});
    attachments["wall"][Wall.name] = stretched(Wall, 0, 0, 432, 1120);
    for (const char* eye : {"eye_left", "eye_right"})
    {
        slots.push_back({{"name", eye}, {"bone", eye}, {"attachment", Eye.name}});
        attachments[eye][Eye.name] = RegionAttachment(Eye, 0, 0);
    }
    skeleton["slots"] = slots;
    skeleton["skins"] = OrderedJson::array({{{"name", "default"}, {"attachments", attachments}}});

    OrderedJson clip;
    for (int i = 0; i < 5; ++i)
    {
        // A slow sway sampled every second, each tendril out of step with its neighbours.
        const float swing = 9.0f + 2.0f * static_cast<float>(i % 3);
        // Periods of 4 and 5 seconds both divide the 40-second clip, giving 10 or 8 whole sways,
        // so the last rotation matches the first. A new period should divide it too.
        const float period = 4.0f + 1.0f * static_cast<float>(i % 2);
        std::vector<std::pair<float, float>> sway;
        std::vector<std::array<float, 3>> reach;
        // Gives 41 keys, from 0 to 40; the 0.01 admits the last one even if a changed step does
        // not add up exactly.
        for (float t = 0.0f; t <= ClipLength + 0.01f; t += 1.0f)
        {
            sway.emplace_back(t, swing * std::sin(2.0f * Pi * t / period + 1.3f * static_cast<float>(i)));
            reach.push_back({t, 1.0f + 0.08f * std::sin(2.0f * Pi * t / (period * 1.7f) + static_cast<float>(i)), 1.0f});
        }
        const std::string name = "tendril" + std::to_string(i + 1);
        clip["bones"][name]["rotate"] = RotateKeys(sway);
        clip["bones"][name]["scale"] = ScaleKeys(reach);
    }
    // A breath takes 4 seconds, so the keys hit its turning points: 1, 1.03, 1, 0.97. Height stays
    // at 1.
    std::vector<std::array<float, 3>> breath;
    for (float t = 0.0f; t <= ClipLength + 0.01f; t += 1.0f)
        breath.push_back({t, 1.0f + 0.03f * std::sin(2.0f * Pi * t / 4.0f), 1.0f});
    clip["bones"]["wall"]["scale"] = ScaleKeys(breath);

    // The eyes blink now and then; the list fades in over the first two seconds.
    std::vector<std::pair<float, const char*>> blink{{0.0f, "FFFFFFFF"}};
    for (float t : {3.2f, 11.0f, 17.5f, 26.0f, 33.0f})
    {
        // This key holds the eye open until t; without it the colour would drift towards clear
        // from the previous blink on. The first blink starts at 3.2, is clear at 3.28 and open
        // again at 3.42.
        blink.emplace_back(t, "FFFFFFFF");
        blink.emplace_back(t + 0.08f, "FFFFFF00");
        blink.emplace_back(t + 0.22f, "FFFFFFFF");
    }
    blink.emplace_back(ClipLength, "FFFFFFFF");
    for (const char* eye : {"eye_left", "eye_right"})
        clip["slots"][eye]["color"] = ColorKeys(blink);
    clip["slots"]["list"]["color"] = ColorKeys({{0.0f, "FFFFFF00"}, {0.4f, "FFFFFF00"}, {2.4f, "FFFFFFFF"}, {ClipLength, "FFFFFFFF"}});
    skeleton["animations"]["Ene_DarkWall_Anim_Idle_01"] = clip;
    return SkeletonText(skeleton);
}

} // namespace Vesk::AssetGen
