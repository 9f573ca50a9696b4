/*
 * Draws lettering onto an Image by distance rather than from a font. Each character becomes
 * polylines on a grid with its foot at 0, its cap line at 100 and y up; Lay centres and scales
 * them into pixel segments with y down. DrawText joins the segments into one distance field,
 * negative inside the ink, and Paint colours each nearby pixel from that distance. DrawShape
 * enters at Paint with a field of the caller's own. Measuring and placing both rest on Advance, so
 * TextWidth and FitCapHeight agree with what DrawText lays out.
 */
#include "MenuFont.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace Vesk::AssetGen
{
namespace
{

constexpr float Pi = 3.14159265f;
constexpr float HalfStroke = 9.0f; // grid units, of the stems; bars are thinner
constexpr float LetterGap = 22.0f;
// A space also takes the gap on either side, so at spacing 1 two words stand 22 + 42 + 22 = 86
// units apart.
constexpr float SpaceWidth = 42.0f;

using Stroke = std::vector<Point>;

// The width is the pen's advance between stroke centre lines, without their thickness; that is why
// 'I', a lone stem at x = 0, has width 0.
struct Glyph
{
    std::vector<Stroke> strokes;
    float width = 0.0f;
};

// Lay draws a line between neighbouring points, so the end of a is linked straight to the start of
// b. Order and arc direction therefore matter: in 'J' the single point (44, 100) joined to an arc
// starting at (44, 28) makes the stem.
Stroke Join(Stroke a, const Stroke& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The point is doubled because Lay builds segments from pairs; a single point would draw nothing.
Stroke Dot(float x, float y) { return {{x, y}, {x, y}}; }

// Expects upper case, which both callers ensure. Any character without a case yields no strokes
// and the width of a space, so each byte of a multi-byte character leaves a blank.
Glyph GlyphFor(char c)
{
    switch (c)
    {
    case 'A': return {{{{0, 0}, {30, 100}, {60, 0}}, {{12, 34}, {48, 34}}}, 60};
    case 'B':
        // Each bowl runs clockwise from its top to its bottom, so it meets the bar before it and
        // the bar back to the stem without a stray diagonal.
        return {{Join(Join({{0, 0}, {0, 100}, {30, 100}}, Arc({30, 76}, 24, 24, Pi / 2, -Pi / 2, 20)), {{30, 52}, {0, 52}}),
                 Join(Join({{0, 52}, {33, 52}}, Arc({33, 26}, 26, 26, Pi / 2, -Pi / 2, 20)), {{33, 0}, {0, 0}})},
                60};
    case 'C': return {{Arc({34, 50}, 34, 50, 0.26f * Pi, 1.74f * Pi, 40)}, 64};
    case 'D': return {{Join(Join({{0, 0}, {0, 100}, {22, 100}}, Arc({22, 50}, 38, 50, Pi / 2, -Pi / 2, 32)), {{22, 0}, {0, 0}})}, 60};
    case 'E': return {{{{54, 100}, {0, 100}, {0, 0}, {54, 0}}, {{0, 52}, {42, 52}}}, 54};
    case 'F': return {{{{52, 100}, {0, 100}, {0, 0}}, {{0, 52}, {40, 52}}}, 52};
    case 'G': return {{Join(Arc({34, 50}, 34, 50, 0.27f * Pi, 2.0f * Pi, 44), {{68, 44}, {38, 44}})}, 68};
    case 'H': return {{{{0, 0}, {0, 100}}, {{60, 0}, {60, 100}}, {{0, 52}, {60, 52}}}, 60};
    case 'I': return {{{{0, 0}, {0, 100}}}, 0};
    case 'J': return {{Join({{44, 100}}, Arc({22, 28}, 22, 28, 0.0f, -Pi, 20))}, 44};
    case 'K': return {{{{0, 0}, {0, 100}}, {{56, 100}, {0, 38}}, {{20, 60}, {58, 0}}}, 58};
    case 'L': return {{{{0, 100}, {0, 0}, {50, 0}}}, 50};
    case 'M': return {{{{0, 0}, {0, 100}, {37, 34}, {74, 100}, {74, 0}}}, 74};
    case 'N': return {{{{0, 0}, {0, 100}, {60, 0}, {60, 100}}}, 60};
    case 'O': return {{Arc({38, 50}, 38, 50, 0.0f, 2.0f * Pi, 56)}, 76};
    case 'P': return {{Join(Join({{0, 0}, {0, 100}, {30, 100}}, Arc({30, 74}, 26, 26, Pi / 2, -Pi / 2, 20)), {{30, 48}, {0, 48}})}, 56};
    case 'Q': return {{Arc({38, 50}, 38, 50, 0.0f, 2.0f * Pi, 56), {{46, 24}, {78, -8}}}, 78};
    case 'R':
        return {{Join(Join({{0, 0}, {0, 100}, {30, 100}}, Arc({30, 75}, 25, 25, Pi / 2, -Pi / 2, 20)), {{30, 50}, {0, 50}}),
                 {{24, 50}, {58, 0}}},
                58};
    case 'S':
        // Both arcs meet at (29, 50): the upper one ends there turning anticlockwise, the lower
        // one starts there turning clockwise, which gives the S its change of curve.
        return {{Join(Arc({29, 75}, 27, 25, 0.12f * Pi, 1.5f * Pi, 24), Arc({29, 25}, 29, 25, 0.5f * Pi, -0.88f * Pi, 24))},
                58};
    case 'T': return {{{{0, 100}, {60, 100}}, {{30, 100}, {30, 0}}}, 60};
    case 'U': return {{Join(Join({{0, 100}, {0, 32}}, Arc({30, 32}, 30, 32, Pi, 2.0f * Pi, 24)), {{60, 32}, {60, 100}})}, 60};
    case 'V': return {{{{0, 100}, {30, 0}, {60, 100}}}, 60};
    case 'W': return {{{{0, 100}, {22, 0}, {48, 70}, {74, 0}, {96, 100}}}, 96};
    case 'X': return {{{{0, 0}, {60, 100}}, {{0, 100}, {60, 0}}}, 60};
    case 'Y': return {{{{0, 100}, {30, 50}, {60, 100}}, {{30, 50}, {30, 0}}}, 60};
    case 'Z': return {{{{0, 100}, {60, 100}, {0, 0}, {60, 0}}}, 60};
    case '0': return {{Arc({28, 50}, 28, 50, 0.0f, 2.0f * Pi, 48)}, 56};
    case '1': return {{{{6, 78}, {28, 100}, {28, 0}}}, 36};
    case '2': return {{Join(Arc({28, 72}, 28, 28, 0.86f * Pi, -0.22f * Pi, 24), {{0, 0}, {58, 0}})}, 58};
    case '3':
        return {{Join(Arc({28, 76}, 25, 24, 0.82f * Pi, -0.5f * Pi, 24), Arc({28, 27}, 29, 27, 0.5f * Pi, -0.82f * Pi, 24))},
                58};
    case '4': return {{{{44, 0}, {44, 100}, {0, 30}, {60, 30}}}, 60};
    case '5': return {{Join({{54, 100}, {6, 100}, {3, 55}}, Arc({28, 33}, 30, 33, 0.76f * Pi, -0.8f * Pi, 28))}, 58};
    // The first arc ends at (6, 62) and the full loop starts at (2, 30); the link made by Join
    // forms the left side between them.
    case '6': return {{Join(Arc({34, 62}, 28, 38, 0.3f * Pi, Pi, 16), Arc({30, 30}, 28, 30, Pi, 3.0f * Pi, 40))}, 58};
    case '7': return {{{{0, 100}, {58, 100}, {20, 0}}}, 58};
    case '8': return {{Arc({28, 76}, 24, 24, 0.0f, 2.0f * Pi, 36), Arc({28, 27}, 28, 27, 0.0f, 2.0f * Pi, 40)}, 56};
    case '9': return {{Arc({28, 70}, 28, 30, 0.0f, 2.0f * Pi, 40), Join({{56, 70}}, Arc({24, 38}, 32, 38, 0.0f, -0.7f * Pi, 20))}, 58};
    case '.': return {{Dot(4, 4)}, 8};
    case ',': return {{{{7, 6}, {0, -16}}}, 8};
    case ':': return {{Dot(4, 4), Dot(4, 62)}, 8};
    case '\'': return {{{{4, 100}, {4, 72}}}, 8};
    case '?': return {{Join(Arc({26, 74}, 26, 26, 0.86f * Pi, -0.42f * Pi, 20), {{26, 32}}), Dot(26, 4)}, 52};
    case '!': return {{{{4, 100}, {4, 34}}, Dot(4, 4)}, 8};
    case '-': return {{{{0, 46}, {36, 46}}}, 36};
    case '+': return {{{{0, 46}, {48, 46}}, {{24, 22}, {24, 70}}}, 48};
    case '/': return {{{{0, -6}, {40, 106}}}, 40};
    case '(': return {{Arc({34, 50}, 32, 62, 0.64f * Pi, 1.36f * Pi, 20)}, 24};
    case ')': return {{Arc({-10, 50}, 32, 62, 0.36f * Pi, -0.36f * Pi, 20)}, 24};
    default: return {{}, SpaceWidth};
    }
}

// One stroke segment in pixels (y down), with its half thickness.
struct Segment
{
    Point a, b;
    float half;
};

// A glyph placed on the image: its segments and the box they cover (pixels).
struct PlacedGlyph
{
    std::vector<Segment> segments;
    // Bounds of the centre lines only, y0 being the top. Stroke thickness is not included, so
    // users must widen the box themselves.
    float x0, y0, x1, y1;
};

float Advance(const std::string& text, const TextStyle& style)
{
    float advance = 0.0f;
    bool first = true;
    for (char c : text)
    {
        // Gaps go between characters only: "AI" at spacing 1 measures 60 + 22 + 0 = 82 units.
        if (!first)
            advance += LetterGap * style.spacing;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF. Lay must map characters the same way, or the text would no longer be
        // centred.
        advance += GlyphFor(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))).width;
        first = false;
    }
    return advance;
}

// The ink reaches past the advance by the stroke on both sides.
float InkUnits(const std::string& text, const TextStyle& style) { return Advance(text, style) + 2.0f * HalfStroke * style.weight; }

// Centres the text on the given point both ways: the pen starts half the advance to the left, and
// grid height 50 falls on centre.y. With a cap height of 50 a lone 'A' has its apex at 30 - 30 = 0
// across and 25 pixels above the centre.
std::vector<PlacedGlyph> Lay(const std::string& text, Point centre, const TextStyle& style)
{
    const float scale = style.capHeight / 100.0f;
    const float half = HalfStroke * style.weight;
    float pen = -Advance(text, style) / 2.0f;
    std::vector<PlacedGlyph> placed;
    for (char c : text)
    {
        const Glyph glyph = GlyphFor(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // The box starts inside out so that the first segment sets all four sides.
        PlacedGlyph out{{}, 1e9f, 1e9f, -1e9f, -1e9f};
        for (const Stroke& stroke : glyph.strokes)
        {
            for (std::size_t i = 1; i < stroke.size(); ++i)
            {
                const Point a{centre.x + (pen + stroke[i - 1].x) * scale, centre.y - (stroke[i - 1].y - 50.0f) * scale};
                const Point b{centre.x + (pen + stroke[i].x) * scale, centre.y - (stroke[i].y - 50.0f) * scale};
                // Stems and diagonals are heavier than the horizontal bars, as cut lettering is.
                const float dx = b.x - a.x, dy = b.y - a.y;
                // 0 for a level bar, 1 for a stem; the leg of an 'A' gives 100 / 104.4, about
                // 0.96. A dot has no length, so it takes 1, which avoids dividing by zero and
                // keeps its full weight.
                const float upright = std::hypot(dx, dy) > 1e-4f ? std::fabs(dy) / std::hypot(dx, dy) : 1.0f;
                const float segmentHalf = Mix(half * 0.7f, half, upright) * scale;
                out.segments.push_back({a, b, segmentHalf});
                out.x0 = std::min({out.x0, a.x, b.x});
                out.x1 = std::max({out.x1, a.x, b.x});
                out.y0 = std::min({out.y0, a.y, b.y});
                out.y1 = std::max({out.y1, a.y, b.y});
            }
        }
        // Blank glyphs are dropped so their inside-out boxes never reach DrawText, and text made
        // only of spaces gives an empty list. The pen still moves on below.
        if (!out.segments.empty())
            placed.push_back(std::move(out));
        pen += glyph.width + LetterGap * style.spacing;
    }
    return placed;
}

struct Palette
{
    Colour foot, middle, top;   // the letter's colour from its foot to its top
    Colour outline;
    float outlineWidth;         // pixels
    // Paint reads only the red, green and blue of this and of the outline, and works out the
    // opacity itself.
    Colour glow;
    float glowReach;            // pixels; 0: none
    float glowStrength;
    float texture;              // how much hammered surface and seams show
};

// Sizes follow the cap height, with a floor that keeps the outline visible on small text: Bronze
// at cap 20 would get 1.2 pixels and takes 1.5, while cap 100 gets 6. Surface detail is absent up
// to cap 22 and full from 60.
Palette PaletteFor(const TextStyle& style)
{
    const float cap = style.capHeight;
    // The hammered surface only shows on large letters; small ones stay clean (and their images small).
    const float detail = SmoothStep(22.0f, 60.0f, cap);
    switch (style.look)
    {
    // The glow here is black, so it acts as a soft shadow, and style.glow has no effect on it.
    case TextLook::Bronze:
        return {{0.17f, 0.085f, 0.05f, 1.0f}, {0.31f, 0.19f, 0.11f, 1.0f}, {0.47f, 0.35f, 0.25f, 1.0f},
                {0.05f, 0.025f, 0.02f, 1.0f}, std::max(1.5f, cap * 0.06f), {0.0f, 0.0f, 0.0f, 0.0f},
                cap * 0.25f, 0.35f, 0.8f * detail};
    case TextLook::Parchment:
        return {{0.78f, 0.62f, 0.45f, 1.0f}, {0.90f, 0.80f, 0.64f, 1.0f}, {0.98f, 0.93f, 0.82f, 1.0f},
                {0.07f, 0.035f, 0.025f, 1.0f}, std::max(1.4f, cap * 0.07f), {1.0f, 0.5f, 0.2f, 1.0f},
                cap * 0.45f * style.glow, 0.22f * style.glow, 0.35f * detail};
    // Also serves any look without a case. A glow of 0 gives no reach and so no halo; above 1.6
    // the halo still widens but its strength stays at 0.8.
    case TextLook::Ember:
    default:
        return {{0.70f, 0.20f, 0.05f, 1.0f}, {0.99f, 0.62f, 0.22f, 1.0f}, {1.0f, 0.90f, 0.62f, 1.0f},
                {0.09f, 0.04f, 0.03f, 1.0f}, std::max(1.5f, cap * 0.06f), {1.0f, 0.42f, 0.1f, 1.0f},
                cap * 0.65f * style.glow, 0.5f * std::min(style.glow, 1.6f), detail};
    }
}

// Glow, outline and shaded metal of a shape over a box of the image; `stroke` is the depth at which the
// metal's bevel gives way to its bright spine.
void Paint(Image& image, const Field2D& distance, int x0, int y0, int x1, int y1, float capTop, float capHeight,
           float stroke, const TextStyle& style)
{
    const Palette palette = PaletteFor(style);
    // Past this distance neither glow nor outline has any opacity left; the extra pixel covers the
    // outline's soft edge.
    const float reach = std::max(palette.glowReach, palette.outlineWidth) + 1.0f;
    // The box is inclusive and clipped to the image, so text may run over an edge, and a box
    // wholly outside paints nothing.
    const int left = std::max(0, x0), right = std::min(image.Width() - 1, x1);
    const int top = std::max(0, y0), bottom = std::min(image.Height() - 1, y1);
    for (int y = top; y <= bottom; ++y)
    {
        for (int x = left; x <= right; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float d = distance(p);
            if (d > reach)
                continue;
            if (palette.glowReach > 0.0f && d > 0.0f && d < palette.glowReach)
            {
                // The cubic fade keeps the glow close to the shape: halfway out it has an eighth
                // of its strength.
                const float t = 1.0f - d / palette.glowReach;
                const Colour& g = palette.glow;
                image.Blend(x, y, {g.r, g.g, g.b, palette.glowStrength * t * t * t});
            }
            const Colour& o = palette.outline;
            // The outline also fills the inside, and the metal is blended over it, so the order
            // glow, outline, metal must stay. A width of 3 is solid up to d = 2.5 and gone at 3.5.
            image.Blend(x, y, {o.r, o.g, o.b, Clamp01(palette.outlineWidth + 0.5f - d)});
            if (d < 0.5f)
            {
                // The floor on stroke avoids dividing by zero for very thin strokes.
                const float depth = Clamp01(-d / std::max(stroke, 0.5f)); // 0 at the edge, 1 on the spine
                // Clamped because parts such as the tail of 'Q' lie below the foot; they take the
                // foot colour. capHeight must be above zero, here and for the grain.
                const float height = Clamp01(1.0f - (p.y - capTop) / capHeight); // 0 at the foot
                Colour metal = Mix(palette.foot, palette.middle, SmoothStep(0.0f, 0.55f, height));
                metal = Mix(metal, palette.top, SmoothStep(0.55f, 1.0f, height));
                // The grain scales with the letter, 5 pixels at cap 90, while the noise is sampled
                // at image positions, so the pattern runs on from one letter to the next.
                const float grain = capHeight / 18.0f;
                const float hammered = 1.0f - palette.texture * 0.12f * (1.0f - Fbm(x / grain, y / grain, 2.0f, 3));
                const float seam = palette.texture * 0.35f *
                                   SmoothStep(0.9f, 0.97f, Ridge(x / (grain * 3.6f), y / (grain * 2.8f), 4.0f, 3));
                const float bevel = Mix(0.66f, 1.0f, SmoothStep(0.0f, 0.45f, depth));
                // Added rather than multiplied, and weaker in green and blue, so the spine is a
                // warm highlight. It vanishes with the texture on small letters.
                const float spine = SmoothStep(0.75f, 1.0f, depth) * 0.1f * palette.texture;
                const float shade = hammered * bevel * (1.0f - seam);
                // Opacity is half at the exact edge and full half a pixel inside, which smooths
                // the contour against the outline beneath.
                image.Blend(x, y, {Clamp01(metal.r * shade + spine), Clamp01(metal.g * shade + spine * 0.8f),
                                   Clamp01(metal.b * shade + spine * 0.5f), Clamp01(0.5f - d)});
            }
        }
    }
}

} // namespace

// Covers the strokes but not the outline or glow: a lone 'I' of weight 1 at cap height 50 is 9
// pixels wide.
float TextWidth(const std::string& text, const TextStyle& style) { return InkUnits(text, style) * style.capHeight / 100.0f; }

// Width grows in proportion to cap height, so one division finds the fit: 200 units in 100 pixels
// give 50. It only ever shrinks the style's height, and the outline and glow still reach beyond
// maxWidth.
float FitCapHeight(const std::string& text, const TextStyle& style, float maxWidth)
{
    const float units = InkUnits(text, style);
    return units > 0.0f ? std::min(style.capHeight, maxWidth * 100.0f / units) : style.capHeight;
}

void DrawText(Image& image, const std::string& text, Point centre, const TextStyle& style)
{
    const std::vector<PlacedGlyph> glyphs = Lay(text, centre, style);
    if (glyphs.empty())
        return;
    const Palette palette = PaletteFor(style);
    // Half a stem's thickness in pixels, so a stem's centre has depth 1. A bar alone reaches only
    // 0.7, below the 0.75 where the spine begins.
    const float stroke = HalfStroke * style.weight * style.capHeight / 100.0f;
    // Includes the stroke because the glyph boxes hold centre lines only, and stays larger than
    // Paint's own reach so that the box test below cannot cut off a glow.
    const float reach = std::max(palette.glowReach, palette.outlineWidth) + stroke + 2.0f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const PlacedGlyph& glyph : glyphs)
    {
        x0 = std::min(x0, glyph.x0);
        y0 = std::min(y0, glyph.y0);
        x1 = std::max(x1, glyph.x1);
        y1 = std::max(y1, glyph.y1);
    }
    // Holds glyphs by reference, so it must not outlive this call. Taking the smallest distance
    // merges crossing strokes and neighbouring letters into one shape with a single outline.
    const Field2D distance = [&glyphs, reach](Point p) {
        float d = 1e9f;
        for (const PlacedGlyph& glyph : glyphs)
        {
            // Saves work on distant letters; a point outside every widened box keeps 1e9 and Paint
            // skips it.
            if (p.x < glyph.x0 - reach || p.x > glyph.x1 + reach || p.y < glyph.y0 - reach || p.y > glyph.y1 + reach)
                continue;
            for (const Segment& segment : glyph.segments)
                d = std::min(d, SegmentDistance(p, segment.a, segment.b) - segment.half);
        }
        return d;
    };
    Paint(image, distance, static_cast<int>(std::floor(x0 - reach)), static_cast<int>(std::floor(y0 - reach)),
          static_cast<int>(std::ceil(x1 + reach)), static_cast<int>(std::ceil(y1 + reach)),
          centre.y - style.capHeight / 2.0f, style.capHeight, stroke, style);
}

// The field must be in pixels and negative inside. The box is not widened here, so it has to
// include room for outline and glow, whose sizes come from style.capHeight, while top and height
// set the colour gradient and grain.
void DrawShape(Image& image, const Field2D& distance, int x0, int y0, int x1, int y1, float top, float height,
               const TextStyle& style)
{
    // The bevel depth is 9% of the height, the same share as a letter's stem at weight 1, but at
    // least 3 pixels: a height of 20 would give 1.8 and takes 3.
    Paint(image, distance, x0, y0, x1, y1, top, height, std::max(3.0f, height * 0.09f), style);
}

} // namespace Vesk::AssetGen
