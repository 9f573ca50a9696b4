#include "ShadowSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RigKit.hpp"

// Shadow (Art_Assets/Shadow.json), world units at Scalar 1, origin at the centre of the 1920 x 1080 view it
// closes over (parent it to the camera, or to the player, at (0, 0)):
//
//   bone              parent      what it carries
//   root, veil        -, root     the veil: a black sheet over the whole view in the last seconds
//   mass1 .. mass8    root        soft masses of dark, one per edge and corner, starting off screen
//   tendril1 .. 12    a mass      wisps reaching ahead of the masses towards the centre
//   eye1 .. eye6      a mass      pale eyes that open once the dark is halfway in
//
//   clip             length   what it shows (p = how far closed)
//   Shdw_Anim_Close  30.0 s   p = t / 30: from nothing on screen (t = 0) to a black view (t = 30); the dark
//                             is a frame around the view by t = 12, halfway in by t = 21 (eyes open), and
//                             the veil closes over the middle from t = 24
//   Shdw_Anim_Open   30.0 s   the same backwards: the pose at t is Close's pose at 30 - t (keys on the same
//                             whole seconds, so both clips match exactly between keys too)
// No events. Both clips are meant to be played once (the game sets their times).

namespace Vesk::AssetGen
{
namespace
{

constexpr float Length = 30.0f;
constexpr int Steps = 30; // a key every second
constexpr float Pi = 3.14159265f;

const PageLayout& Page()
{
    static const PageLayout page("Shadow.png", 256, {
        {"Shadow_Mass", 0, 0, 128, 128}, {"Shadow_Tendril", 0, 0, 32, 128}, {"Shadow_Eye", 0, 0, 24, 16},
        {"Shadow_Veil", 0, 0, 16, 16},
    });
    return page;
}

const SkeletonRegion& Region(const char* name) { return Page()[name]; }

// Near black (the game's gamma lifts dark colours, so these stay close to 0).
const Colour Dark{0.008f, 0.004f, 0.018f, 1.0f};

void DrawPieces(Image& page)
{
    // A mass: opaque in the middle, its edge breaking up into smoky noise.
    const SkeletonRegion& mass = Region("Shadow_Mass");
    for (int y = 0; y < mass.h; ++y)
        for (int x = 0; x < mass.w; ++x)
        {
            const float u = (x + 0.5f - 64.0f) / 64.0f, v = (y + 0.5f - 64.0f) / 64.0f;
            const float r = std::hypot(u, v) + 0.16f * Fbm(u * 2.5f, v * 2.5f, 81.0f, 4);
            const float a = 1.0f - SmoothStep(0.45f, 0.95f, r);
            page.Put(mass.x + x, mass.y + y, {Dark.r, Dark.g, Dark.b, a});
        }
    // A tendril: a smoky finger from its root at the top, winding to a point at the bottom, its edges
    // soft like the masses'.
    const SkeletonRegion& tendril = Region("Shadow_Tendril");
    for (int y = 0; y < tendril.h; ++y)
        for (int x = 0; x < tendril.w; ++x)
        {
            const float t = Clamp01((y + 0.5f - 2.0f) / 124.0f);
            const float centre = 16.0f + 6.0f * std::sin(t * 7.0f) * t;
            const float d = std::fabs(x + 0.5f - centre) - Mix(10.0f, 0.4f, std::pow(t, 0.75f)) +
                            1.5f * Fbm(x / 6.0f, y / 6.0f, 83.0f, 2);
            const float a = SmoothStep(1.5f, -2.0f, d) * (1.0f - SmoothStep(0.9f, 1.0f, t));
            if (a > 0.0f)
                page.Put(tendril.x + x, tendril.y + y, {Dark.r, Dark.g, Dark.b, a});
        }
    // The veil: plain opaque black (drawn hugely stretched).
    const SkeletonRegion& veil = Region("Shadow_Veil");
    for (int y = 0; y < veil.h; ++y)
        for (int x = 0; x < veil.w; ++x)
            page.Put(veil.x + x, veil.y + y, {0.0f, 0.0f, 0.004f, 1.0f});
    // An eye: a pale slit with a cold glow, like the shadow wall's.
    const SkeletonRegion& eye = Region("Shadow_Eye");
    Glow(page, eye, {12.0f, 8.0f}, 11.0f, {0.7f, 0.75f, 1.0f, 0.4f}, 2.0f);
    for (int y = 0; y < eye.h; ++y)
        for (int x = 0; x < eye.w; ++x)
        {
            const float d = std::hypot((x + 0.5f - 12.0f) / 7.0f, (y + 0.5f - 8.0f) / 2.6f);
            if (d < 1.0f)
                page.Blend(eye.x + x, eye.y + y, {0.92f, 0.95f, 1.0f, Clamp01((1.0f - d) * 3.0f)});
        }
}

// The masses: directions around the view (as multiples of its half size) and how big each grows.
struct Mass
{
    float angle; // degrees, 0 to the right
    float size;  // scale of the 128-pixel blob when closed
};
// The view is wider than high, so the masses above and below are smaller, or they would shut it from
// the top and bottom long before the sides.
constexpr std::array<Mass, 8> Masses{{{0.0f, 9.0f},   {45.0f, 7.0f},   {90.0f, 6.5f},   {135.0f, 7.0f},
                                      {180.0f, 9.0f}, {225.0f, 7.0f}, {270.0f, 6.5f}, {315.0f, 7.0f}}};

// Where mass i sits at closure p (world units).
Point MassAt(int i, float p)
{
    const float a = Masses[static_cast<std::size_t>(i)].angle * Pi / 180.0f;
    // From beyond the edge (nothing on screen) in to a little short of the centre, fastest at first.
    const float reach = 2.2f - 1.75f * std::pow(Clamp01(p), 0.85f);
    return {std::cos(a) * 960.0f * reach, std::sin(a) * 540.0f * reach};
}

float MassScale(int i, float p) { return Masses[static_cast<std::size_t>(i)].size * Mix(1.0f, 1.25f, p); }

// Tendrils: their mass, the turn off the mass's inward direction, and their phase.
struct Tendril
{
    int mass;
    float turn;
    float phase;
};
constexpr std::array<Tendril, 12> Tendrils{{{0, -14.0f, 0.0f},
                                            {0, 16.0f, 0.4f},
                                            {1, 0.0f, 0.2f},
                                            {2, -20.0f, 0.7f},
                                            {2, 12.0f, 0.1f},
                                            {3, 4.0f, 0.9f},
                                            {4, -10.0f, 0.5f},
                                            {4, 18.0f, 0.3f},
                                            {5, -4.0f, 0.8f},
                                            {6, 15.0f, 0.6f},
                                            {6, -16.0f, 0.15f},
                                            {7, 6.0f, 0.45f}}};

// Eyes: their mass and where on it (world units from its centre, towards the view's middle).
struct Eye
{
    int mass;
    float along, across;
    float blink; // seconds into the 7 s cycle when it blinks
};
constexpr std::array<Eye, 6> Eyes{{{1, 330.0f, -40.0f, 1.0f},
                                   {1, 330.0f, 10.0f, 1.0f},
                                   {4, 360.0f, -25.0f, 4.0f},
                                   {4, 360.0f, 25.0f, 4.0f},
                                   {6, 330.0f, -70.0f, 2.5f},
                                   {6, 330.0f, -20.0f, 2.5f}}};

// How far closed the shadow is after t seconds of closing.
float Closure(float t) { return Clamp01(t / Length); }

// Everything below is a function of (closure p, time s): the closing clip samples (Closure(t), t) and the
// opening clip (Closure(30 - t), 30 - t), so the two mirror each other key for key.
void Keys(Rig& rig, const char* clip, bool closing)
{
    const auto at = [closing](float t) { return closing ? t : Length - t; };
    for (int i = 0; i < 8; ++i)
    {
        const std::string bone = "mass" + std::to_string(i + 1);
        const Point open = MassAt(i, 0.0f);
        rig.BoneTimelines(clip, bone)["translate"] = SampledTranslate(Length, Steps, [&, i](float t) {
            const float s = at(t), p = Closure(s);
            const Point here = MassAt(i, p);
            // The masses heave as they come.
            const float heave = 30.0f * p * Wave(s, 6.0f, 0.13f * static_cast<float>(i));
            return Point{here.x - open.x + heave, here.y - open.y - heave * 0.5f};
        });
        rig.BoneTimelines(clip, bone)["scale"] = SampledScale(Length, Steps, [&, i](float t) {
            const float k = MassScale(i, Closure(at(t))) / MassScale(i, 0.0f);
            return Point{k, k};
        });
    }
    for (std::size_t k = 0; k < Tendrils.size(); ++k)
    {
        const Tendril& tendril = Tendrils[k];
        const std::string bone = "tendril" + std::to_string(k + 1);
        rig.BoneTimelines(clip, bone)["rotate"] = SampledRotate(Length, Steps, [&](float t) {
            const float s = at(t);
            return 14.0f * Wave(s, 5.0f + static_cast<float>(k % 3), tendril.phase);
        });
        rig.BoneTimelines(clip, bone)["scale"] = SampledScale(Length, Steps, [&](float t) {
            const float s = at(t), p = Closure(s);
            // They reach out ahead of the masses (less far from above and below), then are swallowed by
            // them.
            const float a = Masses[static_cast<std::size_t>(tendril.mass)].angle * 3.14159265f / 180.0f;
            const float span = std::hypot(std::cos(a), 0.5625f * std::sin(a));
            const float reach = span * Mix(0.02f, 0.8f, SmoothStep(0.03f, 0.4f, p)) *
                                (1.0f - 0.7f * SmoothStep(0.65f, 0.95f, p));
            return Point{1.0f, reach * (1.0f + 0.08f * Wave(s, 3.0f, tendril.phase))};
        });
    }
    for (std::size_t k = 0; k < Eyes.size(); ++k)
    {
        const Eye& eye = Eyes[k];
        rig.SlotTimelines(clip, "eye" + std::to_string(k + 1))["color"] =
            SampledColor(Length, Steps,
                         [&](float t)
                         {
                             const float s = at(t), p = Closure(s);
                             const float cycle = std::fmod(s, 7.0f);
                             const float blink = std::fabs(cycle - eye.blink) < 0.6f ? 0.15f : 1.0f;
                             return Colour{1.0f, 1.0f, 1.0f, SmoothStep(0.4f, 0.6f, p) * blink};
                         });
    }
    rig.SlotTimelines(clip, "veil")["color"] = SampledColor(Length, Steps, [&](float t) {
        return Colour{1.0f, 1.0f, 1.0f, SmoothStep(0.72f, 1.0f, Closure(at(t)))};
    });
}

} // namespace

Image MakeShadowPage()
{
    Image page = Page().Blank();
    DrawPieces(page);
    return page;
}

std::string MakeShadowAtlas() { return Page().Atlas(); }

std::string MakeShadowSkeleton()
{
    Rig rig("shadow-generated", -1200.0f, -700.0f, 2400.0f, 1400.0f);
    rig.Bone("root", "").Bone("veil", "root");
    for (int i = 0; i < 8; ++i)
    {
        const Point at = MassAt(i, 0.0f);
        const float s = MassScale(i, 0.0f);
        rig.Bone("mass" + std::to_string(i + 1), "root", at.x, at.y, 0.0f, s, s);
    }
    // Tendrils and eyes hang off their mass but are sized in world units, so they undo its scale.
    for (std::size_t k = 0; k < Tendrils.size(); ++k)
    {
        const Tendril& tendril = Tendrils[k];
        const Mass& mass = Masses[static_cast<std::size_t>(tendril.mass)];
        const float inward = mass.angle + 180.0f + tendril.turn;
        const float s = 1.0f / MassScale(tendril.mass, 0.0f);
        // Rooted in the soft inner edge of the mass, pointing in.
        const float a = (mass.angle + 180.0f) * Pi / 180.0f, root = 40.0f * mass.size;
        rig.Bone("tendril" + std::to_string(k + 1), "mass" + std::to_string(tendril.mass + 1),
                 root * s * std::cos(a), root * s * std::sin(a), inward + 90.0f, s * 2.2f, s * 3.0f);
    }
    for (std::size_t k = 0; k < Eyes.size(); ++k)
    {
        const Eye& eye = Eyes[k];
        const Mass& mass = Masses[static_cast<std::size_t>(eye.mass)];
        const float s = 1.0f / MassScale(eye.mass, 0.0f);
        const float a = (mass.angle + 180.0f) * Pi / 180.0f;
        const Point offset{eye.along * std::cos(a) - eye.across * std::sin(a),
                           eye.along * std::sin(a) + eye.across * std::cos(a)};
        rig.Bone("eye" + std::to_string(k + 1), "mass" + std::to_string(eye.mass + 1), offset.x * s,
                 offset.y * s, 0.0f, s * 2.0f, s * 2.0f);
    }
    // Tendrils behind the masses, so only what reaches out of them shows. The root (top) edge of a
    // tendril sits at its bone, the point reaching along the bone's -y.
    for (std::size_t k = 0; k < Tendrils.size(); ++k)
        rig.Slot("tendril" + std::to_string(k + 1), "tendril" + std::to_string(k + 1),
                 Region("Shadow_Tendril"), 0.0f, -60.0f);
    for (int i = 0; i < 8; ++i)
        rig.Slot("mass" + std::to_string(i + 1), "mass" + std::to_string(i + 1), Region("Shadow_Mass"), 0.0f,
                 0.0f);
    for (std::size_t k = 0; k < Eyes.size(); ++k)
        rig.Slot("eye" + std::to_string(k + 1), "eye" + std::to_string(k + 1), Region("Shadow_Eye"), 0.0f,
                 0.0f, 0.0f, 1.0f, "FFFFFF00");
    rig.Slot("veil", "veil", Region("Shadow_Veil"), 0.0f, 0.0f, 0.0f, 170.0f, "FFFFFF00");
    // Every key stays: thinning would drop different keys from the two clips and break the mirror.
    rig.KeepEveryKey();
    Keys(rig, "Shdw_Anim_Close", true);
    Keys(rig, "Shdw_Anim_Open", false);
    return rig.Text();
}

} // namespace Vesk::AssetGen
