#include "WebSheet.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "RigKit.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int Cell = 128, Columns = 4, Frames = 16;
constexpr float Pi = 3.14159265f;

struct Thread
{
    Point a, b;
};

// The web: spokes from the hub out to anchors near the cell's edge, and a spiral of sagging rings.
std::vector<Thread> Threads()
{
    const Point hub{64.0f, 58.0f};
    constexpr int Spokes = 10;
    std::vector<Point> anchors;
    std::vector<float> angles;
    for (int i = 0; i < Spokes; ++i)
    {
        const float a =
            2.0f * Pi * (static_cast<float>(i) + 0.3f * std::sin(static_cast<float>(i) * 2.3f)) / Spokes;
        // Out along the angle until 4 pixels short of the cell's border.
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = dx > 0 ? (Cell - 4.0f - hub.x) / dx : (dx < 0 ? (4.0f - hub.x) / dx : 1e9f);
        const float ty = dy > 0 ? (Cell - 4.0f - hub.y) / dy : (dy < 0 ? (4.0f - hub.y) / dy : 1e9f);
        const float t = std::min(tx, ty);
        anchors.push_back({hub.x + dx * t, hub.y + dy * t});
        angles.push_back(a);
    }
    std::vector<Thread> threads;
    for (const Point& anchor : anchors)
        threads.push_back({hub, anchor});
    // Frame threads between neighbouring anchors close the outline.
    for (int i = 0; i < Spokes; ++i)
        threads.push_back(
            {anchors[static_cast<std::size_t>(i)], anchors[static_cast<std::size_t>((i + 1) % Spokes)]});
    // The spiral: each turn a little farther out, sagging between the spokes.
    for (float r = 7.0f; r < 62.0f; r += 6.5f)
        for (int i = 0; i < Spokes; ++i)
        {
            const std::size_t j = static_cast<std::size_t>(i), k = static_cast<std::size_t>((i + 1) % Spokes);
            auto along = [&](std::size_t s, float radius) {
                const Point d{anchors[s].x - hub.x, anchors[s].y - hub.y};
                const float length = std::hypot(d.x, d.y);
                const float f =
                    std::min(radius + 2.0f * static_cast<float>(s) / Spokes * 6.5f, length - 3.0f) / length;
                return Point{hub.x + d.x * f, hub.y + d.y * f};
            };
            const Point a = along(j, r), b = along(k, r);
            const Point mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f + 1.5f};
            threads.push_back({a, mid});
            threads.push_back({mid, b});
        }
    return threads;
}

} // namespace

Image MakeWebSheet()
{
    Image sheet(Cell * Columns, Cell * (Frames / Columns), {255, 255, 255, 0});
    const std::vector<Thread> threads = Threads();
    const Point origin{64.0f, 84.0f}; // where the lantern's swing sets it alight
    const Colour silk{0.86f, 0.88f, 0.94f, 0.85f};
    for (int frame = 0; frame < Frames - 1; ++frame)
    {
        const int ox = (frame % Columns) * Cell, oy = (frame / Columns) * Cell;
        const SkeletonRegion cell{"cell", ox, oy, Cell, Cell};
        // The burning front: the radius around the origin where the threads are burning now.
        const float front = frame == 0 ? -100.0f : 6.8f * static_cast<float>(frame) - 3.0f;
        constexpr float Embers = 18.0f; // how far behind the front threads still glow
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
            {
                const Point p{x + 0.5f, y + 0.5f};
                float d = 1e9f;
                for (const Thread& t : threads)
                    d = std::min(d, SegmentDistance(p, t.a, t.b));
                const float line = Clamp01(1.15f - d);
                if (line <= 0.0f)
                    continue;
                const float rho =
                    std::hypot(p.x - origin.x, p.y - origin.y) + 3.0f * Fbm(p.x / 9.0f, p.y / 9.0f, 7.0f, 2);
                if (rho < front - Embers)
                    continue; // burnt away
                Colour c = silk;
                if (rho < front)
                {
                    // Embers: white-hot at the front, dull red behind it.
                    const float k = (rho - (front - Embers)) / Embers;
                    c = Fire(0.15f + 0.8f * k);
                    c.a = Mix(0.5f, 1.0f, k);
                }
                else if (rho < front + 8.0f)
                    c = Mix(Colour{0.55f, 0.4f, 0.3f, 0.8f}, silk,
                            (rho - front) / 8.0f); // scorched ahead of it
                c.a *= line;
                sheet.Blend(ox + x, oy + y, c);
            }
        if (frame == 0)
        {
            // Dew on a few crossings catches the light.
            for (std::size_t i = 20; i < threads.size(); i += 23)
                Glow(sheet, cell, threads[i].b, 2.5f, {1.0f, 1.0f, 1.0f, 0.9f}, 1.5f);
            continue;
        }
        // Small flames and glows where the front crosses threads, sparks dropping below it.
        int flames = 0;
        for (const Thread& t : threads)
            for (float s = 0.0f; s <= 1.0f && flames < 40; s += 0.08f)
            {
                const Point p{Mix(t.a.x, t.b.x, s), Mix(t.a.y, t.b.y, s)};
                const float rho = std::hypot(p.x - origin.x, p.y - origin.y);
                if (std::fabs(rho - front + 3.0f) > 1.2f)
                    continue;
                ++flames;
                Glow(sheet, cell, p, 7.0f, {1.0f, 0.5f, 0.15f, 0.45f}, 2.0f);
                for (int y = std::max(0, static_cast<int>(p.y) - 14);
                     y < std::min(Cell, static_cast<int>(p.y) + 4); ++y)
                    for (int x = std::max(0, static_cast<int>(p.x) - 5);
                         x < std::min(Cell, static_cast<int>(p.x) + 6); ++x)
                    {
                        const Point q{x + 0.5f, y + 0.5f};
                        const float f =
                            Tongue(q, {p.x, p.y + 1.0f},
                                   9.0f + 4.0f * std::sin(p.x + static_cast<float>(frame)), 2.6f, 1.5f);
                        if (f < 0.5f) // hotter at the foot of each flame
                            sheet.Blend(ox + x, oy + y,
                                        Fire(0.25f + 0.7f * Clamp01(1.0f - (p.y - q.y) / 14.0f)));
                    }
                if (flames % 5 == 0)
                    Dot(sheet, cell, {p.x + 2.0f, p.y + 6.0f + 2.0f * static_cast<float>(frame % 3)}, 1.0f,
                        {1.0f, 0.7f, 0.3f, 0.9f});
            }
    }
    return sheet;
}

} // namespace Vesk::AssetGen
