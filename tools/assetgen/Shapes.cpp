/*
 * Shaping maths and noise for drawing images point by point. Distances are unsigned, so a caller
 * subtracts a radius to turn a line into a solid shape. The noise functions rescale stb_perlin
 * output, and nothing here keeps state, so the same arguments give the same picture.
 */
#include "Shapes.hpp"

#include <algorithm>
#include <cmath>

#include <stb_perlin.h>

namespace Vesk::AssetGen
{

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float SmoothStep(float edge0, float edge1, float value)
{
    // The edges must differ. Passing them in falling order gives a falling ramp.
    const float t = Clamp01((value - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

Colour Mix(const Colour& a, const Colour& b, float t)
{
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

float SegmentDistance(Point p, Point a, Point b)
{
    const float abx = b.x - a.x, aby = b.y - a.y;
    const float length = abx * abx + aby * aby;
    // A segment of zero length counts as the point a.
    float t = length > 0.0f ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / length : 0.0f;
    t = Clamp01(t);
    const float dx = p.x - (a.x + abx * t), dy = p.y - (a.y + aby * t);
    return std::sqrt(dx * dx + dy * dy);
}

float PolylineDistance(Point p, const std::vector<Point>& line)
{
    // With fewer than two points this large value is returned, which reads as far away.
    float best = 1e9f;
    for (std::size_t i = 1; i < line.size(); ++i)
        best = std::min(best, SegmentDistance(p, line[i - 1], line[i]));
    return best;
}

std::vector<Point> Arc(Point centre, float rx, float ry, float start, float end, int steps)
{
    std::vector<Point> points;
    // Gives steps + 1 points; steps must be at least 1.
    for (int i = 0; i <= steps; ++i)
    {
        const float angle = start + (end - start) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
    return points;
}

float Fbm(float x, float y, float z, int octaves, int xWrap, int yWrap)
{
    float sum = 0.0f, amplitude = 0.5f, frequency = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // The lattice period grows with the frequency, so each octave repeats over the same input
        // distance: wrap 4 at frequency 4 is 16 cells, again 4 units. stb_perlin needs powers of
        // two up to 256.
        const int fx = xWrap ? xWrap * static_cast<int>(frequency) : 0;
        const int fy = yWrap ? yWrap * static_cast<int>(frequency) : 0;
        sum += amplitude * stb_perlin_noise3(x * frequency, y * frequency, z + static_cast<float>(i) * 7.31f,
                                             std::min(fx, 256), std::min(fy, 256), 0);
        norm += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / norm * 1.6f;
}

float Ridge(float x, float y, float z, int octaves)
{
    return Clamp01(stb_perlin_ridge_noise3(x, y, z, 2.0f, 0.5f, 1.0f, octaves) * 0.6f);
}

} // namespace Vesk::AssetGen
