#pragma once

#include <vector>

#include "Image.hpp"

namespace Vesk::AssetGen
{

struct Point
{
    float x = 0.0f, y = 0.0f;
};

// Small helpers for drawing with distance fields and noise.
float Clamp01(float value);
float SmoothStep(float edge0, float edge1, float value);
float Mix(float a, float b, float t);
Colour Mix(const Colour& a, const Colour& b, float t);

// Distance from p to the segment a-b, and to an open polyline.
float SegmentDistance(Point p, Point a, Point b);
float PolylineDistance(Point p, const std::vector<Point>& line);
// Points along an elliptic arc around centre, from angle start to end (radians), inclusive.
std::vector<Point> Arc(Point centre, float rx, float ry, float start, float end, int steps);

// Fractal noise in about [-1, 1], periodic in x and y when the wraps are given (0: not periodic).
float Fbm(float x, float y, float z, int octaves, int xWrap = 0, int yWrap = 0);
// Ridged noise in [0, 1]: thin bright ridges, for cracks and veins.
float Ridge(float x, float y, float z, int octaves);

} // namespace Vesk::AssetGen
