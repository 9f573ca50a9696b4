#include "TorchFlameSheet.hpp"

#include <algorithm>
#include <cmath>

#include "RigKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int CellW = 64, CellH = 128, Columns = 4;
constexpr float Pi = 3.14159265f;

// One flame: its size (1 the full flame), the phase of its flicker (radians; the look repeats every
// 2 pi), its brightness, and smoke rising above it (0 none).
struct Frame
{
    float size, phase, heat, smoke;
};

void DrawFrame(Image& sheet, int cell, const Frame& f)
{
    const int ox = (cell % Columns) * CellW, oy = (cell / Columns) * CellH;
    const SkeletonRegion region{"cell", ox, oy, CellW, CellH};
    const Point base{32.0f, 116.0f};
    const float c = std::cos(f.phase), s = std::sin(f.phase);
    if (f.size > 0.0f)
        for (int y = 0; y < CellH; ++y)
            for (int x = 0; x < CellW; ++x)
            {
                const Point p{x + 0.5f, y + 0.5f};
                // The air above the fire wobbles: warp more the higher up.
                const float up = Clamp01((base.y - p.y) / (100.0f * f.size));
                const Point q{p.x + 9.0f * up * Fbm(p.x / 14.0f + 0.7f * c, p.y / 16.0f + 0.7f * s, 3.0f, 3),
                              p.y};
                const float h = 96.0f * f.size;
                const float centre =
                    Tongue(q, {base.x, base.y}, h * (0.9f + 0.1f * s), 13.0f * std::sqrt(f.size), -4.0f * c);
                const float left =
                    Tongue(q, {base.x - 9.0f, base.y + 2.0f}, h * (0.55f + 0.12f * std::sin(f.phase + 2.1f)),
                           8.0f * std::sqrt(f.size), -8.0f);
                const float right =
                    Tongue(q, {base.x + 9.0f, base.y + 2.0f}, h * (0.62f + 0.12f * std::sin(f.phase + 4.2f)),
                           8.0f * std::sqrt(f.size), 7.0f);
                const float d = std::min({centre, left, right});
                if (d > 1.0f)
                    continue;
                const float depth = Clamp01(-d / (9.0f * std::sqrt(f.size)));
                const float low = 1.0f - 0.5f * up;
                Colour col = Fire((0.2f + 0.85f * depth * low) * f.heat);
                // A blue root where the flame meets the fuel.
                const float root = std::exp(-std::pow((p.y - base.y) / 5.0f, 2.0f)) * (1.0f - depth) * 0.6f;
                col = Mix(col, Colour{0.35f, 0.45f, 1.0f, col.a}, root);
                col.a = std::max(col.a, 0.5f * f.heat) * Clamp01(0.5f - d);
                sheet.Blend(ox + x, oy + y, col);
            }
    // A lick of flame breaking off above the tip now and then, and sparks.
    if (f.size > 0.8f && f.heat > 0.8f)
    {
        const float lift = 0.5f + 0.5f * std::sin(f.phase * 2.0f);
        Glow(sheet, region, {base.x - 3.0f * c, base.y - 98.0f * f.size - 10.0f * lift}, 4.0f,
             {1.0f, 0.7f, 0.3f, 0.8f * (1.0f - lift)}, 1.5f);
        for (int k = 0; k < 3; ++k)
        {
            const float t = std::fmod(f.phase / (2.0f * Pi) + static_cast<float>(k) / 3.0f, 1.0f);
            const Point spark{base.x + 10.0f * std::sin(t * 9.0f + static_cast<float>(k) * 2.0f),
                              base.y - 60.0f - 55.0f * t};
            Dot(sheet, region, spark, 1.2f, {1.0f, 0.8f, 0.45f, 1.0f - t});
        }
    }
    // Smoke: soft grey puffs drifting up and spreading.
    for (int k = 0; k < 4 && f.smoke > 0.0f; ++k)
    {
        const float t = static_cast<float>(k) / 4.0f;
        const Point puff{base.x + 6.0f * std::sin(f.phase + static_cast<float>(k)),
                         base.y - 20.0f - 70.0f * t * (0.5f + f.smoke)};
        Glow(sheet, region, puff, 8.0f + 10.0f * t,
             {0.35f, 0.32f, 0.34f, 0.35f * f.smoke * (1.0f - t * 0.6f)}, 2.0f);
    }
}

} // namespace

Image MakeTorchFlameSheet()
{
    Image sheet(CellW * Columns, CellH * 4, {255, 255, 255, 0});
    // Alight: a bud of flame growing past its size.
    const float catching[4] = {0.25f, 0.5f, 0.8f, 1.05f};
    for (int i = 0; i < 4; ++i)
        DrawFrame(sheet, i,
                  {catching[i], 0.6f * static_cast<float>(i), 0.8f + 0.07f * static_cast<float>(i), 0.0f});
    // Flicker: eight frames around one turn of the phase, so the loop closes.
    for (int i = 0; i < 8; ++i)
        DrawFrame(sheet, 4 + i, {1.0f, 2.0f * Pi * static_cast<float>(i) / 8.0f, 1.0f, 0.0f});
    // Extinguish: smaller, duller, smokier; the last frame stays empty.
    DrawFrame(sheet, 12, {0.65f, 0.5f, 0.85f, 0.3f});
    DrawFrame(sheet, 13, {0.35f, 1.0f, 0.7f, 0.7f});
    DrawFrame(sheet, 14, {0.14f, 1.5f, 0.55f, 1.0f});
    return sheet;
}

} // namespace Vesk::AssetGen
