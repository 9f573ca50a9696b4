#include "FlowerSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "RigKit.hpp"

// Flower (Art_Assets/Flower.json), world units at Scalar 1, origin at the centre of a 100 x 180 collider:
//
//   bone           parent    setup (x, y)  what it carries
//   root           -         (0, 0)
//   stem           root      (0, -90)      the lower stalk, foot on y = -90
//   stem_top       stem      (0, 64)       the upper stalk
//   head           stem_top  (0, 56)       the flower head (world y = 30); petals fan from here
//   leaf_l, leaf_r stem      (-4, 18), (4, 30)
//   petal_mid, petal_back_l, petal_back_r, petal_l, petal_r   head (0, 4)   the five petals
//   heart, halo    head      (0, 18)       the glowing heart (hidden in the bud) and its halo
//
//   clip                     length  loop  what it shows
//   Anim_C1_Closed_Idle_01   2.4 s   yes   a dull bud swaying, a faint glow inside
//   Anim_C1_Opening_01       1.4 s   no    the bud swells, the petals spring open, the heart flares
//   Anim_C1_Open_Idle_01     3.0 s   yes   the open bloom breathing, the heart pulsing
//
// The open bloom spans about 150 across, from the foot at y = -90 to about y = 95.

namespace Vesk::AssetGen
{
namespace
{

const PageLayout& Page()
{
    static const PageLayout page("Flower.png", 256, {
        {"Flower_Halo", 0, 0, 112, 112},  {"Flower_Stem", 0, 0, 20, 72},  {"Flower_StemTop", 0, 0, 18, 62},
        {"Flower_Petal", 0, 0, 28, 64},   {"Flower_PetalBack", 0, 0, 26, 58}, {"Flower_LeafL", 0, 0, 58, 26},
        {"Flower_LeafR", 0, 0, 58, 26},   {"Flower_Heart", 0, 0, 36, 36}, {"Flower_Sepal", 0, 0, 34, 22},
    });
    return page;
}

const SkeletonRegion& Region(const char* name) { return Page()[name]; }

Colour Stalk(Point p, float depth)
{
    const float grain = Fbm(p.x / 5.0f, p.y / 9.0f, 31.0f, 2);
    const float tone = 0.85f + 0.2f * grain + 0.15f * SmoothStep(0.0f, 4.0f, depth);
    return {0.13f * tone, 0.24f * tone, 0.11f * tone, 1.0f};
}

void DrawStalks(Image& page)
{
    // Each piece is a gently curved capsule, thicker at its foot.
    Paint(page, Region("Flower_Stem"), [](Point p) {
        const float t = Clamp01(p.y / 72.0f);
        const float centre = 10.0f + 2.5f * std::sin(t * 3.0f);
        return std::fabs(p.x - centre) - Mix(3.2f, 5.0f, t);
    }, Stalk);
    Paint(page, Region("Flower_StemTop"), [](Point p) {
        const float t = Clamp01(p.y / 62.0f);
        const float centre = 9.0f - 2.0f * std::sin(t * 3.0f);
        return std::max(std::fabs(p.x - centre) - Mix(2.6f, 3.4f, t), -p.y + 1.0f);
    }, Stalk);
    auto leaf = [](Point p, bool left) {
        const float x = left ? 58.0f - p.x : p.x; // 0 at the stalk, 58 at the tip
        const float t = Clamp01(x / 56.0f);
        const float middle = 16.0f - 10.0f * t * t; // curving up towards the tip
        return std::fabs(p.y - middle) - 8.5f * std::sin(t * 3.14159265f) * (1.0f - 0.3f * t) - 0.5f;
    };
    const auto leafMaterial = [](Point p, float depth) {
        return Mix(Stalk(p, depth), Colour{0.3f, 0.42f, 0.2f, 1.0f}, 0.15f);
    };
    Paint(page, Region("Flower_LeafL"), [&](Point p) { return leaf(p, true); }, leafMaterial);
    Paint(page, Region("Flower_LeafR"), [&](Point p) { return leaf(p, false); }, leafMaterial);
    Paint(page, Region("Flower_Sepal"), [](Point p) {
        // A cup of three pointed lobes around the head's base.
        const float cup =
            std::max(std::hypot((p.x - 17.0f) / 16.0f, (p.y - 8.0f) / 13.0f) * 13.0f - 13.0f, 6.0f - p.y);
        const float lobes = std::min({Capsule(p, {17.0f, 16.0f}, {4.0f, 3.0f}, 3.0f),
                                      Capsule(p, {17.0f, 16.0f}, {30.0f, 3.0f}, 3.0f),
                                      Capsule(p, {17.0f, 16.0f}, {17.0f, 2.0f}, 3.5f)});
        return std::min(cup, lobes);
    }, Stalk);
}

// A petal whose base is at the bottom middle and tip at the top: ember red at the base warming to amber
// along its rim, with fine veins.
void DrawPetal(Image& page, const SkeletonRegion& r, float deep)
{
    const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
    Paint(page, r, [=](Point p) {
        const float u = Clamp01((h - p.y) / (h - 2.0f)); // 0 at the base, 1 at the tip
        const float half = (w * 0.5f - 1.0f) *
                           std::pow(std::sin(Clamp01(u * 0.92f + 0.08f) * 3.14159265f), 0.7f) *
                           (1.0f - 0.25f * u);
        return std::max(std::fabs(p.x - w * 0.5f) - half, std::max(p.y - h + 1.0f, 1.0f - p.y));
    }, [=](Point p, float depth) {
        const float u = Clamp01((h - p.y) / h);
        const float vein = 0.12f * std::fabs(std::sin((p.x - w * 0.5f) * 0.9f / (0.3f + u)));
        const float rim = 1.0f - SmoothStep(0.0f, 5.0f, depth);
        const Colour base{0.42f * deep, 0.07f * deep, 0.10f * deep, 1.0f};
        const Colour ember{0.95f, 0.36f, 0.14f, 1.0f};
        const Colour amber{1.0f, 0.72f, 0.36f, 1.0f};
        Colour c = Mix(base, ember, Clamp01(u * 1.1f));
        c = Mix(c, amber, Clamp01(rim * (0.3f + 0.7f * u)));
        return Colour{c.r * (1.0f - vein), c.g * (1.0f - vein), c.b * (1.0f - vein), 1.0f};
    }, Lighting{{-0.6f, -0.8f}, {1.0f, 0.8f, 0.5f, 1.0f}, 2.0f, 0.5f, 0.35f});
}

void DrawHeart(Image& page)
{
    const SkeletonRegion& heart = Region("Flower_Heart");
    Glow(page, heart, {18.0f, 18.0f}, 18.0f, {1.0f, 0.55f, 0.18f, 0.9f}, 2.0f);
    Glow(page, heart, {18.0f, 18.0f}, 10.0f, {1.0f, 0.86f, 0.5f, 1.0f}, 1.5f);
    Glow(page, heart, {17.0f, 17.0f}, 5.0f, {1.0f, 0.98f, 0.9f, 1.0f}, 1.0f);
    // Seeds of light around it.
    for (int i = 0; i < 7; ++i)
    {
        const float a = static_cast<float>(i) * 0.897f;
        Dot(page, heart, {18.0f + 11.0f * std::cos(a), 18.0f + 11.0f * std::sin(a)}, 1.3f,
            {1.0f, 0.9f, 0.6f, 0.9f});
    }
    Glow(page, Region("Flower_Halo"), {56.0f, 56.0f}, 56.0f, {1.0f, 0.5f, 0.2f, 0.6f}, 3.0f);
}

// The head at one degree of openness (0 bud, 1 bloom), as petal angles (degrees) and heart size.
struct Bloom
{
    float open;
    std::array<float, 5> petals; // mid, back_l, back_r, l, r: rotations added to the open setup
};

const char* const PetalBones[5] = {"petal_mid", "petal_back_l", "petal_back_r", "petal_l", "petal_r"};
// The open bloom's setup angles and the bud's.
const float OpenAngles[5] = {0.0f, 36.0f, -36.0f, 64.0f, -64.0f};
const float BudAngles[5] = {0.0f, 7.0f, -7.0f, 13.0f, -13.0f};

const Colour PetalDull{0.34f, 0.27f, 0.36f, 1.0f};
const Colour PetalLit{1.0f, 1.0f, 1.0f, 1.0f};

struct Look
{
    float open;      // 0 bud, 1 bloom (may overshoot)
    float sway;      // the stalk's lean, degrees
    float heart;     // the heart's scale
    float heartGlow; // its alpha
    float halo;      // the halo's alpha
    float breathe;   // petals opening a little more or less, degrees
    float swell;     // the head's scale
};

void Keys(Rig& rig, const char* clip, float duration, int steps, const std::function<Look(float)>& look)
{
    rig.BoneTimelines(clip, "stem")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return look(t).sway; });
    rig.BoneTimelines(clip, "stem_top")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return look(t).sway * 0.8f; });
    rig.BoneTimelines(clip, "head")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return -look(t).sway * 0.6f; });
    rig.BoneTimelines(clip, "head")["scale"] = SampledScale(duration, steps, [&](float t) {
        const float s = look(t).swell;
        return Point{s, s};
    });
    for (int i = 0; i < 5; ++i)
    {
        const float side = i == 0 ? 0.0f : (i % 2 == 1 ? 1.0f : -1.0f);
        rig.BoneTimelines(clip, PetalBones[i])["rotate"] = SampledRotate(
            duration, steps,
            [&, i, side](float t)
            {
                const Look l = look(t);
                return Mix(BudAngles[i], OpenAngles[i], l.open) - OpenAngles[i] + side * l.breathe;
            });
        rig.SlotTimelines(clip, PetalBones[i])["color"] = SampledColor(
            duration, steps, [&](float t) { return Mix(PetalDull, PetalLit, Clamp01(look(t).open)); });
    }
    rig.BoneTimelines(clip, "heart")["scale"] = SampledScale(duration, steps, [&](float t) {
        const float s = look(t).heart;
        return Point{s, s};
    });
    rig.SlotTimelines(clip, "heart")["color"] =
        SampledColor(duration, steps, [&](float t) { return Colour{1.0f, 1.0f, 1.0f, look(t).heartGlow}; });
    rig.SlotTimelines(clip, "halo")["color"] =
        SampledColor(duration, steps, [&](float t) { return Colour{1.0f, 1.0f, 1.0f, look(t).halo}; });
}

Look Bud(float t)
{
    const float pulse = 0.5f + 0.5f * Wave(t, 2.4f, 0.25f);
    return {0.0f, 2.5f * Wave(t, 2.4f), 0.45f, 0.35f + 0.2f * pulse, 0.06f + 0.06f * pulse, 0.0f, 1.0f};
}

Look Blooming(float t)
{
    const float pulse = 0.5f + 0.5f * Wave(t, 1.5f);
    return {1.0f, 2.0f * Wave(t, 3.0f),  0.95f + 0.1f * pulse,
            1.0f, 0.65f + 0.25f * pulse, 3.0f * Wave(t, 3.0f, 0.3f),
            1.0f};
}

} // namespace

Image MakeFlowerPage()
{
    Image page = Page().Blank();
    DrawStalks(page);
    DrawPetal(page, Region("Flower_Petal"), 1.0f);
    DrawPetal(page, Region("Flower_PetalBack"), 0.7f);
    DrawHeart(page);
    return page;
}

std::string MakeFlowerAtlas() { return Page().Atlas(); }

std::string MakeFlowerSkeleton()
{
    Rig rig("flower-generated", -90.0f, -90.0f, 180.0f, 200.0f);
    rig.Bone("root", "")
        .Bone("stem", "root", 0.0f, -90.0f)
        .Bone("stem_top", "stem", 0.0f, 64.0f)
        .Bone("head", "stem_top", 0.0f, 56.0f)
        .Bone("leaf_l", "stem", -4.0f, 18.0f)
        .Bone("leaf_r", "stem", 4.0f, 30.0f);
    for (int i = 0; i < 5; ++i)
        rig.Bone(PetalBones[i], "head", 0.0f, 4.0f, OpenAngles[i]);
    rig.Bone("heart", "head", 0.0f, 18.0f).Bone("halo", "head", 0.0f, 18.0f);

    const SkeletonRegion& petal = Region("Flower_Petal");
    const SkeletonRegion& back = Region("Flower_PetalBack");
    rig.Slot("halo", "halo", Region("Flower_Halo"), 0.0f, 0.0f, 0.0f, 2.0f)
        .Slot("stem", "stem", Region("Flower_Stem"), 0.0f, 34.0f)
        .Slot("leaf_l", "leaf_l", Region("Flower_LeafL"), -28.0f, 4.0f)
        .Slot("leaf_r", "leaf_r", Region("Flower_LeafR"), 28.0f, 4.0f)
        .Slot("stem_top", "stem_top", Region("Flower_StemTop"), 0.0f, 28.0f)
        .Slot("petal_mid", "petal_mid", back, 0.0f, 27.0f)
        .Slot("petal_back_l", "petal_back_l", back, 0.0f, 27.0f)
        .Slot("petal_back_r", "petal_back_r", back, 0.0f, 27.0f)
        .Slot("heart", "heart", Region("Flower_Heart"), 0.0f, 0.0f)
        .Slot("petal_l", "petal_l", petal, 0.0f, 30.0f)
        .Slot("petal_r", "petal_r", petal, 0.0f, 30.0f)
        .Slot("sepal", "head", Region("Flower_Sepal"), 0.0f, -2.0f);

    Keys(rig, "Anim_C1_Closed_Idle_01", 2.4f, 24, Bud);
    Keys(rig, "Anim_C1_Open_Idle_01", 3.0f, 30, Blooming);
    // Opening: the bud swells and trembles, the petals spring past open and settle, the heart flares.
    Keys(rig, "Anim_C1_Opening_01", 1.4f, 28, [](float t) {
        const Look from = Bud(0.0f), to = Blooming(0.0f);
        const float unfold = Ramp(t, 0.3f, 1.0f);
        const float spring = unfold < 1.0f ? Ease(unfold) * 1.12f : 1.12f;
        const float settle = Ramp(t, 1.0f, 1.4f);
        Look l;
        l.open = Mix(spring, 1.0f, Ease(settle));
        l.sway = Mix(from.sway, to.sway, Ease(Ramp(t, 0.0f, 1.4f))) +
                 2.0f * std::sin(t * 40.0f) * (1.0f - Ramp(t, 0.0f, 0.35f)) * Ramp(t, 0.0f, 0.1f);
        l.heart = Mix(from.heart, to.heart, Ease(Ramp(t, 0.3f, 0.8f))) +
                  0.25f * std::sin(3.14159265f * Ramp(t, 0.6f, 1.2f));
        l.heartGlow = Mix(from.heartGlow, to.heartGlow, Ease(Ramp(t, 0.2f, 0.7f)));
        l.halo = Mix(from.halo, to.halo, Ease(Ramp(t, 0.4f, 1.0f))) +
                 0.3f * std::sin(3.14159265f * Ramp(t, 0.7f, 1.3f));
        l.breathe = 0.0f;
        l.swell = 1.0f + 0.1f * std::sin(3.14159265f * Ramp(t, 0.0f, 0.45f));
        return l;
    });
    return rig.Text();
}

} // namespace Vesk::AssetGen
