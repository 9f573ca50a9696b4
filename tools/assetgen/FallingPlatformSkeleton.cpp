#include "FallingPlatformSkeleton.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "RigKit.hpp"

// Falling platform (Art_Assets/FallingPlatform.json), world units at Scalar 1, origin at the centre of
// its 256 x 64 collider (mossy top at y = 32, rough underside hanging to about y = -48):
//
//   bone                 parent  what it carries
//   root, slab           -       the ledge as a whole (the shaking)
//   chunk1 .. chunk4     slab    the four pieces, left to right, at their own centres
//   pebble1 .. pebble3   slab    grit shed from the underside while it shakes
//   dust1, dust2         slab    puffs of dust under the ledge
//
//   clip                    length  loop  what it shows
//   Prp_Anim_Idle_01        2.0 s   yes   the ledge at rest
//   Prp_Anim_Indicator_01   2.0 s   no    shaking harder and harder, pebbles and dust trickling down
//   Prp_Anim_Crumble_01     0.9 s   no    the chunks break apart, tumble down about 400 and fade out;
//                                         the last pose is empty
//   Prp_Anim_Respawn_01     0.8 s   no    the chunks fade back in, rising into place one after another

namespace Vesk::AssetGen
{
namespace
{

// The ledge in its own pixels (y down): 256 across, its mossy top near y = 8, the underside to y = 88.
constexpr float SlabWidth = 256.0f, SlabHeight = 88.0f;
// Where the pieces split along x (the inner cuts wander with y).
constexpr std::array<float, 5> Cuts{0.0f, 66.0f, 128.0f, 194.0f, 256.0f};
constexpr float CutWander = 10.0f;

float Cut(int k, float y)
{
    if (k == 0 || k == 4)
        return Cuts[static_cast<std::size_t>(k)];
    return Cuts[static_cast<std::size_t>(k)] + 6.0f * std::sin(y * 0.17f + static_cast<float>(k) * 1.9f) +
           3.0f * Fbm(y / 9.0f, static_cast<float>(k), 3.0f, 2);
}

float Top(float x) { return 8.0f + 1.5f * Fbm(x / 14.0f, 0.2f, 8.0f, 2); }

float Underside(float x)
{
    const float sag = 20.0f * std::pow(std::sin(3.14159265f * x / SlabWidth), 1.5f);
    return 52.0f + sag + 7.0f * Fbm(x / 16.0f, 4.0f, 8.0f, 3) +
           5.0f * std::pow(std::fabs(std::sin(x * 0.11f)), 6.0f);
}

// The whole ledge (slab pixels).
float Ledge(Point p)
{
    const float rough = 2.5f * Fbm(p.x / 7.0f, p.y / 7.0f, 1.0f, 2);
    return std::max(
        {Top(p.x) - p.y, p.y - Underside(p.x), 3.0f - p.x + rough, p.x - (SlabWidth - 3.0f) + rough});
}

// The pieces' page regions: each one's bounding columns of the ledge, full height.
const PageLayout& Page()
{
    static const PageLayout page = [] {
        std::vector<SkeletonRegion> list;
        static const char* const names[4] = {"Prp_Chunk1", "Prp_Chunk2", "Prp_Chunk3", "Prp_Chunk4"};
        for (int i = 0; i < 4; ++i)
        {
            const int x0 = std::max(0, static_cast<int>(Cuts[static_cast<std::size_t>(i)] - CutWander));
            const int x1 = std::min(256, static_cast<int>(Cuts[static_cast<std::size_t>(i) + 1] + CutWander));
            list.push_back({names[i], 0, 0, x1 - x0, static_cast<int>(SlabHeight)});
        }
        list.push_back({"Prp_Pebble", 0, 0, 14, 12});
        list.push_back({"Prp_Dust", 0, 0, 48, 48});
        return PageLayout("FallingPlatform.png", 256, list);
    }();
    return page;
}

const SkeletonRegion& Region(const std::string& name) { return Page()[name]; }

// The slab column where piece i's region starts.
float ChunkLeft(int i) { return std::max(0.0f, std::floor(Cuts[static_cast<std::size_t>(i)] - CutWander)); }

Colour Rock(Point p, float depth)
{
    const float grain = Fbm(p.x / 16.0f, p.y / 16.0f, 2.0f, 4);
    const float pits = SmoothStep(0.35f, 0.7f, Fbm(p.x / 4.0f, p.y / 4.0f, 5.0f, 2));
    const float tone = 0.8f + 0.3f * grain - 0.25f * pits + 0.15f * (1.0f - SmoothStep(0.0f, 6.0f, depth));
    Colour rock{0.28f * tone, 0.26f * tone, 0.30f * tone, 1.0f};
    const float crack = SmoothStep(0.9f, 0.98f, Ridge(p.x / 26.0f, p.y / 20.0f, 9.0f, 3));
    rock = Mix(rock, Colour{0.04f, 0.035f, 0.05f, 1.0f}, crack * 0.85f);
    // A mat of moss over the top with a ragged hem.
    const float hem = Top(p.x) + 9.0f + 4.0f * Fbm(p.x / 6.0f, 1.5f, 12.0f, 2);
    const float cover = 1.0f - SmoothStep(hem - 2.0f, hem + 1.0f, p.y);
    const float depthInMoss = Clamp01((p.y - Top(p.x)) / 10.0f);
    Colour moss = Mix(Colour{0.38f, 0.54f, 0.23f, 1.0f}, Colour{0.14f, 0.25f, 0.11f, 1.0f}, depthInMoss);
    const float speck = 1.0f + 0.25f * Fbm(p.x / 3.0f, p.y / 3.0f, 14.0f, 2);
    moss = {moss.r * speck, moss.g * speck, moss.b * speck, 1.0f};
    return Mix(rock, moss, cover);
}

void DrawChunks(Image& page)
{
    for (int i = 0; i < 4; ++i)
    {
        const SkeletonRegion& r = Region("Prp_Chunk" + std::to_string(i + 1));
        const float left = ChunkLeft(i);
        // A hair inside each cut, so the seams show dark between the pieces.
        Paint(page, r, [=](Point p) {
            const Point s{p.x + left, p.y};
            return std::max({Ledge(s), Cut(i, s.y) - s.x + 0.8f, s.x - Cut(i + 1, s.y) + 0.8f});
        }, [=](Point p, float depth) { return Rock({p.x + left, p.y}, depth); });
    }
    Paint(
        page, Region("Prp_Pebble"),
        [](Point p)
        {
            return std::hypot((p.x - 7.0f) / 6.0f, (p.y - 6.0f) / 4.5f) * 4.5f - 4.5f +
                   0.8f * Fbm(p.x, p.y, 3.0f, 1);
        },
        [](Point p, float depth) {
            return Rock({p.x + 40.0f, p.y + 40.0f}, depth);
        });
    Glow(page, Region("Prp_Dust"), {24.0f, 24.0f}, 24.0f, {0.55f, 0.5f, 0.46f, 0.7f}, 2.5f);
}

// Piece i's centre in the skeleton (world units, y up).
Point ChunkCentre(int i)
{
    const SkeletonRegion& r = Region("Prp_Chunk" + std::to_string(i + 1));
    return {ChunkLeft(i) + static_cast<float>(r.w) * 0.5f - SlabWidth * 0.5f, 40.0f - SlabHeight * 0.5f};
}

const std::array<Point, 3> PebbleAt{{{-60.0f, -30.0f}, {10.0f, -40.0f}, {70.0f, -34.0f}}};
const std::array<Point, 2> DustAt{{{-40.0f, -46.0f}, {50.0f, -48.0f}}};

// Motion of one clip: per piece its offset, turn and alpha; per pebble its fall and alpha; per puff its
// size and alpha.
struct Motion
{
    std::function<Point(int, float)> offset = [](int, float) { return Point{}; };
    std::function<float(int, float)> turn = [](int, float) { return 0.0f; };
    std::function<float(int, float)> alpha = [](int, float) { return 1.0f; };
    std::function<float(int, float)> scale = [](int, float) { return 1.0f; };
    std::function<Point(int, float)> pebble = [](int, float) { return Point{}; };
    std::function<float(int, float)> pebbleAlpha = [](int, float) { return 0.0f; };
    std::function<float(int, float)> dust = [](int, float) { return 1.0f; };
    std::function<float(int, float)> dustAlpha = [](int, float) { return 0.0f; };
};

void Keys(Rig& rig, const char* clip, float duration, int steps, const Motion& m)
{
    for (int i = 0; i < 4; ++i)
    {
        const std::string chunk = "chunk" + std::to_string(i + 1);
        rig.BoneTimelines(clip, chunk)["translate"] =
            SampledTranslate(duration, steps, [&](float t) { return m.offset(i, t); });
        rig.BoneTimelines(clip, chunk)["rotate"] =
            SampledRotate(duration, steps, [&](float t) { return m.turn(i, t); });
        rig.BoneTimelines(clip, chunk)["scale"] = SampledScale(duration, steps, [&](float t) {
            const float s = m.scale(i, t);
            return Point{s, s};
        });
        rig.SlotTimelines(clip, chunk)["color"] =
            SampledColor(duration, steps,
                         [&](float t) {
                             return Colour{1.0f, 1.0f, 1.0f, Clamp01(m.alpha(i, t))};
                         });
    }
    for (int k = 0; k < 3; ++k)
    {
        const std::string pebble = "pebble" + std::to_string(k + 1);
        rig.BoneTimelines(clip, pebble)["translate"] =
            SampledTranslate(duration, steps, [&](float t) { return m.pebble(k, t); });
        rig.SlotTimelines(clip, pebble)["color"] =
            SampledColor(duration, steps,
                         [&](float t) {
                             return Colour{1.0f, 1.0f, 1.0f, Clamp01(m.pebbleAlpha(k, t))};
                         });
    }
    for (int k = 0; k < 2; ++k)
    {
        const std::string dust = "dust" + std::to_string(k + 1);
        rig.BoneTimelines(clip, dust)["scale"] = SampledScale(duration, steps, [&](float t) {
            const float s = m.dust(k, t);
            return Point{s, s * 0.7f};
        });
        rig.SlotTimelines(clip, dust)["color"] =
            SampledColor(duration, steps,
                         [&](float t) {
                             return Colour{1.0f, 1.0f, 1.0f, Clamp01(m.dustAlpha(k, t))};
                         });
    }
}

// A falling thing released at `start`: its drop after t (world units down), gravity `g`.
float Drop(float t, float start, float g) { return t < start ? 0.0f : 0.5f * g * (t - start) * (t - start); }

} // namespace

Image MakeFallingPlatformPage()
{
    Image page = Page().Blank();
    DrawChunks(page);
    return page;
}

std::string MakeFallingPlatformAtlas() { return Page().Atlas(); }

std::string MakeFallingPlatformSkeleton()
{
    Rig rig("fallingplatform-generated", -128.0f, -48.0f, 256.0f, 88.0f);
    rig.Bone("root", "").Bone("slab", "root");
    for (int i = 0; i < 4; ++i)
        rig.Bone("chunk" + std::to_string(i + 1), "slab", ChunkCentre(i).x, ChunkCentre(i).y);
    for (int k = 0; k < 3; ++k)
        rig.Bone("pebble" + std::to_string(k + 1), "slab", PebbleAt[static_cast<std::size_t>(k)].x,
                 PebbleAt[static_cast<std::size_t>(k)].y);
    for (int k = 0; k < 2; ++k)
        rig.Bone("dust" + std::to_string(k + 1), "slab", DustAt[static_cast<std::size_t>(k)].x,
                 DustAt[static_cast<std::size_t>(k)].y);
    for (int k = 0; k < 2; ++k)
        rig.Slot("dust" + std::to_string(k + 1), "dust" + std::to_string(k + 1), Region("Prp_Dust"), 0.0f,
                 0.0f, 0.0f, 2.0f, "FFFFFF00");
    for (int k = 0; k < 3; ++k)
        rig.Slot("pebble" + std::to_string(k + 1), "pebble" + std::to_string(k + 1), Region("Prp_Pebble"),
                 0.0f, 0.0f, static_cast<float>(k) * 70.0f, 1.0f, "FFFFFF00");
    for (int i = 0; i < 4; ++i)
        rig.Slot("chunk" + std::to_string(i + 1), "chunk" + std::to_string(i + 1),
                 Region("Prp_Chunk" + std::to_string(i + 1)), 0.0f, 0.0f);

    Keys(rig, "Prp_Anim_Idle_01", 2.0f, 2, Motion{});

    // The warning: every piece trembles on its own, harder towards the end; grit falls in turn.
    Motion shake;
    shake.offset = [](int i, float t) {
        const float a = 0.8f + 2.6f * t / 2.0f;
        const float f = static_cast<float>(i);
        return Point{a * std::sin(t * 83.0f + f * 2.1f),
                     0.6f * a * std::sin(t * 107.0f + f * 1.3f) - 0.6f * t};
    };
    shake.turn = [](int i, float t)
    { return (0.4f + 1.2f * t / 2.0f) * std::sin(t * 71.0f + static_cast<float>(i)); };
    shake.pebble = [](int k, float t) {
        const float start = 0.2f + 0.55f * static_cast<float>(k);
        const float local = std::fmod(std::max(t - start, 0.0f), 0.9f);
        return Point{0.0f, t < start ? 0.0f : -Drop(local, 0.0f, 900.0f)};
    };
    shake.pebbleAlpha = [](int k, float t) {
        const float start = 0.2f + 0.55f * static_cast<float>(k);
        if (t < start)
            return 0.0f;
        const float local = std::fmod(t - start, 0.9f);
        return 1.0f - Ramp(local, 0.35f, 0.6f);
    };
    shake.dust = [](int k, float t) { return 0.6f + 0.5f * Ramp(t, 0.3f * static_cast<float>(k), 2.0f); };
    shake.dustAlpha = [](int k, float t)
    { return 0.5f * Ramp(t, 0.5f + 0.4f * static_cast<float>(k), 2.0f); };
    Keys(rig, "Prp_Anim_Indicator_01", 2.0f, 60, shake);

    // The fall: the pieces let go one after another, drift apart, tumble and fade.
    Motion crumble;
    const float release[4] = {0.06f, 0.0f, 0.03f, 0.1f};
    const float drift[4] = {-30.0f, -10.0f, 12.0f, 34.0f};
    const float spin[4] = {40.0f, -25.0f, 30.0f, -45.0f};
    crumble.offset = [=](int i, float t) {
        const float r = release[i];
        return Point{drift[i] * Ramp(t, r, 0.9f), -Drop(t, r, 1100.0f)};
    };
    crumble.turn = [=](int i, float t) { return spin[i] * Ease(Ramp(t, release[i], 0.9f)); };
    crumble.alpha = [](int, float t) { return 1.0f - Ramp(t, 0.35f, 0.85f); };
    crumble.pebble = [](int k, float t) {
        return Point{0.0f, -Drop(t, 0.02f * static_cast<float>(k), 1300.0f)};
    };
    crumble.pebbleAlpha = [](int, float t) { return 1.0f - Ramp(t, 0.3f, 0.6f); };
    crumble.dust = [](int, float t) { return 1.0f + 1.6f * Ease(Ramp(t, 0.0f, 0.9f)); };
    crumble.dustAlpha = [](int, float t) { return 0.8f * std::sin(3.14159265f * Ramp(t, 0.0f, 0.9f)); };
    Keys(rig, "Prp_Anim_Crumble_01", 0.9f, 27, crumble);

    // Growing back: each piece fades in below its place and rises into it, the middle ones first.
    Motion respawn;
    const float order[4] = {0.15f, 0.0f, 0.08f, 0.22f};
    respawn.offset = [=](int i, float t) {
        return Point{0.0f, -24.0f * (1.0f - Ease(Ramp(t, order[i], order[i] + 0.5f)))};
    };
    respawn.alpha = [=](int i, float t) { return Ease(Ramp(t, order[i], order[i] + 0.35f)); };
    respawn.scale = [=](int i, float t) { return Mix(0.7f, 1.0f, Ease(Ramp(t, order[i], order[i] + 0.5f))); };
    Keys(rig, "Prp_Anim_Respawn_01", 0.8f, 16, respawn);
    return rig.Text();
}

} // namespace Vesk::AssetGen
