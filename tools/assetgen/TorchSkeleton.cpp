#include "TorchSkeleton.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "RigKit.hpp"

// Torch (Art_Assets/Torch.json), world units at Scalar 1, origin at the centre of a 120 x 220 collider:
//
//   bone   parent  setup (x, y)  what it carries
//   root   -       (0, 0)
//   stand  root    (0, -110)     the tripod stand, feet on y = -110
//   bowl   stand   (0, 150)      the iron bowl, rim top at y = 68
//   coals  bowl    (0, 24)       the coal heap, glowing while lit
//   flame  bowl    (0, 26)       three small tongues of fire, base at y = 66, up to y = 162
//   glow   bowl    (0, 60)       a soft warm halo (256 across)
//
//   clip                     length  loop  what it shows
//   La1_Anim_IdleOpen_01     1.2 s   yes   burning: the tongues flicker, the halo breathes
//   La1_Anim_IdleClosed_01   2.0 s   yes   out: no flame, coals dull red and pulsing faintly
//   La1_Anim_Open_1          0.6 s   no    the flame catches and flares up, the halo grows
//   La1_Anim_Close_01        0.6 s   no    a last flare, then the flame dies into the coals
//
// The flame object (FlameSheets: Art_Assets/VFX/Torch_Flame.png) sits 140 above the torch origin at
// 80 x 160, so its base is among the coals.

namespace Vesk::AssetGen
{
namespace
{

const PageLayout& Page()
{
    static const PageLayout page("Torch.png", 256, {
        {"Torch_Glow", 0, 0, 128, 128}, {"Torch_Stand", 0, 0, 80, 130}, {"Torch_Bowl", 0, 0, 124, 56},
        {"Torch_Coals", 0, 0, 96, 30},  {"Torch_Flame", 0, 0, 60, 100},
    });
    return page;
}

const SkeletonRegion& Region(const char* name) { return Page()[name]; }

// Hammered iron, faintly warm.
Colour Iron(Point p, float depth)
{
    const float grain = 0.5f + 0.5f * Fbm(p.x / 6.0f, p.y / 6.0f, 21.0f, 3);
    const float inner = SmoothStep(0.0f, 6.0f, depth);
    const float tone = 0.75f + 0.35f * grain - 0.15f * inner;
    return {0.17f * tone, 0.145f * tone, 0.15f * tone, 1.0f};
}

void DrawStand(Image& page)
{
    const SkeletonRegion& r = Region("Torch_Stand");
    Paint(page, r, [](Point p) {
        const float post = Box(p, 34.0f, 0.0f, 46.0f, 104.0f, 2.0f);
        const float knob = std::hypot(p.x - 40.0f, p.y - 52.0f) - 9.0f;
        const float collar = Box(p, 30.0f, 0.0f, 50.0f, 8.0f, 2.0f);
        const float legs = std::min(Capsule(p, {40.0f, 96.0f}, {10.0f, 125.0f}, 4.5f),
                                    Capsule(p, {40.0f, 96.0f}, {70.0f, 125.0f}, 4.5f));
        const float pads =
            std::min(std::hypot(p.x - 9.0f, p.y - 125.0f), std::hypot(p.x - 71.0f, p.y - 125.0f)) - 5.0f;
        return std::min({post, knob, collar, legs, pads});
    }, Iron);
}

void DrawBowl(Image& page)
{
    const SkeletonRegion& r = Region("Torch_Bowl");
    // A wide bowl: a flat rim band over a rounded belly, spikes rising from the rim's ends.
    const auto field = [](Point p) {
        const float rim = Box(p, 4.0f, 14.0f, 120.0f, 24.0f, 3.0f);
        const float belly =
            std::max(std::hypot((p.x - 62.0f) / 54.0f, (p.y - 18.0f) / 36.0f) * 36.0f - 36.0f, 18.0f - p.y);
        const float spikes = std::min(Capsule(p, {8.0f, 16.0f}, {3.0f, 3.0f}, 2.5f),
                                      Capsule(p, {116.0f, 16.0f}, {121.0f, 3.0f}, 2.5f));
        const float foot = Box(p, 50.0f, 48.0f, 74.0f, 56.0f, 2.0f);
        return std::min({rim, belly, spikes, foot});
    };
    Lighting firelit;
    firelit.toward = {0.0f, -1.0f};
    firelit.rim = {1.0f, 0.62f, 0.28f, 1.0f};
    firelit.strength = 0.9f;
    Paint(page, r, field, [](Point p, float depth) {
        Colour c = Iron(p, depth);
        // Rivets along the rim band.
        for (float x = 18.0f; x < 110.0f; x += 15.0f)
            if (std::hypot(p.x - x, p.y - 19.0f) < 1.8f)
                c = {0.42f, 0.32f, 0.24f, 1.0f};
        return c;
    }, firelit);
}

void DrawCoals(Image& page)
{
    const SkeletonRegion& r = Region("Torch_Coals");
    // A heap with a lumpy top: broad in the middle, a few knobs of coal standing out.
    const auto top = [](float x) {
        const float heap = 16.0f * std::sqrt(Clamp01(1.0f - std::pow((x - 48.0f) / 46.0f, 2.0f)));
        const float lumps = 3.5f * std::fabs(std::sin(x * 0.31f)) + 2.0f * Fbm(x / 7.0f, 0.5f, 6.0f, 2);
        return 29.0f - heap - lumps;
    };
    Paint(page, r, [&](Point p) { return std::max(top(p.x) - p.y, p.y - 29.0f); },
          [&](Point p, float) {
              // Charcoal split by glowing seams, hotter towards the heart of the heap and its crest.
              const float seam = SmoothStep(0.45f, 0.85f, Ridge(p.x / 7.0f, p.y / 5.0f, 4.0f, 3));
              const float heart = Clamp01(1.0f - std::hypot((p.x - 48.0f) / 46.0f, (p.y - 22.0f) / 14.0f));
              const float crest = 1.0f - SmoothStep(0.0f, 5.0f, p.y - top(p.x));
              const float glow = Clamp01(seam * (0.6f + heart) + crest * 0.8f * heart + heart * heart * 0.5f);
              const Colour hot = Fire(0.35f + 0.6f * glow);
              return Mix(Colour{0.07f, 0.05f, 0.05f, 1.0f}, Colour{hot.r, hot.g, hot.b, 1.0f}, glow);
          },
          Lighting{{0.0f, -1.0f}, {1.0f, 0.7f, 0.3f, 1.0f}, 2.0f, 0.5f, 0.2f});
}

void DrawFlame(Image& page)
{
    const SkeletonRegion& r = Region("Torch_Flame");
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float centre = Tongue(p, {30.0f, 88.0f}, 86.0f, 13.0f, -3.0f);
            const float left = Tongue(p, {19.0f, 90.0f}, 50.0f, 8.0f, -7.0f);
            const float right = Tongue(p, {41.0f, 90.0f}, 58.0f, 8.5f, 6.0f);
            const float d = std::min({centre, left, right});
            if (d > 1.0f)
                continue;
            // Hottest low in the middle of each tongue.
            const float heat = Clamp01(-std::min({centre / 13.0f, left / 8.0f, right / 8.5f})) *
                               (1.0f - 0.45f * (1.0f - p.y / 100.0f));
            Colour c = Fire(0.25f + 0.8f * heat);
            c.a = std::max(c.a, 0.55f) * Clamp01(0.5f - d);
            page.Blend(r.x + x, r.y + y, c);
        }
}

} // namespace

Image MakeTorchPage()
{
    Image page = Page().Blank();
    const SkeletonRegion& glow = Region("Torch_Glow");
    Glow(page, glow, {64.0f, 64.0f}, 64.0f, {1.0f, 0.62f, 0.28f, 0.55f}, 3.5f);
    DrawStand(page);
    DrawBowl(page);
    DrawCoals(page);
    DrawFlame(page);
    return page;
}

std::string MakeTorchAtlas() { return Page().Atlas(); }

namespace
{

// The lit and the dead look of the parts, as slot colours (they multiply the page).
const Colour CoalsLit{1.0f, 1.0f, 1.0f, 1.0f}, CoalsOut{0.55f, 0.22f, 0.16f, 1.0f};
const Colour BowlLit{1.0f, 1.0f, 1.0f, 1.0f}, BowlOut{0.62f, 0.55f, 0.58f, 1.0f};

// One look of the torch between out (0) and burning (1), with the flame's size and the halo's strength.
struct Look
{
    float lit, flameX, flameY, flameTurn, glowScale, glowAlpha;
};

void Keys(Rig& rig, const char* clip, float duration, int steps, const std::function<Look(float)>& look)
{
    rig.BoneTimelines(clip, "flame")["scale"] = SampledScale(duration, steps, [&](float t) {
        const Look l = look(t);
        return Point{l.flameX, l.flameY};
    });
    rig.BoneTimelines(clip, "flame")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return look(t).flameTurn; });
    rig.BoneTimelines(clip, "glow")["scale"] = SampledScale(duration, steps, [&](float t) {
        const float s = look(t).glowScale;
        return Point{s, s};
    });
    rig.SlotTimelines(clip, "glow")["color"] = SampledColor(duration, steps, [&](float t) {
        return Colour{1.0f, 1.0f, 1.0f, look(t).glowAlpha};
    });
    rig.SlotTimelines(clip, "flame")["color"] = SampledColor(duration, steps, [&](float t) {
        return Colour{1.0f, 1.0f, 1.0f, Clamp01(look(t).flameY * 1.6f)};
    });
    rig.SlotTimelines(clip, "coals")["color"] = SampledColor(duration, steps, [&](float t) {
        return Mix(CoalsOut, CoalsLit, look(t).lit);
    });
    rig.SlotTimelines(clip, "bowl")["color"] = SampledColor(duration, steps, [&](float t) {
        return Mix(BowlOut, BowlLit, look(t).lit);
    });
}

Look Burning(float t)
{
    return {1.0f,
            1.0f + 0.05f * Wave(t, 0.3f, 0.1f),
            1.0f + 0.08f * Wave(t, 0.6f) + 0.05f * Wave(t, 0.4f, 0.3f),
            3.0f * Wave(t, 1.2f) + 2.0f * Wave(t, 0.4f, 0.2f),
            1.0f + 0.05f * Wave(t, 0.6f, 0.25f),
            0.88f + 0.12f * Wave(t, 0.3f)};
}

Look Dead(float t)
{
    const float pulse = 0.5f + 0.5f * Wave(t, 2.0f);
    return {0.15f * pulse, 0.05f, 0.02f, 0.0f, 0.45f, 0.18f + 0.1f * pulse};
}

Look Blend(const Look& a, const Look& b, float k)
{
    return {Mix(a.lit, b.lit, k),
            Mix(a.flameX, b.flameX, k),
            Mix(a.flameY, b.flameY, k),
            Mix(a.flameTurn, b.flameTurn, k),
            Mix(a.glowScale, b.glowScale, k),
            Mix(a.glowAlpha, b.glowAlpha, k)};
}

} // namespace

std::string MakeTorchSkeleton()
{
    Rig rig("torch-generated", -128.0f, -110.0f, 256.0f, 338.0f);
    rig.Bone("root", "")
        .Bone("stand", "root", 0.0f, -110.0f)
        .Bone("bowl", "stand", 0.0f, 150.0f)
        .Bone("coals", "bowl", 0.0f, 24.0f)
        .Bone("flame", "bowl", 0.0f, 26.0f)
        .Bone("glow", "bowl", 0.0f, 60.0f);
    rig.Slot("glow", "glow", Region("Torch_Glow"), 0.0f, 0.0f, 0.0f, 2.0f)
        .Slot("stand", "stand", Region("Torch_Stand"), 0.0f, 65.0f)
        .Slot("flame", "flame", Region("Torch_Flame"), 0.0f, 48.0f)
        .Slot("coals", "coals", Region("Torch_Coals"), 0.0f, 0.0f)
        .Slot("bowl", "bowl", Region("Torch_Bowl"), 0.0f, 0.0f);

    Keys(rig, "La1_Anim_IdleOpen_01", 1.2f, 24, Burning);
    Keys(rig, "La1_Anim_IdleClosed_01", 2.0f, 20, Dead);
    // Catching: from the embers the flame leaps a little past its size and settles.
    Keys(rig, "La1_Anim_Open_1", 0.6f, 12, [](float t) {
        const float p = t / 0.6f;
        Look l = Blend(Dead(0.0f), Burning(0.0f), Ease(p / 0.5f));
        const float leap = p < 0.6f ? 1.2f * Ease(p / 0.6f) : 1.2f - 0.2f * Ease((p - 0.6f) / 0.4f);
        l.flameY = leap;
        l.flameX = 0.3f + 0.7f * Ease(p / 0.4f);
        return l;
    });
    // Going out: one flare, then the tongues sink into the coals and the halo fades.
    Keys(rig, "La1_Anim_Close_01", 0.6f, 12, [](float t) {
        const float p = t / 0.6f;
        Look l = Blend(Burning(0.0f), Dead(0.0f), Ease((p - 0.15f) / 0.85f));
        l.flameY = p < 0.15f ? 1.0f + 0.15f * Ease(p / 0.15f) : 1.15f * (1.0f - Ease((p - 0.15f) / 0.6f));
        l.flameX = 1.0f - 0.7f * Ease(p / 0.75f);
        l.flameTurn = 6.0f * std::sin(p * 12.0f) * (1.0f - p);
        return l;
    });
    return rig.Text();
}

} // namespace Vesk::AssetGen
