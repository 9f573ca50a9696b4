/*
 * Draws two bursts of thrown earth as sheets of nine cells. Each sheet function makes its clods
 * once from fixed seeds, then gives every frame after the first its own time u, from 0.125 to 1.
 * Nothing else carries over between frames: positions are worked out afresh from u, so one clod
 * can be followed from cell to cell. Within a frame the dust goes down first, then the mass of
 * earth, then the clods on top. Points are local to a cell, with y down.
 */
#include "DirtSheets.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "RigKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr float GroundLine = 0.832f; // of the cell's height, from its top
constexpr int Columns = 3, Frames = 9;
constexpr float Pi = 3.14159265f;

const Colour Earth{0.56f, 0.45f, 0.35f, 1.0f};
const Colour Dust{0.62f, 0.55f, 0.48f, 1.0f};

// A clod thrown from the hole: launch speed (cell pixels per unit of the burst's time), size and shade.
struct Clod
{
    // Here vy is positive upwards, against the page's y, and spin is the starting angle in
    // radians.
    float vx, vy, size, shade, spin;
};

// Launches fan out around straight up by at most `spread` radians to either side. Below a quarter
// turn, every clod starts upwards.
std::vector<Clod> Clods(unsigned seed, int count, float spread, float lowSpeed, float highSpeed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Clod> clods;
    for (int i = 0; i < count; ++i)
    {
        const float angle = Pi * 0.5f + spread * (unit(random) * 2.0f - 1.0f);
        const float speed = Mix(lowSpeed, highSpeed, unit(random));
        // Braces evaluate left to right, so the random draws keep a fixed order, and one more draw
        // would change every later clod. Multiplying two draws favours small sizes within 1.4 to
        // 4.2.
        clods.push_back({std::cos(angle) * speed, std::sin(angle) * speed,
                         1.4f + 2.8f * unit(random) * unit(random), 0.75f + 0.4f * unit(random),
                         6.28f * unit(random)});
    }
    return clods;
}

// A lump of earth: a lumpy disc, lit warm on its upper left.
void DrawClod(Image& sheet, const SkeletonRegion& cell, Point at, float size, float shade, float spin)
{
    // Clipping to the cell keeps clods out of neighbouring frames: at speed 110 and spread 1.0 one
    // can travel 93 sideways, while the hole is 64 from the edge. The margin of 2 holds the lumps:
    // at size 4.2 they add at most 0.34 * 4.2 = 1.43, plus half a pixel of soft edge.
    const int x0 = std::max(0, static_cast<int>(at.x - size - 2.0f)),
              x1 = std::min(cell.w, static_cast<int>(at.x + size + 3.0f));
    const int y0 = std::max(0, static_cast<int>(at.y - size - 2.0f)),
              y1 = std::min(cell.h, static_cast<int>(at.y + size + 3.0f));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const float dx = x + 0.5f - at.x, dy = y + 0.5f - at.y;
            // Spin turns the lumps alone; the light below uses the unturned dx and dy, so it stays
            // at the upper left.
            const float a = std::atan2(dy, dx) + spin;
            const float d =
                std::hypot(dx, dy) - size * (1.0f + 0.22f * std::sin(3.0f * a) + 0.12f * std::sin(5.0f * a));
            const float coverage = Clamp01(0.5f - d);
            if (coverage <= 0.0f)
                continue;
            const float lit = Clamp01((-dx - dy) / (size * 1.4f)) * SmoothStep(-1.5f, 0.0f, d);
            Colour c{Earth.r * shade, Earth.g * shade, Earth.b * shade, coverage};
            c = Mix(c, Colour{0.85f, 0.62f, 0.42f, coverage}, lit * 0.5f);
            sheet.Blend(cell.x + x, cell.y + y, c);
        }
}

// Earth thrown from the hole at `hole`: each clod flies on its arc for the burst's time u (0 .. 1) under
// gravity g, and lies still once it is back on the ground line.
void Throw(Image& sheet, const SkeletonRegion& cell, Point hole, const std::vector<Clod>& clods, float u,
           float g)
{
    for (const Clod& c : clods)
    {
        // With speed 110 and g 230 a clod peaks about 26 pixels up at u = 0.48 and is back down by
        // 0.96, before the burrow's last frame at 1.1.
        Point at{hole.x + c.vx * u, hole.y - (c.vy * u - 0.5f * g * u * u)};
        if (at.y > hole.y)
            at.y = hole.y - c.size * 0.5f; // landed
        DrawClod(sheet, cell, at, c.size, c.shade, c.spin + u * 3.0f);
    }
}

// A soft cloud of dust about `centre`.
void DustCloud(Image& sheet, const SkeletonRegion& cell, Point centre, float radius, float alpha)
{
    for (int k = 0; k < 5; ++k)
    {
        const float a = static_cast<float>(k) * 1.3f;
        // The absolute sine keeps the puffs level with the centre or above it, never below.
        const Point puff{centre.x + radius * 0.6f * std::cos(a),
                         centre.y - radius * 0.35f * std::fabs(std::sin(a))};
        Glow(sheet, cell, puff, radius * (0.6f + 0.1f * static_cast<float>(k % 3)),
             {Dust.r, Dust.g, Dust.b, alpha}, 2.0f);
    }
}

SkeletonRegion CellOf(int frame, int w, int h)
{
    // Frames run row by row: frame 4 of 128-pixel cells starts at (128, 128).
    return {"cell", (frame % Columns) * w, (frame / Columns) * h, w, h};
}

} // namespace

Image MakeBurrowSheet()
{
    constexpr int W = 128, H = 128;
    Image sheet(W * Columns, H * (Frames / Columns), {255, 255, 255, 0});
    const Point hole{64.0f, GroundLine * H};
    const std::vector<Clod> clods = Clods(31, 30, 1.0f, 40.0f, 110.0f);
    for (int frame = 1; frame < Frames; ++frame)
    {
        const SkeletonRegion cell = CellOf(frame, W, H);
        const float u = static_cast<float>(frame) / (Frames - 1);
        DustCloud(sheet, cell, {hole.x, hole.y - 6.0f - 14.0f * u}, 12.0f + 26.0f * u,
                  0.5f * std::pow(1.0f - u * 0.85f, 0.8f));
        // The heap of loose earth grows over the hole.
        const float heap = 16.0f * Ease(u * 1.2f), half = 26.0f + 14.0f * u;
        // Negative values are inside. The shape is a parabola with noise on its crest and has no
        // lower limit, so it fills the cell downwards until the loop below erases it from row 108.
        Paint(sheet, cell, [&](Point p) {
            const float x = (p.x - hole.x) / half;
            const float top =
                hole.y + 1.0f - heap * std::max(0.0f, 1.0f - x * x) - 1.5f * Fbm(p.x / 4.0f, 0.0f, 3.0f, 2);
            return std::max(top - p.y, (std::fabs(x) - 1.0f) * half);
        }, [](Point p, float) {
            const float tone = 0.6f + 0.3f * Fbm(p.x / 3.0f, p.y / 3.0f, 5.0f, 2);
            return Colour{Earth.r * tone, Earth.g * tone, Earth.b * tone, 1.0f};
        }, Lighting{{-0.5f, -0.85f}, {0.85f, 0.62f, 0.42f, 1.0f}, 2.0f, 0.5f, 0.2f});
        // Keep the heap above the ground line: below it is the ground itself.
        for (int y = static_cast<int>(hole.y) + 2; y < H; ++y)
            for (int x = 0; x < W; ++x)
                sheet.Set(cell.x + x, cell.y + y, {255, 255, 255, 0});
        // Thrown after the erasing, since a landed clod dips slightly below the ground line and
        // would lose its underside.
        Throw(sheet, cell, hole, clods, u * 1.1f, 230.0f);
    }
    return sheet;
}

Image MakeUnburrowSheet()
{
    constexpr int W = 96, H = 144;
    Image sheet(W * Columns, H * (Frames / Columns), {255, 255, 255, 0});
    const Point hole{48.0f, GroundLine * H};
    const std::vector<Clod> spout = Clods(47, 34, 0.28f, 120.0f, 190.0f);
    const std::vector<Clod> spray = Clods(53, 16, 0.9f, 50.0f, 100.0f);
    for (int frame = 1; frame < Frames; ++frame)
    {
        const SkeletonRegion cell = CellOf(frame, W, H);
        const float u = static_cast<float>(frame) / (Frames - 1);
        // The ground cracks open first, then the spout shoots up and rains back down.
        DustCloud(sheet, cell, {hole.x, hole.y - 4.0f - 30.0f * u}, 10.0f + 22.0f * u,
                  0.55f * std::sin(Pi * Clamp01(u * 1.1f)));
        // The solid column shows in frames 1 to 3 alone, about 38, 71 and 92 pixels tall; from
        // frame 4 the clods carry the burst.
        if (u < 0.5f)
        {
            const float column = 100.0f * std::sin(Pi * u), width = 7.0f + 10.0f * u;
            Paint(sheet, cell, [&](Point p) {
                // t runs from 0 at the ground to 1 at the column's top, where the half width has
                // shrunk to 40 %. Feeding the frame number to the noise gives each frame different
                // sides.
                const float t = Clamp01((hole.y - p.y) / std::max(column, 1.0f));
                const float wobble = 3.0f * Fbm(p.y / 8.0f, static_cast<float>(frame), 7.0f, 2);
                return std::max(std::fabs(p.x - hole.x - wobble) - width * (1.0f - 0.6f * t),
                                std::max(p.y - hole.y, hole.y - column - p.y));
            }, [](Point p, float) {
                const float tone = 0.65f + 0.35f * Fbm(p.x / 3.0f, p.y / 3.0f, 9.0f, 2);
                return Colour{Earth.r * tone, Earth.g * tone, Earth.b * tone, 0.9f};
            }, Lighting{{-0.6f, -0.8f}, {0.85f, 0.62f, 0.42f, 1.0f}, 2.0f, 0.5f, 0.2f});
        }
        // The narrow spout leans at most 16 degrees and rises up to 47.5 pixels; the wider, slower
        // spray reaches 25. Each has its own gravity, so changing a speed also shifts when its
        // clods land.
        Throw(sheet, cell, hole, spout, u * 1.15f, 380.0f);
        Throw(sheet, cell, hole, spray, u, 200.0f);
    }
    return sheet;
}

} // namespace Vesk::AssetGen
