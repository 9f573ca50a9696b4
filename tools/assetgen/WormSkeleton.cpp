#include "WormSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RigKit.hpp"

// Worm (Art_Assets/Worm.json), world units at Scalar 1, origin at the centre of a 220 x 100 collider (the
// mound sits on y = -50 and rises to y = 20):
//
//   bone              parent        setup            what it carries
//   root              -             (0, 0)
//   mound             root          (0, -15)         the dirt heap in front of the body
//   seg1              root          (0, -20), 90°    the lowest ring, pointing up
//   seg2 .. seg7      previous seg  (50, 0)          the rings, each 50 along the one below
//   head              seg7          (44, 0)          the head; its mouth points along the bone
//   jaw_top, jaw_bot  head          (50, ±13)        the pincers (jaw_bot mirrored: scaleY -1)
//   maw               head          (58, 0)          the glow in the mouth
//   W1_Hitreg         head          (80, 0)          the tip of the jaws: what the game measures to the
//   player
//
//   clip              length  loop  events               what it shows
//   W1_Anim_Idle_01   2.4 s   yes   -                    rings drawn in behind the mound, the head peeking
//                                                        out and swaying
//   W1_Anim_Atk_01    1.6 s   no    W1_Event_Emerge 0.3  the mound shakes, the worm bursts up to its full
//                                                        height leaning back (0.55 s), hooks over to the left
//                                                        and strikes (0.8 s), bites, and draws back into the
//                                                        mound by 1.6 s
//
// W1_Hitreg's position (skeleton units from the origin; the game adds it to the worm's world position,
// scaled only by "Scalar", so keep the worm's Transform at Width = Height = 1): idle about (-18, 100);
// attack 0.3 s (-14, 100), 0.55 s (126, 376), 0.8 s (-230, 101), 1.0 s (-227, 101), 1.3 s (-172, 152),
// 1.6 s back to (-18, 100). With a "DangerZone" of about 120, a player standing some 230 to the worm's left
// is hit from the strike until the worm draws back (about 0.7 s to 1.35 s), not while it rises.

namespace Vesk::AssetGen
{
namespace
{

constexpr int Segments = 7;
constexpr float Spacing = 50.0f, HeadSpacing = 44.0f;
constexpr float Collapsed = 6.0f; // ring spacing drawn in behind the mound
constexpr float Pi = 3.14159265f;

std::string SegmentRegion(int i) { return i < 2 ? "Worm_RingA" : (i < 5 ? "Worm_RingB" : "Worm_RingC"); }

const PageLayout& Page()
{
    static const PageLayout page("Worm.png", 512, {
        {"Worm_Mound", 0, 0, 250, 74}, {"Worm_RingA", 0, 0, 78, 104}, {"Worm_RingB", 0, 0, 74, 92},
        {"Worm_RingC", 0, 0, 70, 80},  {"Worm_Head", 0, 0, 100, 80},  {"Worm_Jaw", 0, 0, 54, 24},
        {"Worm_Maw", 0, 0, 64, 64},
    });
    return page;
}

const SkeletonRegion& Region(const std::string& name) { return Page()[name]; }

// Dull, mottled flesh, banded across the bone (region x).
Colour Flesh(Point p, float depth, float width)
{
    const float mottle = Fbm(p.x / 9.0f, p.y / 9.0f, 51.0f, 3);
    const float band = 0.5f + 0.5f * std::cos((p.x - width * 0.5f) * 0.42f);
    const float tone = 0.8f + 0.22f * mottle + 0.12f * band + 0.2f * (1.0f - SmoothStep(0.0f, 10.0f, depth));
    return {0.24f * tone, 0.15f * tone, 0.16f * tone, 1.0f};
}

const Lighting FleshLight{{-0.55f, -0.83f}, {0.9f, 0.58f, 0.36f, 1.0f}, 3.0f, 0.75f, 0.45f};

// The worm's skin is lit along its upper side in bone space (the region's top edge), which is the side
// the lantern catches when the worm stands up; the ring ends get no rim, so the rings read as one body.
const Lighting SideLight{{0.0f, -1.0f}, {0.9f, 0.58f, 0.36f, 1.0f}, 4.0f, 0.8f, 0.5f};

void DrawRings(Image& page)
{
    for (const char* name : {"Worm_RingA", "Worm_RingB", "Worm_RingC"})
    {
        const SkeletonRegion& r = Region(name);
        const float w = static_cast<float>(r.w), h = static_cast<float>(r.h);
        Paint(page, r, [=](Point p) {
            // A barrel: full height in the middle, its sides bulging, its ends only slightly rounded.
            const float x = (p.x - w * 0.5f) / (w * 0.5f);
            const float half = (h * 0.5f - 2.0f) * (1.0f - 0.12f * x * x);
            return std::max(std::fabs(p.y - h * 0.5f) - half, Box(p, 2.0f, 1.0f, w - 2.0f, h - 1.0f, 15.0f));
        }, [=](Point p, float depth) {
            Colour c = Flesh(p, depth, w);
            // The fold where this ring overlaps the one below it (the region's left end), a paler ridge
            // after it, and bristles.
            const float fold = 1.0f - SmoothStep(3.0f, 9.0f, p.x);
            const float ridge = std::exp(-std::pow((p.x - 13.0f) / 3.0f, 2.0f));
            const float bristles = SmoothStep(0.75f, 0.9f, Fbm(p.x / 2.0f, p.y / 6.0f, 3.0f, 1)) *
                                   (1.0f - SmoothStep(0.0f, 8.0f, depth));
            c = Mix(c, Colour{0.06f, 0.03f, 0.04f, 1.0f}, Clamp01(fold * 0.85f + bristles * 0.5f));
            return Mix(c, Colour{0.42f, 0.3f, 0.3f, 1.0f}, ridge * 0.35f);
        }, SideLight);
    }
}

void DrawHead(Image& page)
{
    const SkeletonRegion& r = Region("Worm_Head");
    // A rounded head narrowing into a snout, the mouth at the tip (right).
    Paint(page, r, [](Point p) {
        const float skull = std::hypot((p.x - 34.0f) / 32.0f, (p.y - 40.0f) / 36.0f) * 32.0f - 32.0f;
        const float t = Clamp01((p.x - 34.0f) / 62.0f);
        const float snout =
            std::max(std::fabs(p.y - 40.0f) - Mix(30.0f, 17.0f, t), std::max(34.0f - p.x, p.x - 96.0f));
        return std::min(skull, snout);
    }, [](Point p, float depth) {
        Colour c = Flesh(p, depth, 40.0f);
        // The mouth: a glowing slit at the tip, hot inside, ringed by pale teeth.
        const float slit = std::hypot((p.x - 97.0f) / 16.0f, (p.y - 40.0f) / 10.0f);
        const Colour hot{1.0f, 0.55f, 0.18f, 1.0f};
        c = Mix(c, hot, Clamp01(1.3f - slit) * 0.95f);
        for (float y = 29.0f; y <= 51.0f; y += 5.5f)
            if (std::hypot(p.x - 86.0f + 0.2f * std::fabs(y - 40.0f), p.y - y) < 1.7f)
                c = {0.86f, 0.8f, 0.68f, 1.0f};
        // Glowing pits along the head, like embers under the skin.
        for (float x = 26.0f; x < 80.0f; x += 15.0f)
            if (std::hypot(p.x - x, p.y - 24.0f - 0.08f * x) < 2.2f)
                c = Mix(c, hot, 0.7f);
        return c;
    }, SideLight);

    Paint(page, Region("Worm_Jaw"), [](Point p) {
        // A curved pincer from its root (left) to a hooked point (right, curving down).
        std::vector<Point> spine;
        for (int i = 0; i <= 12; ++i)
        {
            const float t = static_cast<float>(i) / 12.0f;
            spine.push_back({4.0f + 46.0f * t, 8.0f + 10.0f * t * t});
        }
        float best = 1e9f;
        for (std::size_t i = 1; i < spine.size(); ++i)
        {
            const float t = static_cast<float>(i) / 12.0f;
            best = std::min(best, SegmentDistance(p, spine[i - 1], spine[i]) - Mix(5.0f, 1.2f, t));
        }
        return best;
    }, [](Point p, float depth) {
        const Colour bone{0.55f, 0.47f, 0.40f, 1.0f}, dark{0.18f, 0.12f, 0.12f, 1.0f};
        return Mix(dark, bone, Clamp01(p.x / 50.0f) * (0.7f + 0.3f * SmoothStep(0.0f, 3.0f, depth)));
    }, FleshLight);

    Glow(page, Region("Worm_Maw"), {32.0f, 32.0f}, 32.0f, {1.0f, 0.5f, 0.16f, 0.85f}, 2.5f);
}

void DrawMound(Image& page)
{
    const SkeletonRegion& r = Region("Worm_Mound");
    Paint(page, r, [](Point p) {
        // A heap with a dip in the middle where the worm comes out, flat on the ground.
        const float x = (p.x - 125.0f) / 122.0f;
        const float heap = 62.0f * (1.0f - x * x) * (1.0f - 0.2f * std::exp(-x * x * 30.0f)) +
                           5.0f * Fbm(p.x / 11.0f, 0.3f, 61.0f, 3);
        return std::max((74.0f - heap) - p.y, p.y - 73.0f);
    }, [](Point p, float depth) {
        const float clods = Fbm(p.x / 6.0f, p.y / 6.0f, 63.0f, 3);
        const float tone = 0.75f + 0.35f * clods + 0.2f * (1.0f - SmoothStep(0.0f, 8.0f, depth));
        Colour c{0.20f * tone, 0.15f * tone, 0.12f * tone, 1.0f};
        // Stones in the dirt.
        const float stones = SmoothStep(0.55f, 0.62f, Fbm(p.x / 10.0f, p.y / 8.0f, 65.0f, 2));
        c = Mix(c, Colour{0.3f, 0.28f, 0.32f, 1.0f}, stones * 0.8f);
        return c;
    }, Lighting{{-0.4f, -0.92f}, {0.8f, 0.55f, 0.35f, 1.0f}, 3.0f, 0.7f, 0.3f});
}

// The worm's pose: the ring spacing, the lowest ring's direction and how much the body hooks over.
struct Pose
{
    float spacing = Collapsed; // between rings (Spacing: at full length)
    float lean = 90.0f;        // the lowest ring's direction, degrees (90: straight up)
    float hook = 0.0f;         // degrees the body curls left over its length (negative: back to the right)
    float head = 0.0f;         // the head's own turn
    float jaws = 6.0f;         // the pincers' opening, degrees
    float maw = 0.5f;          // the mouth's glow
    Point mound{};             // the heap's shake
};

// How the curl spreads along the body: little near the ground, most near the head.
constexpr std::array<float, Segments> CurlShare{0.0f, 0.05f, 0.15f, 0.3f, 0.55f, 0.85f, 1.15f};

void Keys(Rig& rig, const char* clip, float duration, int steps, const std::function<Pose(float)>& pose)
{
    for (int i = 0; i < Segments; ++i)
    {
        const std::string bone = "seg" + std::to_string(i + 1);
        rig.BoneTimelines(clip, bone)["rotate"] = SampledRotate(duration, steps, [&, i](float t) {
            const Pose p = pose(t);
            if (i == 0)
                return p.lean - 90.0f;
            return p.hook *
                   (CurlShare[static_cast<std::size_t>(i)] - CurlShare[static_cast<std::size_t>(i) - 1]);
        });
        if (i > 0)
            rig.BoneTimelines(clip, bone)["translate"] =
                SampledTranslate(duration, steps,
                                 [&](float t) {
                                     return Point{pose(t).spacing - Spacing, 0.0f};
                                 });
    }
    rig.BoneTimelines(clip, "head")["translate"] = SampledTranslate(duration, steps, [&](float t) {
        return Point{(pose(t).spacing - Spacing) * HeadSpacing / Spacing, 0.0f};
    });
    rig.BoneTimelines(clip, "head")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return pose(t).head; });
    rig.BoneTimelines(clip, "jaw_top")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return pose(t).jaws; });
    rig.BoneTimelines(clip, "jaw_bot")["rotate"] =
        SampledRotate(duration, steps, [&](float t) { return -pose(t).jaws; });
    rig.BoneTimelines(clip, "mound")["translate"] =
        SampledTranslate(duration, steps, [&](float t) { return pose(t).mound; });
    rig.SlotTimelines(clip, "maw")["color"] =
        SampledColor(duration, steps,
                     [&](float t) {
                         return Colour{1.0f, 1.0f, 1.0f, Clamp01(pose(t).maw)};
                     });
}

Pose Idle(float t)
{
    Pose p;
    p.lean = 90.0f + 4.0f * Wave(t, 2.4f);
    p.hook = 10.0f * Wave(t, 2.4f, 0.3f);
    p.head = 8.0f * Wave(t, 1.2f);
    p.jaws = 6.0f + 5.0f * Wave(t, 1.2f, 0.2f);
    p.maw = 0.45f + 0.15f * Wave(t, 1.2f, 0.5f);
    return p;
}

constexpr float EmergeAt = 0.3f;

Pose Attack(float t)
{
    Pose p = Idle(0.0f);
    // The ground heaves first.
    const float rumble = 1.0f - Ramp(t, 0.25f, 0.4f);
    p.mound = {4.0f * std::sin(t * 90.0f) * rumble, 2.0f * std::sin(t * 70.0f) * rumble};
    p.lean = 90.0f + 3.0f * std::sin(t * 60.0f) * rumble;
    // Up to full height, leaning back to the right as it winds up.
    const float rise = Ease(Ramp(t, EmergeAt, 0.55f));
    p.spacing = Mix(Collapsed, Spacing, rise);
    p.lean = Mix(p.lean, 82.0f, rise);
    p.hook = Mix(p.hook, -15.0f, rise);
    p.head = Mix(p.head, -10.0f, rise);
    p.jaws = Mix(p.jaws, 20.0f, rise);
    p.maw = Mix(p.maw, 0.9f, rise);
    // The strike: hooked over to the left, head diving, jaws wide.
    const float strike = Ease(Ramp(t, 0.55f, 0.8f));
    p.lean = Mix(p.lean, 95.0f, strike);
    p.hook = Mix(p.hook, 100.0f, strike);
    p.head = Mix(p.head, 30.0f, strike);
    p.jaws = Mix(p.jaws, 38.0f, strike);
    p.maw = Mix(p.maw, 1.0f, strike);
    // The bite snaps shut and shakes.
    const float bite = Ramp(t, 0.8f, 0.9f), shake = std::sin(Pi * Ramp(t, 0.8f, 1.05f));
    p.jaws = Mix(p.jaws, 2.0f, Ease(bite));
    p.head += 5.0f * std::sin(t * 70.0f) * shake;
    // Back into the mound.
    const float back = Ease(Ramp(t, 1.05f, 1.6f));
    const Pose rest = Idle(0.0f);
    p.spacing = Mix(p.spacing, rest.spacing, back);
    p.lean = Mix(p.lean, rest.lean, back);
    p.hook = Mix(p.hook, rest.hook, back);
    p.head = Mix(p.head, rest.head, back);
    p.jaws = Mix(p.jaws, rest.jaws, back);
    p.maw = Mix(p.maw, rest.maw, back);
    return p;
}

} // namespace

Image MakeWormPage()
{
    Image page = Page().Blank();
    DrawRings(page);
    DrawHead(page);
    DrawMound(page);
    return page;
}

std::string MakeWormAtlas() { return Page().Atlas(); }

std::string MakeWormSkeleton()
{
    Rig rig("worm-generated", -125.0f, -50.0f, 250.0f, 520.0f);
    rig.Bone("root", "").Bone("mound", "root", 0.0f, -15.0f).Bone("seg1", "root", 0.0f, -20.0f, 90.0f);
    for (int i = 1; i < Segments; ++i)
        rig.Bone("seg" + std::to_string(i + 1), "seg" + std::to_string(i), Spacing, 0.0f);
    rig.Bone("head", "seg" + std::to_string(Segments), HeadSpacing, 0.0f)
        .Bone("jaw_top", "head", 50.0f, 13.0f)
        .Bone("jaw_bot", "head", 50.0f, -13.0f, 0.0f, 1.0f, -1.0f) // the top pincer mirrored
        .Bone("maw", "head", 58.0f, 0.0f)
        .Bone("W1_Hitreg", "head", 80.0f, 0.0f);
    // Rings from the ground up, the head over them, the mound in front of it all.
    for (int i = 0; i < Segments; ++i)
        rig.Slot("seg" + std::to_string(i + 1), "seg" + std::to_string(i + 1), Region(SegmentRegion(i)), 0.0f,
                 0.0f);
    rig.Slot("maw", "maw", Region("Worm_Maw"), 0.0f, 0.0f, 0.0f, 1.5f)
        .Slot("jaw_bot", "jaw_bot", Region("Worm_Jaw"), 22.0f, 4.0f)
        .Slot("head", "head", Region("Worm_Head"), 26.0f, 0.0f)
        .Slot("jaw_top", "jaw_top", Region("Worm_Jaw"), 22.0f, 4.0f)
        .Slot("mound", "mound", Region("Worm_Mound"), 0.0f, 0.0f);
    rig.Event("W1_Event_Emerge");
    Keys(rig, "W1_Anim_Idle_01", 2.4f, 24, Idle);
    Keys(rig, "W1_Anim_Atk_01", 1.6f, 48, Attack);
    rig.Events("W1_Anim_Atk_01", "W1_Event_Emerge", {EmergeAt});
    return rig.Text();
}

} // namespace Vesk::AssetGen
