#include "Animatics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "MenuFont.hpp"
#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int PageWidth = 2048;
constexpr int PageHeight = 1640;
constexpr float ClipLength = 9.0f;
constexpr float ClosingLength = 11.0f;

const SkeletonRegion Ground{"Open_Ground", 0, 0, 1940, 260};
const SkeletonRegion Hills{"Open_Hills", 0, 260, 1940, 300};
const SkeletonRegion Cliff{"Open_Cliff", 0, 560, 760, 660};
const SkeletonRegion Stars{"Open_Stars", 760, 560, 960, 400};
const SkeletonRegion Moon{"Open_Moon", 760, 960, 200, 200};
const SkeletonRegion Figure{"Open_Figure", 960, 960, 90, 180};
const SkeletonRegion Lantern{"Open_Lantern", 1050, 960, 36, 56};
const SkeletonRegion Glow{"Open_Glow", 1090, 960, 128, 128};
const SkeletonRegion Sky{"Open_Sky", 1220, 960, 8, 256};
const SkeletonRegion Black{"Open_Black", 1230, 960, 8, 8};
const SkeletonRegion FirstLine{"Open_Line1", 0, 1230, 1500, 90};
const SkeletonRegion SecondLine{"Open_Line2", 0, 1330, 1500, 90};
const SkeletonRegion Dawn{"Close_Dawn", 1240, 960, 8, 256};
const SkeletonRegion Sunrise{"Close_Sunrise", 1250, 960, 512, 256};
const SkeletonRegion Fire{"Close_Fire", 1770, 960, 40, 64};
const SkeletonRegion ThirdLine{"Close_Line1", 0, 1430, 1500, 90};
const SkeletonRegion FourthLine{"Close_Line2", 0, 1530, 1500, 90};

// Where things stand in the view (y up, origin at the centre).
constexpr float GroundTop = -300.0f;
constexpr float CaveX = 560.0f;
constexpr float WalkFrom = -760.0f;
// The closing walk ends here, left of the middle, where the valley's fires can be seen on both sides.
constexpr float WalkTo = -60.0f;
// The valley's fires on the far hills: x, y and size.
constexpr std::array<std::array<float, 3>, 6> Fires{{{-820.0f, -262.0f, 0.7f},
                                                     {-610.0f, -248.0f, 0.55f},
                                                     {-395.0f, -270.0f, 0.8f},
                                                     {-210.0f, -255.0f, 0.5f},
                                                     {150.0f, -266.0f, 0.65f},
                                                     {330.0f, -252.0f, 0.5f}}};

template <class Shade> void PaintRegion(Image& page, const SkeletonRegion& region, Shade shade)
{
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
            page.Put(region.x + x, region.y + y, shade(Point{x + 0.5f, y + 0.5f}));
}

// A silhouette of flat colour with a pale rim where the moon (up and to the left) catches its edge; the
// field is a signed distance in the region's pixels.
template <class Field> Colour Moonlit(Point p, Field field, const Colour& body, float rimWidth)
{
    const float d = field(p);
    if (d > 0.5f)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const float lit = Clamp01(field({p.x - rimWidth * 0.6f, p.y - rimWidth}) / rimWidth + 0.5f);
    Colour c = Mix(body, Colour{0.42f, 0.44f, 0.62f, 1.0f}, lit * 0.55f);
    c.a = Clamp01(0.5f - d);
    return c;
}

void DrawLine(Image& page, const SkeletonRegion& region, const std::string& text)
{
    Image line(region.w, region.h, {0, 0, 0, 0});
    TextStyle style;
    style.look = TextLook::Parchment;
    style.capHeight = FitCapHeight(text, TextStyle{36.0f, 1.0f, TextLook::Parchment, 0.8f, 1.0f}, region.w - 40.0f);
    style.glow = 0.8f;
    DrawText(line, text, {region.w / 2.0f, region.h / 2.0f}, style);
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
            page.Set(region.x + x, region.y + y, line.At(x, y));
}

std::string Hex(float alpha)
{
    static const char* digits = "0123456789ABCDEF";
    const int value = static_cast<int>(std::lround(Clamp01(alpha) * 255.0f));
    return std::string("FFFFFF") + digits[value / 16] + digits[value % 16];
}

// Colour keys of a slot's alpha: (time, alpha) pairs.
OrderedJson AlphaKeys(const std::vector<std::pair<float, float>>& keys)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& [time, alpha] : keys)
        list.push_back({{"time", time}, {"color", Hex(alpha)}});
    return list;
}

// The closing: out of the cave at first light, a walk to the left of the middle, the lantern lifted, and
// the valley's fires lit one after another while the night gives way to the dawn.
OrderedJson ClosingClip(const std::vector<std::string>& fireSlots)
{
    constexpr float Leave = 0.9f, Stop = 5.6f, Lift = 6.0f;
    OrderedJson clip;
    std::vector<std::array<float, 3>> walk;
    std::vector<std::pair<float, float>> swing;
    for (float t = 0.0f; t <= ClosingLength + 0.001f; t += 0.25f)
    {
        const float progress = Clamp01((t - Leave) / (Stop - Leave));
        const float x = Mix(CaveX, WalkTo, progress);
        const bool walking = progress > 0.0f && progress < 1.0f;
        const float step = walking ? ((static_cast<int>(t * 4.0f) % 2) ? 5.0f : 0.0f) : 0.0f;
        walk.push_back({t, x - WalkFrom, step});
        if (t < Lift)
            swing.emplace_back(t, walking ? (static_cast<int>(t * 4.0f) % 2 ? 8.0f : -8.0f) : 0.0f);
    }
    // Held up high, the lantern tilts back and forth a little.
    for (const auto& [time, angle] : std::vector<std::pair<float, float>>{{Lift + 0.5f, 35.0f}, {8.0f, 28.0f},
                                                                          {9.5f, 36.0f}, {ClosingLength, 32.0f}})
        swing.emplace_back(time, angle);
    clip["bones"]["walker"]["translate"] = TranslateKeys(walk);
    clip["bones"]["walker"]["scale"] = ScaleKeys({{0.0f, 0.88f, 0.88f}, {Leave + 1.2f, 1.0f, 1.0f}});
    clip["bones"]["lantern"]["rotate"] = RotateKeys(swing);
    clip["bones"]["lantern"]["translate"] = TranslateKeys({{0.0f, 0.0f, 0.0f}, {Lift, 0.0f, 0.0f}, {Lift + 0.5f, -6.0f, 64.0f}});
    clip["bones"]["glow"]["translate"] = TranslateKeys({{0.0f, 0.0f, 0.0f}, {Lift, 0.0f, 0.0f}, {Lift + 0.5f, -6.0f, 64.0f}});
    clip["bones"]["glow"]["scale"] = ScaleKeys({{0.0f, 0.9f, 0.9f}, {Lift, 1.0f, 1.0f}, {Lift + 0.8f, 2.4f, 2.4f},
                                                {8.5f, 2.0f, 2.0f}, {ClosingLength, 2.2f, 2.2f}});
    clip["bones"]["hills"]["translate"] = TranslateKeys({{0.0f, -50.0f, 0.0f}, {ClosingLength, 0.0f, 0.0f}});
    clip["bones"]["sunrise"]["translate"] = TranslateKeys({{0.0f, 0.0f, -120.0f}, {ClosingLength, 0.0f, 30.0f}});

    clip["slots"]["fade"]["color"] = AlphaKeys({{0.0f, 1.0f}, {1.2f, 0.0f}, {10.2f, 0.0f}, {ClosingLength, 1.0f}});
    clip["slots"]["dawn"]["color"] = AlphaKeys({{0.0f, 0.0f}, {1.5f, 0.0f}, {8.0f, 1.0f}});
    clip["slots"]["sunrise"]["color"] = AlphaKeys({{0.0f, 0.0f}, {3.0f, 0.0f}, {9.0f, 1.0f}});
    clip["slots"]["stars"]["color"] = AlphaKeys({{0.0f, 1.0f}, {2.5f, 0.9f}, {7.5f, 0.0f}});
    clip["slots"]["moon"]["color"] = AlphaKeys({{0.0f, 1.0f}, {3.0f, 1.0f}, {8.5f, 0.25f}});
    clip["slots"]["line3"]["color"] = AlphaKeys({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.8f, 1.0f}, {4.4f, 1.0f}, {5.0f, 0.0f}});
    clip["slots"]["line4"]["color"] = AlphaKeys({{0.0f, 0.0f}, {5.4f, 0.0f}, {6.1f, 1.0f}, {9.6f, 1.0f}, {10.2f, 0.0f}});
    // Out of the mouth's dark: the walker, the lantern and its light come into view together.
    for (const char* slot : {"walker", "lantern", "glow"})
        clip["slots"][slot]["color"] = AlphaKeys({{0.0f, 0.0f}, {Leave, 0.0f}, {Leave + 0.9f, 1.0f}});
    // The fires catch one after another once the lantern is up, then flicker.
    for (std::size_t i = 0; i < fireSlots.size(); ++i)
    {
        const std::string& fire = fireSlots[i];
        const float lit = Lift + 0.6f + 0.45f * static_cast<float>(i);
        clip["slots"][fire]["color"] = AlphaKeys({{0.0f, 0.0f}, {lit, 0.0f}, {lit + 0.3f, 1.0f}});
        clip["slots"][fire + "glow"]["color"] =
            AlphaKeys({{0.0f, 0.0f}, {lit, 0.0f}, {lit + 0.5f, 0.9f}, {lit + 1.2f, 0.6f}, {ClosingLength, 0.7f}});
        std::vector<std::array<float, 3>> flicker{{0.0f, 1.0f, 1.0f}};
        for (float t = lit; t <= ClosingLength + 0.001f; t += 0.3f)
        {
            const float wobble = std::fmod((t + static_cast<float>(i)) * 1.618f, 1.0f);
            flicker.push_back({t, 0.9f + 0.2f * wobble, 0.85f + 0.3f * (1.0f - wobble)});
        }
        clip["bones"][fire]["scale"] = ScaleKeys(flicker);
    }
    return clip;
}

Image PaintBoard()
{
    Image page(PageWidth, PageHeight, Rgba{0, 0, 0, 0});
    // The night sky, deep indigo overhead to a dusky warmth at the horizon; only its height varies.
    PaintRegion(page, Sky, [](Point p) {
        const float t = p.y / 256.0f;
        return Mix(Colour{0.03f, 0.035f, 0.09f, 1.0f}, Colour{0.17f, 0.11f, 0.16f, 1.0f}, t * t);
    });
    PaintRegion(page, Black, [](Point) { return Colour{0.0f, 0.0f, 0.0f, 1.0f}; });
    // Sparse stars of a few sizes (the region is drawn at twice its size).
    PaintRegion(page, Stars, [](Point) { return Colour{0.0f, 0.0f, 0.0f, 0.0f}; });
    for (int i = 0; i < 150; ++i)
    {
        const float x = std::fmod(i * 611.7f + 37.0f, static_cast<float>(Stars.w));
        const float y = std::fmod(i * 283.3f + i * i * 0.37f, static_cast<float>(Stars.h));
        const float size = 0.6f + 0.9f * std::fmod(i * 0.618f, 1.0f);
        Dot(page, Stars, {x, y}, size, {0.9f, 0.9f, 1.0f, Mix(0.45f, 1.0f, std::fmod(i * 0.377f, 1.0f))});
    }
    // The moon with its halo.
    PaintRegion(page, Moon, [](Point p) {
        const float d = std::hypot(p.x - 100.0f, p.y - 100.0f);
        const float halo = 0.35f * std::exp(-std::pow(std::max(d - 40.0f, 0.0f) / 28.0f, 2.0f));
        if (d > 42.0f)
            return Colour{0.8f, 0.85f, 1.0f, halo};
        const float mottling = 0.9f + 0.1f * Fbm(p.x / 14.0f, p.y / 14.0f, 3.0f, 3);
        return Colour{0.93f * mottling, 0.94f * mottling, 0.9f * mottling, Clamp01(42.5f - d)};
    });
    // Far hills in layers of blue.
    PaintRegion(page, Hills, [](Point p) {
        const float ridge = 150.0f + 110.0f * Fbm(p.x * 0.0018f, 1.3f, 0.0f, 3) + 16.0f * Fbm(p.x * 0.02f, 4.0f, 0.0f, 2);
        return Moonlit(p, [ridge](Point q) { return ridge - q.y; }, Colour{0.075f, 0.07f, 0.13f, 1.0f}, 3.0f);
    });
    // The near ground with grass along its top edge.
    PaintRegion(page, Ground, [](Point p) {
        auto ground = [](Point q) {
            const float tuft = 12.0f * SmoothStep(0.55f, 0.95f, Ridge(q.x * 0.06f, 0.5f, 3.0f, 2)) *
                               (0.5f + 0.5f * Fbm(q.x * 0.01f, 8.0f, 0.0f, 2));
            return 20.0f + 8.0f * Fbm(q.x * 0.01f, 2.0f, 0.0f, 3) - tuft - q.y;
        };
        return Moonlit(p, ground, Colour{0.03f, 0.025f, 0.045f, 1.0f}, 2.5f);
    });
    // The cliff on the right with the cave's mouth at its foot (the mouth is centred 200 from its left).
    PaintRegion(page, Cliff, [](Point p) {
        auto rock = [](Point q) {
            // A rocky hill: highest at the right, falling steeply to the left past the mouth.
            const float fall = Clamp01((420.0f - q.x) / 380.0f);
            const float crest = 50.0f + 330.0f * fall * fall + 40.0f * Fbm(q.x * 0.008f, 0.4f, 5.0f, 4) +
                                10.0f * Fbm(q.x * 0.05f, 1.7f, 2.0f, 2);
            const float leftFace = 30.0f + 20.0f * Fbm(q.y * 0.02f, 7.0f, 1.0f, 3) - q.x;
            return std::max(crest - q.y, leftFace);
        };
        Colour c = Moonlit(p, rock, Colour{0.05f, 0.04f, 0.07f, 1.0f}, 4.0f);
        // The mouth: an arch of deeper dark, ragged at its rim.
        const float ax = (p.x - 200.0f) / 110.0f, ay = (660.0f - p.y) / 240.0f;
        const float arch = std::hypot(ax, std::max(ay - 0.5f, 0.0f) * 2.0f) - 1.0f + 0.06f * Fbm(p.x * 0.05f, p.y * 0.05f, 9.0f, 2);
        if (c.a > 0.0f && arch < 0.02f)
            c = Mix(c, Colour{0.005f, 0.004f, 0.008f, c.a}, SmoothStep(0.02f, -0.06f, arch));
        return c;
    });
    // The walker: a small hooded figure, two pale eyes under the hood.
    PaintRegion(page, Figure, [](Point p) {
        auto body = [](Point q) {
            const float head = std::hypot(q.x - 45.0f, q.y - 40.0f) - 22.0f;
            const float ear = SegmentDistance(q, {54.0f, 22.0f}, {70.0f, 4.0f}) - 5.0f;
            const float t = Clamp01((q.y - 52.0f) / 90.0f);
            const float cloak = std::max(std::fabs(q.x - 45.0f) - Mix(16.0f, 26.0f, t), std::max(52.0f - q.y, q.y - 142.0f));
            const float legs = std::min(SegmentDistance(q, {38.0f, 138.0f}, {34.0f, 174.0f}),
                                        SegmentDistance(q, {52.0f, 138.0f}, {56.0f, 174.0f})) - 5.0f;
            return std::min({head, ear, cloak, legs});
        };
        Colour c = Moonlit(p, body, Colour{0.08f, 0.09f, 0.2f, 1.0f}, 3.0f);
        for (const Point eye : {Point{40.0f, 40.0f}, Point{53.0f, 40.0f}})
        {
            const float d = std::hypot(p.x - eye.x, p.y - eye.y) - 3.2f;
            if (d < 0.5f && c.a > 0.0f)
                c = Mix(c, Colour{0.95f, 0.93f, 0.8f, c.a}, Clamp01(0.5f - d));
        }
        return c;
    });
    // The lantern, its flame lit.
    PaintRegion(page, Lantern, [](Point p) {
        const float frame = std::max(std::fabs(p.x - 18.0f) - 11.0f, std::fabs(p.y - 32.0f) - 16.0f);
        const float ring = std::fabs(std::hypot(p.x - 18.0f, p.y - 8.0f) - 5.0f) - 1.8f;
        const float flame = std::hypot((p.x - 18.0f) / 5.0f, (p.y - 32.0f) / 9.0f) - 1.0f;
        if (flame < 0.0f)
            return Mix(Colour{1.0f, 0.6f, 0.2f, 1.0f}, Colour{1.0f, 0.98f, 0.85f, 1.0f}, Clamp01(-flame * 1.6f));
        if (frame < 0.5f)
        {
            const float bar = std::min(std::fabs(frame), std::fabs(p.x - 18.0f) < 1.5f ? 0.0f : 9.0f);
            return bar < 2.0f ? Colour{0.12f, 0.09f, 0.08f, 1.0f} : Colour{1.0f, 0.72f, 0.32f, 0.55f};
        }
        return ring < 0.5f ? Colour{0.12f, 0.09f, 0.08f, Clamp01(0.5f - ring)} : Colour{0.0f, 0.0f, 0.0f, 0.0f};
    });
    // The lantern's warm light on the night.
    PaintRegion(page, Glow, [](Point p) {
        const float d = std::hypot(p.x - 64.0f, p.y - 64.0f) / 64.0f;
        const float dither = 0.01f * Fbm(p.x * 0.9f, p.y * 0.9f, 2.0f, 1);
        return Colour{1.0f, 0.6f, 0.25f, Clamp01(0.55f * std::exp(-d * d * 4.0f) * (1.0f - d) + dither)};
    });
    // The dawn over the same sky: pale violet overhead to a rose and gold horizon.
    PaintRegion(page, Dawn, [](Point p) {
        const float t = p.y / 256.0f;
        const Colour top{0.16f, 0.17f, 0.32f, 1.0f}, middle{0.55f, 0.36f, 0.42f, 1.0f}, low{0.98f, 0.66f, 0.36f, 1.0f};
        return t < 0.6f ? Mix(top, middle, SmoothStep(0.0f, 0.6f, t)) : Mix(middle, low, SmoothStep(0.6f, 1.0f, t));
    });
    // The sun's first light behind the hills: a soft warm dome centred on the region's bottom edge.
    PaintRegion(page, Sunrise, [](Point p) {
        const float d = std::hypot((p.x - 256.0f) / 256.0f, (256.0f - p.y) / 256.0f);
        const float core = Clamp01(1.0f - d * 5.0f);
        Colour c = Mix(Colour{1.0f, 0.55f, 0.25f, 1.0f}, Colour{1.0f, 0.93f, 0.7f, 1.0f}, core);
        c.a = Clamp01(0.75f * std::exp(-d * d * 5.0f) * (1.0f - d) + core);
        return c;
    });
    // A far fire: a small flame, white-gold at its heart, on a red ember.
    PaintRegion(page, Fire, [](Point p) {
        const float u = (p.x - 20.0f) / 14.0f, v = (p.y - 40.0f) / 24.0f;
        const float tongue = std::hypot(u / (1.0f - 0.55f * Clamp01(-v)), v < 0.0f ? v * 0.75f : v * 2.2f) - 1.0f;
        const float ember = std::hypot((p.x - 20.0f) / 16.0f, (p.y - 58.0f) / 5.0f) - 1.0f;
        if (tongue < 0.0f)
        {
            Colour c = Mix(Colour{1.0f, 0.42f, 0.12f, 1.0f}, Colour{1.0f, 0.95f, 0.75f, 1.0f}, Clamp01(-tongue * 1.8f));
            c.a = Clamp01(-tongue * 6.0f);
            return c;
        }
        if (ember < 0.0f)
            return Colour{0.75f, 0.18f, 0.06f, Clamp01(-ember * 4.0f)};
        return Colour{0.0f, 0.0f, 0.0f, 0.0f};
    });
    DrawLine(page, FirstLine, "THE FIRES OF THE VALLEY HAVE GONE OUT");
    DrawLine(page, SecondLine, "OLVI CARRIES THE LAST EMBER INTO THE DEEP");
    DrawLine(page, ThirdLine, "OLVI BRINGS THE EMBER BACK OUT OF THE DEEP");
    DrawLine(page, FourthLine, "AND THE FIRES OF THE VALLEY BURN AGAIN");
    return page;
}

// Painting the board takes a while; every page is cut from the same one.
const Image& Board()
{
    static const Image board = PaintBoard();
    return board;
}

const std::vector<SkeletonRegion>& BoardRegions()
{
    static const std::vector<SkeletonRegion> regions{Ground, Hills,     Cliff,      Stars, Moon,    Figure,
                                                     Lantern, Glow,     Sky,        Black, FirstLine, SecondLine,
                                                     Dawn,    Sunrise,  Fire,       ThirdLine, FourthLine};
    return regions;
}

OrderedJson BothClips()
{
    OrderedJson skeleton;
    skeleton["skeleton"] = {{"hash", "opening-generated"}, {"spine", "3.8.99"}, {"x", -970},
                            {"y", -550},                   {"width", 1940},    {"height", 1100}};
    const float figureY = GroundTop + Figure.h / 2.0f - 6.0f;
    // Translate keys move a bone away from its setup place.
    skeleton["bones"] = OrderedJson::array({
        {{"name", "root"}},
        {{"name", "sky"}, {"parent", "root"}},
        {{"name", "stars"}, {"parent", "root"}, {"y", 140}},
        {{"name", "moon"}, {"parent", "root"}, {"x", -520}, {"y", 300}},
        {{"name", "hills"}, {"parent", "root"}, {"y", GroundTop + 110.0f}},
        {{"name", "cliff"}, {"parent", "root"}, {"x", CaveX - 200.0f + Cliff.w / 2.0f}, {"y", GroundTop + Cliff.h / 2.0f - 12.0f}},
        {{"name", "walker"}, {"parent", "root"}, {"x", WalkFrom}, {"y", figureY}},  // the walk keys are offsets
        {{"name", "glow"}, {"parent", "walker"}, {"x", 34}, {"y", -10}},
        {{"name", "lantern"}, {"parent", "walker"}, {"x", 34}, {"y", -6}},
        {{"name", "ground"}, {"parent", "root"}, {"y", GroundTop - Ground.h / 2.0f + 20.0f}},
        {{"name", "lines"}, {"parent", "root"}, {"y", -430}},
        {{"name", "fade"}, {"parent", "root"}},
        {{"name", "sunrise"}, {"parent", "root"}, {"x", -300}, {"y", GroundTop + 40.0f}},
    });
    for (std::size_t i = 0; i < Fires.size(); ++i)
        skeleton["bones"].push_back({{"name", "fire" + std::to_string(i + 1)}, {"parent", "root"}, {"x", Fires[i][0]},
                                     {"y", Fires[i][1]}});

    OrderedJson slots = OrderedJson::array();
    OrderedJson attachments;
    auto place = [&](const char* slot, const char* bone, const SkeletonRegion& region, float width, float height,
                     const char* colour = nullptr) {
        OrderedJson entry{{"name", slot}, {"bone", bone}, {"attachment", region.name}};
        if (colour)
            entry["color"] = colour;
        slots.push_back(entry);
        OrderedJson attachment = RegionAttachment(region, 0, 0);
        attachment["width"] = width;
        attachment["height"] = height;
        attachments[slot][region.name] = attachment;
    };
    // The closing's own slots are transparent at setup, so the opening never shows them.
    place("sky", "sky", Sky, 1940, 1100);
    place("dawn", "sky", Dawn, 1940, 1100, "FFFFFF00");
    place("stars", "stars", Stars, 1920, 800);
    place("moon", "moon", Moon, Moon.w, Moon.h);
    place("sunrise", "sunrise", Sunrise, 1400, 700, "FFFFFF00");
    place("hills", "hills", Hills, Hills.w, Hills.h);
    std::vector<std::string> fireSlots;
    for (std::size_t i = 0; i < Fires.size(); ++i)
    {
        const std::string bone = "fire" + std::to_string(i + 1);
        fireSlots.push_back(bone);
        const float size = Fires[i][2] * 1.4f;
        place((bone + "glow").c_str(), bone.c_str(), Glow, 420 * size, 420 * size, "FFFFFF00");
        place(bone.c_str(), bone.c_str(), Fire, Fire.w * size, Fire.h * size, "FFFFFF00");
    }
    place("cliff", "cliff", Cliff, Cliff.w, Cliff.h);
    place("glow", "glow", Glow, 420, 420);
    place("walker", "walker", Figure, Figure.w, Figure.h);
    place("lantern", "lantern", Lantern, Lantern.w, Lantern.h);
    place("ground", "ground", Ground, Ground.w, Ground.h);
    place("line1", "lines", FirstLine, FirstLine.w, FirstLine.h, "FFFFFF00");
    place("line2", "lines", SecondLine, SecondLine.w, SecondLine.h, "FFFFFF00");
    place("line3", "lines", ThirdLine, ThirdLine.w, ThirdLine.h, "FFFFFF00");
    place("line4", "lines", FourthLine, FourthLine.w, FourthLine.h, "FFFFFF00");
    place("fade", "fade", Black, 1940, 1100);
    skeleton["slots"] = slots;
    skeleton["skins"] = OrderedJson::array({{{"name", "default"}, {"attachments", attachments}}});

    OrderedJson clip;
    // The walk: across to the cave mouth, bobbing with each step, the lantern swinging.
    std::vector<std::array<float, 3>> walk, bob;
    std::vector<std::pair<float, float>> swing;
    constexpr float Arrive = 7.6f;
    for (float t = 0.0f; t <= ClipLength + 0.001f; t += 0.25f)
    {
        const float progress = Clamp01((t - 0.3f) / (Arrive - 0.3f));
        const float x = Mix(WalkFrom, CaveX, progress);
        const float step = (progress > 0.0f && progress < 1.0f) ? ((static_cast<int>(t * 4.0f) % 2) ? 5.0f : 0.0f) : 0.0f;
        walk.push_back({t, x - WalkFrom, step});
        swing.emplace_back(t, (static_cast<int>(t * 4.0f) % 2 ? 8.0f : -8.0f) * (progress < 1.0f ? 1.0f : 0.0f));
    }
    clip["bones"]["walker"]["translate"] = TranslateKeys(walk);
    clip["bones"]["lantern"]["rotate"] = RotateKeys(swing);
    clip["bones"]["walker"]["scale"] = ScaleKeys({{0.0f, 1.0f, 1.0f}, {6.0f, 1.0f, 1.0f}, {Arrive, 0.88f, 0.88f}});
    clip["bones"]["glow"]["scale"] =
        ScaleKeys({{0.0f, 1.0f, 1.0f}, {2.0f, 1.08f, 1.08f}, {4.0f, 0.96f, 0.96f}, {6.0f, 1.06f, 1.06f}, {8.0f, 1.0f, 1.0f}});
    // The far hills drift a little, as if the view followed the walker.
    clip["bones"]["hills"]["translate"] = TranslateKeys({{0.0f, 0.0f, 0.0f}, {ClipLength, -50.0f, 0.0f}});
    clip["bones"]["stars"]["translate"] = TranslateKeys({{0.0f, 0.0f, 0.0f}, {ClipLength, -12.0f, 0.0f}});

    clip["slots"]["fade"]["color"] = AlphaKeys({{0.0f, 1.0f}, {1.2f, 0.0f}, {8.2f, 0.0f}, {ClipLength, 1.0f}});
    clip["slots"]["line1"]["color"] = AlphaKeys({{0.0f, 0.0f}, {0.8f, 0.0f}, {1.6f, 1.0f}, {3.8f, 1.0f}, {4.4f, 0.0f}});
    clip["slots"]["line2"]["color"] = AlphaKeys({{0.0f, 0.0f}, {4.6f, 0.0f}, {5.3f, 1.0f}, {7.8f, 1.0f}, {8.4f, 0.0f}});
    // Into the dark: the walker, the lantern and its light fade as they pass into the mouth.
    for (const char* slot : {"walker", "lantern", "glow"})
        clip["slots"][slot]["color"] = AlphaKeys({{0.0f, 1.0f}, {Arrive - 0.6f, 1.0f}, {Arrive + 0.3f, 0.0f}});
    clip["slots"]["stars"]["color"] =
        AlphaKeys({{0.0f, 0.85f}, {1.5f, 1.0f}, {3.0f, 0.8f}, {4.5f, 1.0f}, {6.0f, 0.85f}, {7.5f, 1.0f}, {ClipLength, 0.9f}});
    skeleton["animations"]["Opening_Animatic_01"] = clip;
    skeleton["animations"]["Closing_Animatic_Anim_01"] = ClosingClip(fireSlots);
    return skeleton;
}

float AlphaOf(const std::string& colour)
{
    return colour.size() == 8 ? static_cast<float>(std::stoi(colour.substr(6, 2), nullptr, 16)) / 255.0f : 1.0f;
}

// Whether the clip ever shows the slot: it has an attachment and is not clear all through the clip (its
// setup colour counts until its first colour key). A slot whose attachment the clip switches is shown.
bool Shown(const OrderedJson& slot, const OrderedJson& clip)
{
    const std::string& name = slot["name"].get_ref<const std::string&>();
    const OrderedJson* timelines = clip.contains("slots") && clip["slots"].contains(name) ? &clip["slots"][name] : nullptr;
    if (timelines && timelines->contains("attachment"))
        return true;
    if (!slot.contains("attachment") || slot["attachment"].is_null())
        return false;
    const bool setupShown = AlphaOf(slot.value("color", "FFFFFFFF")) > 0.0f;
    if (!timelines || !timelines->contains("color") || (*timelines)["color"].empty())
        return setupShown;
    const OrderedJson& keys = (*timelines)["color"];
    if (setupShown && keys.front().value("time", 0.0f) > 0.0f)
        return true;
    return std::any_of(keys.begin(), keys.end(), [](const OrderedJson& key) { return AlphaOf(key["color"].get<std::string>()) > 0.0f; });
}

// The skeleton of one clip: the slots it shows, the bones they hang from, their attachments, and the
// clip without the timelines of what was left out.
OrderedJson OneClip(const OrderedJson& both, const std::string& clipName, const std::string& hash)
{
    const OrderedJson& clip = both["animations"][clipName];
    std::map<std::string, std::string> parents;
    for (const OrderedJson& bone : both["bones"])
        parents[bone["name"].get<std::string>()] = bone.value("parent", "");
    std::set<std::string> slots, bones;
    for (const OrderedJson& slot : both["slots"])
        if (Shown(slot, clip))
        {
            slots.insert(slot["name"].get<std::string>());
            for (std::string bone = slot["bone"].get<std::string>(); !bone.empty(); bone = parents[bone])
                bones.insert(bone);
        }

    OrderedJson skeleton;
    skeleton["skeleton"] = both["skeleton"];
    skeleton["skeleton"]["hash"] = hash;
    auto keep = [](const OrderedJson& list, const std::set<std::string>& names) {
        OrderedJson kept = OrderedJson::array();
        for (const OrderedJson& entry : list)
            if (names.count(entry["name"].get<std::string>()))
                kept.push_back(entry);
        return kept;
    };
    skeleton["bones"] = keep(both["bones"], bones);
    skeleton["slots"] = keep(both["slots"], slots);
    OrderedJson skins = OrderedJson::array();
    for (const OrderedJson& skin : both["skins"])
    {
        OrderedJson attachments = OrderedJson::object();
        for (const auto& [slot, entries] : skin["attachments"].items())
            if (slots.count(slot))
                attachments[slot] = entries;
        skins.push_back({{"name", skin["name"]}, {"attachments", attachments}});
    }
    skeleton["skins"] = skins;
    OrderedJson own = clip;
    for (const auto& [family, names] : {std::pair{"bones", &bones}, std::pair{"slots", &slots}})
        if (own.contains(family))
            for (auto it = own[family].begin(); it != own[family].end();)
                it = names->count(it.key()) ? std::next(it) : own[family].erase(it);
    skeleton["animations"][clipName] = own;
    return skeleton;
}

// The rectangle of the region's pixels that are not fully clear: blending a clear pixel changes nothing
// whatever its colour, so the rest need not be stored. The whole region when it holds no ink at all.
SkeletonRegion Ink(const Image& board, const SkeletonRegion& region)
{
    int left = region.x + region.w, top = region.y + region.h, right = region.x - 1, bottom = region.y - 1;
    for (int y = region.y; y < region.y + region.h; ++y)
        for (int x = region.x; x < region.x + region.w; ++x)
            if (board.At(x, y).a > 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return region;
    return {region.name, left, top, right - left + 1, bottom - top + 1};
}

// Each piece keeps a border of one texel of what surrounded it on the board (the board's edge texel
// repeated beyond it, as clamped sampling reads it), so that a sample landing just outside a piece reads
// what it read on the board.
constexpr int Border = 1;

struct Cell
{
    int w, h;
    int x = 0, y = 0;
};

// Packs the cells (tallest first) onto a page `width` wide along a skyline, each where its bottom comes
// highest, and returns the page's height; 0 when a cell is wider than the page.
int PackSkyline(std::vector<Cell*> cells, int width)
{
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell* a, const Cell* b) { return a->h != b->h ? a->h > b->h : a->w > b->w; });
    struct Span
    {
        int x, y, w;
    };
    std::vector<Span> skyline{{0, 0, width}};
    int height = 0;
    for (Cell* cell : cells)
    {
        if (cell->w > width)
            return 0;
        int bestBottom = 1 << 30, bestX = 0, bestY = 0;
        for (std::size_t first = 0; first < skyline.size(); ++first)
        {
            const Span& start = skyline[first];
            if (start.x + cell->w > width)
                break;
            int y = 0;
            for (std::size_t i = first; i < skyline.size() && skyline[i].x < start.x + cell->w; ++i)
                y = std::max(y, skyline[i].y);
            if (y + cell->h < bestBottom)
            {
                bestBottom = y + cell->h;
                bestX = start.x;
                bestY = y;
            }
        }
        cell->x = bestX;
        cell->y = bestY;
        height = std::max(height, bestBottom);
        // The cell's top edge replaces the skyline under it.
        std::vector<Span> next;
        for (const Span& span : skyline)
        {
            if (span.x < bestX)
                next.push_back({span.x, span.y, std::min(span.w, bestX - span.x)});
            if (span.x <= bestX && span.x + span.w > bestX)
                next.push_back({bestX, bestBottom, cell->w});
            if (span.x + span.w > bestX + cell->w)
            {
                const int from = std::max(span.x, bestX + cell->w);
                next.push_back({from, span.y, span.x + span.w - from});
            }
        }
        skyline.clear();
        for (const Span& span : next)
            if (!skyline.empty() && skyline.back().y == span.y)
                skyline.back().w += span.w;
            else
                skyline.push_back(span);
    }
    return height;
}

bool operator==(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A rectangle of a tiled region's texels (from the region's top-left) that its mesh draws: copied onto the
// page, or of one colour throughout, drawn from a single texel of that colour.
struct Block
{
    int x, y, w, h;
    bool solid = false;
    Rgba colour{};
    int pageX = 0, pageY = 0; // the copy's top-left on the page; for a solid block, its colour's texel
};

// How one region is stored: plain (its ink as one piece of the page, placed by the atlas's offsets) or,
// where its ink still holds much that is clear or of one colour, tiled (the blocks of a mesh).
struct Stored
{
    SkeletonRegion region; // on the board
    SkeletonRegion ink;    // on the board
    std::vector<Block> blocks; // none: plain
    TrimmedRegion plain;
};

// Tiles that are clear or of one colour are only worth leaving out where they are many; a block is kept
// short enough to pack well.
constexpr std::array<int, 3> TileSizes{8, 16, 32};
constexpr int LongestBlock = 256;
constexpr float TiledAtMost = 0.75f; // of the plain piece's texels

// The ink in tiles of `tile` texels, each judged with the ring of texels around it (inside the region):
// clear, of one colour, or else copied. A tile is only left out, or drawn from one texel, when its ring is
// too, so that a sample landing a texel off a block's edge finds what it found on the board. Tiles of a
// kind next to each other make one block: along a row (up to LongestBlock, at whole multiples of it so
// that rows line up), then down over rows whose blocks match.
std::vector<Block> Tiles(const Image& board, const SkeletonRegion& region, const SkeletonRegion& ink, int tile)
{
    const int columns = (ink.w + tile - 1) / tile, rows = (ink.h + tile - 1) / tile;
    const int run = std::max(1, LongestBlock / tile);
    std::vector<Block> blocks;
    for (int row = 0; row < rows; ++row)
    {
        std::vector<std::pair<int, Rgba>> kinds; // 0 clear, 1 one colour, 2 copied
        for (int column = 0; column < columns; ++column)
        {
            const int x0 = std::max(ink.x + column * tile - 1, region.x);
            const int y0 = std::max(ink.y + row * tile - 1, region.y);
            const int x1 = std::min(ink.x + (column + 1) * tile + 1, std::min(ink.x + ink.w + 1, region.x + region.w));
            const int y1 = std::min(ink.y + (row + 1) * tile + 1, std::min(ink.y + ink.h + 1, region.y + region.h));
            const Rgba first = board.At(x0, y0);
            bool clear = true, plain = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                {
                    const Rgba p = board.At(x, y);
                    clear = clear && p.a == 0;
                    plain = plain && p == first;
                }
            kinds.emplace_back(clear ? 0 : plain ? 1 : 2, first);
        }
        for (int column = 0; column < columns;)
        {
            const auto [kind, colour] = kinds[column];
            int end = column + 1;
            while (end < columns && end % run != 0 && kinds[end].first == kind &&
                   (kind != 1 || kinds[end].second == colour))
                ++end;
            if (kind != 0)
            {
                const int x = ink.x - region.x + column * tile, y = ink.y - region.y + row * tile;
                Block block{x, y, std::min(end * tile, ink.w) - column * tile, std::min(tile, ink.h - row * tile),
                            kind == 1, colour};
                auto above = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) {
                    return b.x == block.x && b.w == block.w && b.y + b.h == block.y && b.solid == block.solid &&
                           (!b.solid || b.colour == block.colour);
                });
                if (above != blocks.end())
                    above->h += block.h;
                else
                    blocks.push_back(block);
            }
            column = end;
        }
    }
    return blocks;
}

// Texels a copied block takes on the page with its border.
long CopiedTexels(const std::vector<Block>& blocks)
{
    long texels = 0;
    for (const Block& block : blocks)
        if (!block.solid)
            texels += static_cast<long>(block.w + 2 * Border) * (block.h + 2 * Border);
    return texels;
}

// Each colour a solid block takes is a texel with a border of the same colour.
constexpr int ColourCell = 1 + 2 * Border;

Stored Store(const Image& board, const SkeletonRegion& region)
{
    Stored stored;
    stored.region = region;
    stored.ink = Ink(board, region);
    const SkeletonRegion& ink = stored.ink;
    const int fromBottom = region.y + region.h - (ink.y + ink.h);
    stored.plain = {ink, region.w, region.h, ink.x - region.x, fromBottom};
    const long plainTexels = static_cast<long>(ink.w + 2 * Border) * (ink.h + 2 * Border);
    long best = static_cast<long>(TiledAtMost * static_cast<float>(plainTexels));
    for (const int tile : TileSizes)
    {
        std::vector<Block> blocks = Tiles(board, region, ink, tile);
        std::set<std::uint32_t> colours;
        for (const Block& block : blocks)
            if (block.solid)
                colours.insert(block.colour.r | block.colour.g << 8 | block.colour.b << 16 |
                               static_cast<std::uint32_t>(block.colour.a) << 24);
        const long texels = CopiedTexels(blocks) + static_cast<long>(colours.size()) * ColourCell * ColourCell;
        if (texels < best)
        {
            best = texels;
            stored.blocks = std::move(blocks);
        }
    }
    return stored;
}

// The region that tiled regions' meshes take their texture coordinates in: the whole page.
const char* const WholePage = "Page";

struct AnimaticFiles
{
    std::string page;
    int width = 0, height = 0;
    std::vector<Stored> regions;
    OrderedJson skeleton;
    std::vector<std::pair<Rgba, std::pair<int, int>>> colours; // each solid colour's texel
};

// A region attachment of a tiled region as the mesh of its blocks, placed as the attachment placed the
// region (unrotated, at its scale).
OrderedJson Mesh(const Stored& stored, const OrderedJson& region, const AnimaticFiles& files)
{
    const double width = region["width"].get<double>(), height = region["height"].get<double>();
    const double left = region.value("x", 0.0) - width / 2.0, top = region.value("y", 0.0) + height / 2.0;
    const double scaleX = width / stored.region.w, scaleY = height / stored.region.h;
    OrderedJson uvs = OrderedJson::array(), vertices = OrderedJson::array(), triangles = OrderedJson::array();
    for (const Block& block : stored.blocks)
    {
        const int first = static_cast<int>(vertices.size() / 2);
        // As a region's corners: bottom left, top left, top right, bottom right.
        for (const auto& [dx, dy] : {std::pair{0, block.h}, std::pair{0, 0}, std::pair{block.w, 0}, std::pair{block.w, block.h}})
        {
            vertices.push_back(static_cast<float>(left + (block.x + dx) * scaleX));
            vertices.push_back(static_cast<float>(top - (block.y + dy) * scaleY));
            const double u = block.solid ? block.pageX + 0.5 : block.pageX + dx;
            const double v = block.solid ? block.pageY + 0.5 : block.pageY + dy;
            uvs.push_back(static_cast<float>(u / files.width));
            uvs.push_back(static_cast<float>(v / files.height));
        }
        for (const int corner : {0, 1, 2, 2, 3, 0})
            triangles.push_back(first + corner);
    }
    return {{"type", "mesh"}, {"path", WholePage},      {"uvs", uvs},      {"triangles", triangles},
            {"vertices", vertices}, {"width", region["width"]}, {"height", region["height"]}};
}

AnimaticFiles Cut(const std::string& clipName, const std::string& pageName, const std::string& hash)
{
    AnimaticFiles files;
    files.page = pageName;
    files.skeleton = OneClip(BothClips(), clipName, hash);
    std::set<std::string> used;
    for (const OrderedJson& skin : files.skeleton["skins"])
        for (const auto& [slot, entries] : skin["attachments"].items())
            for (const auto& [name, attachment] : entries.items())
                used.insert(attachment.value("path", attachment.value("name", name)));
    for (const SkeletonRegion& region : BoardRegions())
        if (used.count(region.name))
            files.regions.push_back(Store(Board(), region));

    // Every piece of the page is a cell with the border around it.
    struct Place
    {
        int* x;
        int* y;
    };
    std::vector<Cell> cells;
    std::vector<Place> places;
    auto add = [&](int w, int h, int* x, int* y) {
        cells.push_back({w + 2 * Border, h + 2 * Border});
        places.push_back({x, y});
    };
    for (Stored& stored : files.regions)
    {
        if (stored.blocks.empty())
            add(stored.ink.w, stored.ink.h, &stored.plain.packed.x, &stored.plain.packed.y);
        for (Block& block : stored.blocks)
            if (!block.solid)
                add(block.w, block.h, &block.pageX, &block.pageY);
            else if (std::none_of(files.colours.begin(), files.colours.end(),
                                  [&](const auto& entry) { return entry.first == block.colour; }))
                files.colours.push_back({block.colour, {0, 0}});
    }
    for (auto& [colour, texel] : files.colours)
        add(1, 1, &texel.first, &texel.second);

    // The narrowest page is as wide as the widest piece; a wider one may hold the rest in less.
    std::vector<Cell*> order;
    int widest = 0;
    for (Cell& cell : cells)
    {
        order.push_back(&cell);
        widest = std::max(widest, cell.w);
    }
    long bestArea = -1;
    int bestWidth = widest;
    for (int width = widest; width <= PageWidth * 2; width += 4)
    {
        const long area = static_cast<long>(width) * PackSkyline(order, width);
        if (bestArea < 0 || area < bestArea)
        {
            bestArea = area;
            bestWidth = width;
        }
    }
    files.height = PackSkyline(order, bestWidth);
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        files.width = std::max(files.width, cells[i].x + cells[i].w);
        *places[i].x = cells[i].x + Border;
        *places[i].y = cells[i].y + Border;
    }
    for (Stored& stored : files.regions)
        for (Block& block : stored.blocks)
            if (block.solid)
                for (const auto& [colour, texel] : files.colours)
                    if (colour == block.colour)
                        std::tie(block.pageX, block.pageY) = texel;

    // The tiled regions' attachments become their meshes.
    for (OrderedJson& skin : files.skeleton["skins"])
        for (auto& [slot, entries] : skin["attachments"].items())
            for (auto& [name, attachment] : entries.items())
            {
                const std::string region = attachment.value("path", attachment.value("name", name));
                for (const Stored& stored : files.regions)
                    if (region == stored.region.name && !stored.blocks.empty())
                        attachment = Mesh(stored, attachment, files);
            }
    return files;
}

const AnimaticFiles& Opening()
{
    static const AnimaticFiles files = Cut("Opening_Animatic_01", "Opening_Animatic.png", "opening-generated");
    return files;
}

const AnimaticFiles& Closing()
{
    static const AnimaticFiles files = Cut("Closing_Animatic_Anim_01", "Closing_Animatic.png", "closing-generated");
    return files;
}

Image PageOf(const AnimaticFiles& files)
{
    const Image& board = Board();
    Image page(files.width, files.height, Rgba{0, 0, 0, 0});
    // A piece of the board with its border, read as clamped sampling reads past the board's edge.
    auto copy = [&](int fromX, int fromY, int w, int h, int toX, int toY) {
        for (int y = -Border; y < h + Border; ++y)
            for (int x = -Border; x < w + Border; ++x)
                page.Set(toX + x, toY + y,
                         board.At(std::clamp(fromX + x, 0, board.Width() - 1), std::clamp(fromY + y, 0, board.Height() - 1)));
    };
    for (const Stored& stored : files.regions)
    {
        if (stored.blocks.empty())
            copy(stored.ink.x, stored.ink.y, stored.ink.w, stored.ink.h, stored.plain.packed.x, stored.plain.packed.y);
        for (const Block& block : stored.blocks)
            if (!block.solid)
                copy(stored.region.x + block.x, stored.region.y + block.y, block.w, block.h, block.pageX, block.pageY);
    }
    for (const auto& [colour, texel] : files.colours)
        page.FillRect(texel.first - Border, texel.second - Border, ColourCell, ColourCell, colour);
    return page;
}

std::string AtlasOf(const AnimaticFiles& files)
{
    std::vector<TrimmedRegion> regions;
    bool tiled = false;
    for (const Stored& stored : files.regions)
    {
        if (stored.blocks.empty())
            regions.push_back(stored.plain);
        tiled = tiled || !stored.blocks.empty();
    }
    if (tiled)
        regions.push_back({{WholePage, 0, 0, files.width, files.height}, files.width, files.height, 0, 0});
    return AtlasText(files.page, files.width, files.height, regions);
}

} // namespace

Image MakeOpeningAnimaticPage() { return PageOf(Opening()); }
std::string MakeOpeningAnimaticAtlas() { return AtlasOf(Opening()); }
std::string MakeOpeningAnimaticSkeleton() { return SkeletonText(Opening().skeleton); }
Image MakeClosingAnimaticPage() { return PageOf(Closing()); }
std::string MakeClosingAnimaticAtlas() { return AtlasOf(Closing()); }
std::string MakeClosingAnimaticSkeleton() { return SkeletonText(Closing().skeleton); }

Image MakeAnimaticsPage() { return Board(); }

std::string MakeAnimaticsAtlas() { return AtlasText("Animatics.png", PageWidth, PageHeight, BoardRegions()); }

std::string MakeAnimaticsSkeleton() { return SkeletonText(BothClips()); }

} // namespace Vesk::AssetGen
