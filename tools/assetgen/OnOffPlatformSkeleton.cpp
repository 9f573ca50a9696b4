#include "OnOffPlatformSkeleton.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "RigKit.hpp"

// On-off platform (Art_Assets/OnOffPlatform.json), world units at Scalar 1, origin at the centre of the
// 384 x 64 collider it carries while open:
//
//   bone     parent  setup (x, y)  what it carries
//   root     -       (0, 0)
//   hub      root    (0, 0)        the middle block (128 x 64) with its crystal and glow
//   wing_l   hub     (-64, 0)      the left wing (hinged at the hub; extends to x = -196), its runes
//   wing_r   hub     (64, 0)       the right wing, mirrored
//
//   clip                        length  loop  what it shows
//   OOPlat_Anim_IdleOpen_01     2.0 s   yes   level and solid, runes and crystal glowing
//   OOPlat_Anim_IdleClosed_01   2.0 s   yes   wings hanging down, the stone dim and see-through
//   OOPlat_Anim_Open_01         0.5 s   no    the wings swing up past level and settle, the runes flare
//   OOPlat_Anim_Close_01        0.5 s   no    the wings drop and the light drains out
//
// Closed, the behaviour draws the sprite unlit ("ObjectLight" 0), so the closed look is dark by itself.

namespace Vesk::AssetGen
{
namespace
{

const PageLayout& Page()
{
    static const PageLayout page("OnOffPlatform.png", 512, {
        {"OOPlat_Hub", 0, 0, 132, 68},  {"OOPlat_WingL", 0, 0, 136, 58}, {"OOPlat_WingR", 0, 0, 136, 58},
        {"OOPlat_RunesL", 0, 0, 120, 26}, {"OOPlat_RunesR", 0, 0, 120, 26}, {"OOPlat_Crystal", 0, 0, 34, 40},
        {"OOPlat_Glow", 0, 0, 64, 64},
    });
    return page;
}

const SkeletonRegion& Region(const char* name) { return Page()[name]; }

// Dressed cave stone like the tiles', with a chiselled bevel.
Colour Dressed(Point p, float depth, float seed)
{
    const float grain = Fbm(p.x / 18.0f, p.y / 18.0f, seed, 4);
    const float fine = Fbm(p.x / 3.5f, p.y / 3.5f, seed + 2.0f, 2);
    const float bevel = SmoothStep(1.0f, 5.0f, depth);
    const float tone = (0.85f + 0.25f * grain + 0.08f * fine) * Mix(1.25f, 1.0f, bevel);
    Colour c{0.29f * tone, 0.27f * tone, 0.32f * tone, 1.0f};
    const float crack = SmoothStep(0.9f, 0.98f, Ridge(p.x / 30.0f, p.y / 30.0f, seed + 7.0f, 3));
    return Mix(c, Colour{0.05f, 0.045f, 0.06f, 1.0f}, crack * 0.8f);
}

// A slab from x0 to x1 (full height at the hinge end, a little thinner at the far end), chamfered.
float Slab(Point p, float x0, float x1, bool hingeOnRight)
{
    const float t = Clamp01(hingeOnRight ? (x1 - p.x) / (x1 - x0) : (p.x - x0) / (x1 - x0));
    const float top = 3.0f + 2.0f * t, bottom = 55.0f - 9.0f * t * t;
    const float box = Box(p, x0, top, x1, bottom, 4.0f);
    return std::max(box, std::max(top - p.y, p.y - bottom));
}

void DrawStone(Image& page)
{
    Paint(page, Region("OOPlat_Hub"), [](Point p) {
        const float block = Box(p, 2.0f, 2.0f, 130.0f, 66.0f, 5.0f);
        // The crystal's socket is a notch in the top.
        const float socket = std::hypot(p.x - 66.0f, p.y - 10.0f) - 13.0f;
        return std::max(block, -socket);
    }, [](Point p, float depth) {
        Colour c = Dressed(p, depth, 3.0f);
        // A carved ring around the socket and two grooves down the face.
        const float ring = std::fabs(std::hypot(p.x - 66.0f, p.y - 12.0f) - 20.0f);
        const float grooves =
            std::min(std::fabs(p.x - 30.0f), std::fabs(p.x - 102.0f)) + std::max(0.0f, 20.0f - p.y);
        const float carve = 1.0f - SmoothStep(0.6f, 1.8f, std::min(ring, grooves));
        return Mix(c, Colour{0.08f, 0.07f, 0.09f, 1.0f}, carve * 0.8f);
    });
    Paint(page, Region("OOPlat_WingL"), [](Point p) { return Slab(p, 2.0f, 134.0f, true); },
          [](Point p, float depth) { return Dressed(p, depth, 11.0f); });
    Paint(page, Region("OOPlat_WingR"), [](Point p) { return Slab(p, 2.0f, 134.0f, false); },
          [](Point p, float depth) { return Dressed(p, depth, 17.0f); });
}

// Warm glyph lines (a zigzag with ticks), transparent elsewhere: an overlay on a wing's face.
void DrawRunes(Image& page, const SkeletonRegion& r, bool mirrored)
{
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
        {
            const float fx = mirrored ? r.w - 1 - x + 0.5f : x + 0.5f, fy = y + 0.5f;
            const float zig = std::fabs(std::fmod(fx, 24.0f) - 12.0f) * 0.7f + 4.5f;
            float d = std::fabs(fy - zig);
            for (float tick = 12.0f; tick < 120.0f; tick += 24.0f)
                d = std::min(d, SegmentDistance({fx, fy}, {tick, 13.0f}, {tick, 22.0f}));
            const float fade = SmoothStep(118.0f, 96.0f, fx);
            const float line = Clamp01(1.5f - d) * fade, halo = std::exp(-d * d / 10.0f) * 0.45f * fade;
            if (line + halo <= 0.01f)
                continue;
            const Colour c = Mix(Colour{1.0f, 0.5f, 0.15f, halo}, Colour{1.0f, 0.86f, 0.55f, 1.0f}, line);
            page.Blend(r.x + x, r.y + y, {c.r, c.g, c.b, Clamp01(std::max(line, halo))});
        }
}

void DrawCrystal(Image& page)
{
    const SkeletonRegion& r = Region("OOPlat_Crystal");
    // A six-sided gem, facets lit warm from inside.
    Paint(page, r, [](Point p) {
        const float dx = std::fabs(p.x - 17.0f), dy = std::fabs(p.y - 20.0f);
        return std::max(dx * 0.87f + dy * 0.5f - 13.0f, dx - 11.0f);
    }, [](Point p, float depth) {
        const float facet = p.x < 17.0f ? 0.85f : 1.0f;
        const Colour core{1.0f, 0.9f, 0.62f, 1.0f}, edge{0.9f, 0.42f, 0.14f, 1.0f};
        const Colour c = Mix(edge, core, SmoothStep(0.0f, 8.0f, depth));
        return Colour{c.r * facet, c.g * facet, c.b * facet, 1.0f};
    }, Lighting{{-0.6f, -0.8f}, {1.0f, 0.95f, 0.8f, 1.0f}, 2.0f, 0.7f, 0.25f});
    Glow(page, Region("OOPlat_Glow"), {32.0f, 32.0f}, 32.0f, {1.0f, 0.6f, 0.25f, 0.8f}, 3.0f);
}

// The platform between closed (0) and open (1): the wings' fold and the light in it.
struct Look
{
    float fold;  // degrees the left wing hangs down (the right mirrors it)
    float solid; // 0 ghostly, 1 solid stone
    float runes; // rune alpha
    float gem;   // crystal brightness
};

const Colour Ghost{0.42f, 0.40f, 0.55f, 0.55f};
const Colour Solid{1.0f, 1.0f, 1.0f, 1.0f};

void Keys(Rig& rig, const char* clip, float duration, int steps, const std::function<Look(float)>& look)
{
    rig.BoneTimelines(clip, "wing_l")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return look(t).fold; });
    rig.BoneTimelines(clip, "wing_r")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return -look(t).fold; });
    for (const char* slot : {"hub", "wing_l", "wing_r"})
        rig.SlotTimelines(clip, slot)["color"] =
            SampledColor(duration, steps, [&](float t) { return Mix(Ghost, Solid, Clamp01(look(t).solid)); });
    for (const char* slot : {"runes_l", "runes_r"})
        rig.SlotTimelines(clip, slot)["color"] =
            SampledColor(duration, steps,
                         [&](float t) {
                             return Colour{1.0f, 1.0f, 1.0f, Clamp01(look(t).runes)};
                         });
    rig.SlotTimelines(clip, "crystal")["color"] = SampledColor(duration, steps, [&](float t) {
        const float g = Clamp01(look(t).gem);
        return Colour{Mix(0.35f, 1.0f, g), Mix(0.3f, 1.0f, g), Mix(0.4f, 1.0f, g), Mix(0.6f, 1.0f, g)};
    });
    rig.SlotTimelines(clip, "glow")["color"] =
        SampledColor(duration, steps,
                     [&](float t) {
                         return Colour{1.0f, 1.0f, 1.0f, Clamp01(look(t).gem) * 0.8f};
                     });
}

constexpr float Folded = 78.0f;

Look Open(float t) { return {0.0f, 1.0f, 0.8f + 0.2f * Wave(t, 2.0f), 0.85f + 0.15f * Wave(t, 1.0f, 0.2f)}; }
Look Closed(float t)
{
    return {Folded + 2.0f * Wave(t, 2.0f), 0.0f, 0.0f, 0.12f + 0.08f * Wave(t, 2.0f, 0.5f)};
}

} // namespace

Image MakeOnOffPlatformPage()
{
    Image page = Page().Blank();
    DrawStone(page);
    DrawRunes(page, Region("OOPlat_RunesL"), false);
    DrawRunes(page, Region("OOPlat_RunesR"), true);
    DrawCrystal(page);
    return page;
}

std::string MakeOnOffPlatformAtlas()
{
    return Page().Atlas();
}

std::string MakeOnOffPlatformSkeleton()
{
    Rig rig("onoffplatform-generated", -196.0f, -32.0f, 392.0f, 64.0f);
    rig.Bone("root", "")
        .Bone("hub", "root")
        .Bone("wing_l", "hub", -64.0f, 0.0f)
        .Bone("wing_r", "hub", 64.0f, 0.0f);
    rig.Slot("glow", "hub", Region("OOPlat_Glow"), 0.0f, 20.0f, 0.0f, 2.5f)
        .Slot("wing_l", "wing_l", Region("OOPlat_WingL"), -66.0f, 3.0f)
        .Slot("runes_l", "wing_l", Region("OOPlat_RunesL"), -62.0f, -2.0f)
        .Slot("wing_r", "wing_r", Region("OOPlat_WingR"), 66.0f, 3.0f)
        .Slot("runes_r", "wing_r", Region("OOPlat_RunesR"), 62.0f, -2.0f)
        .Slot("hub", "hub", Region("OOPlat_Hub"), 0.0f, 0.0f)
        .Slot("crystal", "hub", Region("OOPlat_Crystal"), 0.0f, 18.0f);

    Keys(rig, "OOPlat_Anim_IdleOpen_01", 2.0f, 20, Open);
    Keys(rig, "OOPlat_Anim_IdleClosed_01", 2.0f, 20, Closed);
    // Opening: the wings swing up a little past level and back; the light floods in and flares.
    Keys(rig, "OOPlat_Anim_Open_01", 0.5f, 15, [](float t) {
        const float p = t / 0.5f;
        Look l = Open(0.0f);
        const float swing = p < 0.65f ? Folded * (1.0f - Ease(p / 0.65f)) - 8.0f * Ease(p / 0.65f)
                                      : -8.0f * (1.0f - Ease((p - 0.65f) / 0.35f));
        l.fold = swing;
        l.solid = Ease(p / 0.6f);
        l.runes = Ease(Ramp(p, 0.3f, 0.8f)) * (1.0f + 0.3f * std::sin(3.14159265f * Ramp(p, 0.6f, 1.0f)));
        l.gem = Mix(Closed(0.0f).gem, 1.0f, Ease(p / 0.5f));
        return l;
    });
    // Closing: the runes go out first, then the wings drop and bounce on their hinges.
    Keys(rig, "OOPlat_Anim_Close_01", 0.5f, 15, [](float t) {
        const float p = t / 0.5f;
        Look l = Closed(0.0f);
        const float drop = Ease(Ramp(p, 0.1f, 0.7f));
        l.fold = Folded * drop + 6.0f * std::sin(3.14159265f * Ramp(p, 0.7f, 1.0f));
        l.solid = 1.0f - Ease(Ramp(p, 0.15f, 0.9f));
        l.runes = 1.0f - Ease(Ramp(p, 0.0f, 0.35f));
        l.gem = Mix(1.0f, Closed(0.0f).gem, Ease(Ramp(p, 0.0f, 0.6f)));
        return l;
    });
    return rig.Text();
}

} // namespace Vesk::AssetGen
