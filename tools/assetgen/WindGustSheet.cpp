/*
 * Draws one gust of blown dust into a grid of cells and returns the image. A fixed set of random
 * streaks and motes is drawn up once, then each inner frame computes their positions afresh from
 * its own progress value, so no frame depends on the one before. Streaks are painted pixel by
 * pixel with clipping to the cell, and motes go over them as soft glows.
 */
#include "WindGustSheet.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "RigKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int CellW = 256, CellH = 64, Columns = 2, Frames = 12;

struct Streak
{
    float y, length, wave, phase, speed, width;
};

struct Mote
{
    float x, y, size, speed;
};

} // namespace

Image MakeWindGustSheet()
{
    Image sheet(CellW * Columns, CellH * (Frames / Columns), {255, 255, 255, 0});
    // The fixed seed makes runs repeatable; adding or reordering draws below changes every later
    // streak and mote.
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Streak> streaks;
    for (int i = 0; i < 9; ++i)
        streaks.push_back({8.0f + 48.0f * unit(random), 70.0f + 90.0f * unit(random),
                           3.0f + 5.0f * unit(random), 6.28f * unit(random), 0.8f + 0.4f * unit(random),
                           1.1f + 1.0f * unit(random)});
    std::vector<Mote> motes;
    for (int i = 0; i < 28; ++i)
        motes.push_back({-60.0f + 200.0f * unit(random), 6.0f + 52.0f * unit(random),
                         0.8f + 1.4f * unit(random), 0.7f + 0.6f * unit(random)});
    const Colour dust{0.82f, 0.77f, 0.7f, 1.0f};
    for (int frame = 1; frame < Frames - 1; ++frame)
    {
        const int ox = (frame % Columns) * CellW, oy = (frame / Columns) * CellH;
        const SkeletonRegion cell{"cell", ox, oy, CellW, CellH};
        const float u =
            static_cast<float>(frame - 1) / static_cast<float>(Frames - 3); // 0 .. 1 over the gust
        // The sine's argument stays inside 0 to pi, so pow never gets a negative base; strength is
        // about 0.43 at both ends and 1 midway.
        const float strength = std::pow(std::sin(3.14159265f * (0.08f + 0.84f * u)), 0.6f);
        for (const Streak& s : streaks)
        {
            // Each streak's head runs across the cell; its tail thins out behind it.
            const float head = (-0.2f + 1.5f * u * s.speed) * CellW, tail = head - s.length;
            // At u = 0 the head is at -51, so this loop draws nothing and the first gust frame
            // holds motes alone.
            for (int x = std::max(0, static_cast<int>(tail)); x < std::min(CellW, static_cast<int>(head) + 1);
                 ++x)
            {
                const float along = (static_cast<float>(x) - tail) / s.length; // 0 tail .. 1 head
                const float cy = s.y + s.wave * std::sin(static_cast<float>(x) * 0.035f + s.phase + 3.0f * u);
                const float width = s.width * (0.4f + along);
                // The half-width peaks near 2.1 * 1.4 = 2.94, plus 0.5 of soft edge, so four
                // pixels either way hold it.
                for (int y = std::max(0, static_cast<int>(cy - 4.0f));
                     y < std::min(CellH, static_cast<int>(cy + 5.0f)); ++y)
                {
                    const float d = std::fabs(static_cast<float>(y) + 0.5f - cy);
                    // Opacity grows towards the head, then fades over the last tenth to avoid a
                    // hard front edge.
                    const float a = Clamp01(width - d + 0.5f) * std::pow(along, 1.2f) *
                                    (1.0f - SmoothStep(0.9f, 1.0f, along)) * 0.85f * strength;
                    if (a > 0.0f)
                        sheet.Blend(ox + x, oy + y, {dust.r, dust.g, dust.b, a});
                }
            }
        }
        for (const Mote& m : motes)
        {
            const float x = m.x + 330.0f * u * m.speed, y = m.y + 4.0f * std::sin(x * 0.05f);
            if (x < 2.0f || x > CellW - 2.0f)
                continue;
            Glow(sheet, cell, {x, y}, m.size * 2.2f, {dust.r, dust.g, dust.b, 0.8f * strength}, 1.5f);
        }
    }
    return sheet;
}

} // namespace Vesk::AssetGen
