/*
 * Paints two title pictures pixel by pixel from distance formulas, with no font or source image.
 * The logo turns letters into point lists, lays them side by side in grid units around the centre,
 * then colours each pixel by its distance to the nearest stroke. The lantern works directly in
 * pixels with y down and merges simple shapes into one iron depth. Both paint back to front within
 * a pixel, so the order of the Blend calls decides what covers what.
 */
#include "TitleArt.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Shapes.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr float Pi = 3.14159265f;

using Strokes = std::vector<std::vector<Point>>;

std::vector<Point> Join(std::vector<Point> a, const std::vector<Point>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The letters on a grid 100 high (y up), each with its advance width.
struct Glyph
{
    Strokes strokes;
    // Measured between stroke centre lines, so half a stroke hangs out on either side.
    float width;
};

Glyph LetterE() { return {{{{52, 100}, {0, 100}, {0, 0}, {52, 0}}, {{0, 50}, {40, 50}}}, 52}; }
Glyph LetterM() { return {{{{0, 0}, {0, 100}, {37, 36}, {74, 100}, {74, 0}}}, 74}; }
Glyph LetterL() { return {{{{0, 100}, {0, 0}, {50, 0}}}, 50}; }
// Stroke weight follows each segment's slope, so the O comes out thick at its sides and thin at
// top and bottom.
Glyph LetterO() { return {{Arc({39, 50}, 39, 50, 0.0f, 2.0f * Pi, 64)}, 78}; }
Glyph LetterW() { return {{{{0, 100}, {22, 0}, {48, 70}, {74, 0}, {96, 100}}}, 96}; }

Glyph LetterB()
{
    // The arc runs from (32, 100) round the right to (32, 50), so its ends must match the straight
    // runs joined to it.
    const std::vector<Point> top = Join(Join({{0, 0}, {0, 100}, {32, 100}}, Arc({32, 75}, 25, 25, Pi / 2, -Pi / 2, 24)),
                                        {{32, 50}, {0, 50}});
    // Both halves draw the middle bar. The overlap adds no weight, because only the nearest
    // segment counts.
    const std::vector<Point> bottom = Join(Join({{0, 50}, {35, 50}}, Arc({35, 25}, 25, 25, Pi / 2, -Pi / 2, 24)),
                                           {{35, 0}, {0, 0}});
    return {{top, bottom}, 60};
}

Glyph LetterR()
{
    const std::vector<Point> bowl = Join(Join({{0, 0}, {0, 100}, {31, 100}}, Arc({31, 75}, 25, 25, Pi / 2, -Pi / 2, 24)),
                                         {{31, 50}, {0, 50}});
    return {{bowl, {{24, 50}, {58, 0}}}, 58};
}

} // namespace

Image MakeTitleLogo()
{
    constexpr int W = 1360, H = 320;
    constexpr float Scale = 1.6f;      // pixels per grid unit: letters 160 pixels high
    constexpr float HalfStroke = 9.5f; // grid units, of the stems; bars are thinner
    // Between two stems 30 units leave 30 - 2 * 9.5 = 11 clear, about 18 pixels.
    constexpr float Spacing = 30.0f;

    // Lay the word out centred.
    const std::vector<Glyph> word{LetterE(), LetterM(), LetterB(), LetterE(), LetterR(), LetterL(), LetterO(), LetterW()};
    float advance = 0.0f;
    for (const Glyph& glyph : word)
        advance += glyph.width + Spacing;
    // Drops the gap after the last letter, which would push the word off centre. Widths of 520
    // plus seven gaps make 730 units, or 1168 pixels, leaving 96 on each side for half a stroke
    // and the glow.
    advance -= Spacing;
    Strokes strokes;
    float pen = -advance / 2.0f;
    for (const Glyph& glyph : word)
    {
        for (const std::vector<Point>& stroke : glyph.strokes)
        {
            std::vector<Point> placed;
            for (const Point& p : stroke)
                placed.push_back({p.x + pen, p.y - 50.0f});
            strokes.push_back(placed);
        }
        pen += glyph.width + Spacing;
    }

    Image image(W, H, {0, 0, 0, 0});
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            // Grid coordinates, y up.
            const Point p{(x + 0.5f - W / 2.0f) / Scale, (H / 2.0f - y - 0.5f) / Scale};
            // Stems and diagonals are heavier than the horizontal bars, as cut lettering is.
            float d = 1e9f;
            for (const std::vector<Point>& stroke : strokes)
            {
                for (std::size_t i = 1; i < stroke.size(); ++i)
                {
                    const float dx = stroke[i].x - stroke[i - 1].x, dy = stroke[i].y - stroke[i - 1].y;
                    // 1 for a stem, 0 for a bar; the M's diagonals get about 0.87. The floor
                    // avoids dividing by zero when two points coincide.
                    const float upright = std::fabs(dy) / std::max(std::hypot(dx, dy), 1e-4f);
                    const float half = Mix(HalfStroke * 0.68f, HalfStroke, upright);
                    // Negative inside the stroke. Scaling to pixels here lets the glow, outline
                    // and edge widths below be given in pixels.
                    d = std::min(d, (SegmentDistance(p, stroke[i - 1], stroke[i]) - half) * Scale);
                }
            }

            // Outer glow, then the dark outline, then the letter.
            const float glowReach = 46.0f;
            if (d > 0.0f && d < glowReach)
            {
                const float t = 1.0f - d / glowReach;
                image.Blend(x, y, {1.0f, 0.42f, 0.1f, 0.5f * t * t * t});
            }
            const float outline = 4.0f;
            // Also fills the area under the letter, so the letter's soft edge blends into dark
            // outline and not into the glow.
            image.Blend(x, y, {0.09f, 0.04f, 0.03f, Clamp01(outline + 0.5f - d)});
            if (d < 0.5f)
            {
                // Scaled to a full stem. A bar is only 0.68 as thick, so its depth stops near 0.68
                // and it gets no bright spine below.
                const float depth = Clamp01(-d / (HalfStroke * Scale)); // 0 at the edge, 1 on the stroke's spine
                const float height = (p.y + 50.0f) / 100.0f;            // 0 at the foot, 1 at the top
                Colour metal = Mix(Colour{0.70f, 0.20f, 0.05f, 1.0f}, Colour{0.99f, 0.62f, 0.22f, 1.0f}, SmoothStep(0.0f, 0.55f, height));
                metal = Mix(metal, Colour{1.0f, 0.9f, 0.62f, 1.0f}, SmoothStep(0.55f, 1.0f, height));
                // A hammered surface, a darker bevel at the edge and a bright molten spine.
                const float hammered = 0.88f + 0.12f * Fbm(x / 9.0f, y / 9.0f, 2.0f, 3);
                // Fine dark seams, like a cooling crust over molten metal.
                const float seam = SmoothStep(0.9f, 0.97f, Ridge(x / 34.0f, y / 26.0f, 4.0f, 3)) * 0.45f;
                const float bevel = Mix(0.62f, 1.0f, SmoothStep(0.0f, 0.45f, depth));
                const float spine = SmoothStep(0.75f, 1.0f, depth) * 0.1f;
                const float shade = hammered * bevel * (1.0f - seam);
                Colour letter{Clamp01(metal.r * shade + spine), Clamp01(metal.g * shade + spine * 0.8f),
                              Clamp01(metal.b * shade + spine * 0.5f), Clamp01(0.5f - d)};
                image.Blend(x, y, letter);
            }
        }
    }
    // A few embers drifting up from the letters.
    const Point sparks[] = {{-540, 96}, {-318, 138}, {-96, 104}, {138, 142}, {392, 112}, {585, 86}, {35, 128}};
    // Positions are pixels from the image centre with y up, not grid units.
    for (const Point& spark : sparks)
    {
        // Varies the size by position: x = 392 leaves 2 and gives radius 4.2, while -540 leaves 0
        // and gives 2.2.
        const float r = 2.2f + std::fmod(std::fabs(spark.x), 3.0f);
        for (int y = 0; y < H; ++y)
        {
            for (int x = 0; x < W; ++x)
            {
                const float px = x + 0.5f - W / 2.0f, py = H / 2.0f - y - 0.5f;
                const float d = std::hypot(px - spark.x, py - spark.y);
                // The halo has faded to about 0.002 by here, so the cut leaves no visible rim.
                if (d > 20.0f)
                    continue;
                image.Blend(x, y, {1.0f, 0.55f, 0.15f, 0.45f * std::exp(-d * d / (2.0f * 36.0f))});
                image.Blend(x, y, {1.0f, 0.92f, 0.7f, Clamp01(r - d + 0.5f)});
            }
        }
    }
    return image;
}

Image MakeLanternMark()
{
    constexpr int W = 256, H = 320;
    Image image(W, H, {0, 0, 0, 0});
    const Point flameBase{128.0f, 206.0f};
    constexpr float FlameHeight = 92.0f;

    // Depth inside the shape in pixels, positive inside, the opposite sign to the logo's distance.
    // Needs bottom greater than top. Halfway down the cap, at y = 68 on the axis, it is min(48,
    // 16, 16) = 16.
    auto inTrapezoid = [](float x, float y, float top, float bottom, float topHalf, float bottomHalf) {
        if (y < top || y > bottom)
            return -1e9f;
        const float t = (y - top) / (bottom - top);
        const float half = Mix(topHalf, bottomHalf, t);
        return std::min(std::min(half - std::fabs(x - 128.0f), y - top), bottom - y);
    };

    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float toFlame = std::hypot(fx - 128.0f, fy - 168.0f);

            // The glow around the lantern, under everything.
            image.Blend(x, y, {1.0f, 0.55f, 0.2f, 0.55f * std::exp(-(toFlame * toFlame) / (2.0f * 62.0f * 62.0f))});

            // Glass: a warm pane lit from within.
            const bool inGlass = fx > 74.0f && fx < 182.0f && fy > 86.0f && fy < 248.0f;
            // The pane's hard edges run along the centre lines of the frame bars and rails, which
            // are painted later and hide them.
            if (inGlass)
            {
                const float lit = std::exp(-(toFlame * toFlame) / (2.0f * 48.0f * 48.0f));
                image.Blend(x, y, {1.0f, Mix(0.5f, 0.82f, lit), Mix(0.2f, 0.45f, lit), 0.12f + 0.55f * lit});
            }

            // The flame: a swaying teardrop, white at the root, yellow, then orange at its edge.
            const float t = (flameBase.y - fy) / FlameHeight;
            // t is 0 at the root and 1 at the tip. Starting at -0.1 leaves about 9 pixels below
            // the root for the rounded bottom.
            if (t > -0.1f && t < 1.0f)
            {
                const float rise = Clamp01(t);
                // The power narrows the flame to nothing at the tip; the square root opens it from
                // zero at t = -0.1 to full at t = 0.15.
                const float half = 24.0f * std::pow(1.0f - rise, 0.85f) * std::sqrt(Clamp01((t + 0.1f) * 4.0f));
                // The root stays put, the middle bulges about 2.5 pixels right and the tip ends
                // slightly left.
                const float centre = 128.0f + 5.0f * std::sin(rise * 3.4f) * rise;
                const float across = std::fabs(fx - centre) / std::max(half, 0.01f);
                if (across < 1.0f)
                {
                    const float heat = (1.0f - across) * (1.0f - 0.6f * rise);
                    Colour flame = Mix(Colour{1.0f, 0.42f, 0.08f, 1.0f}, Colour{1.0f, 0.84f, 0.32f, 1.0f}, SmoothStep(0.0f, 0.45f, heat));
                    flame = Mix(flame, Colour{1.0f, 0.99f, 0.9f, 1.0f}, SmoothStep(0.45f, 0.85f, heat));
                    // (1 - across) * half is the distance to the flame's side in pixels, so the
                    // edge softens over about one pixel.
                    flame.a = Clamp01((1.0f - across) * half * 0.9f);
                    image.Blend(x, y, flame);
                }
            }

            // Iron: handle ring, cap, frame bars, base and foot.
            float iron = -1e9f;
            // Taking the maximum depth unites the parts into one silhouette, with no seams where
            // they overlap.
            iron = std::max(iron, 5.0f - std::fabs(std::hypot(fx - 128.0f, fy - 34.0f) - 20.0f));
            iron = std::max(iron, inTrapezoid(fx, fy, 52.0f, 84.0f, 30.0f, 66.0f));
            iron = std::max(iron, 6.0f - std::hypot(fx - 128.0f, fy - 50.0f));
            // The bars run 2 pixels into the cap and 4 into the base, so no gap shows at the
            // joints.
            for (float bar : {74.0f, 182.0f})
                if (fy > 82.0f && fy < 252.0f)
                    iron = std::max(iron, 5.0f - std::fabs(fx - bar));
            // The wick's cup under the flame.
            iron = std::max(iron, inTrapezoid(fx, fy, 208.0f, 222.0f, 14.0f, 9.0f));
            // A thin stem from the cup to the base; the huge negative term switches it off in
            // other rows.
            iron = std::max(iron, 2.0f - std::fabs(fx - 128.0f) + (fy > 222.0f && fy < 248.0f ? 0.0f : -1e9f));
            for (float rail : {86.0f, 248.0f})
                if (fx > 68.0f && fx < 188.0f)
                    iron = std::max(iron, 4.0f - std::fabs(fy - rail));
            iron = std::max(iron, inTrapezoid(fx, fy, 248.0f, 274.0f, 64.0f, 52.0f));
            iron = std::max(iron, inTrapezoid(fx, fy, 274.0f, 286.0f, 74.0f, 74.0f));
            // Opacity reaches zero at -0.5, so this limit skips empty pixels without cutting the
            // soft edge.
            if (iron > -1.0f)
            {
                // Lit warm on the side facing the flame.
                const float near = std::exp(-(toFlame * toFlame) / (2.0f * 90.0f * 90.0f));
                // Keeps the warm light on the rim: 4 pixels in, only about 0.14 of it is left. The
                // max stops pixels just outside from exceeding 1.
                const float edge = std::exp(-std::max(iron, 0.0f) / 2.0f);
                const Colour metal{0.16f + 0.7f * near * edge, 0.12f + 0.34f * near * edge, 0.10f + 0.1f * near * edge,
                                   Clamp01(iron + 0.5f)};
                image.Blend(x, y, metal);
            }
        }
    }
    return image;
}

} // namespace Vesk::AssetGen
