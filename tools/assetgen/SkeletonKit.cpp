/*
 * Draws shapes into regions of an atlas page and writes the matching atlas and skeleton text.
 * Distance fields work in a region's own pixels, and the region's corner is added only when a
 * pixel is written. Silhouette replaces pixels while Dot blends, so details must be drawn after
 * the shape they sit on. Key and attachment numbers are rounded before they enter the JSON.
 */
#include "SkeletonKit.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Vesk::AssetGen
{
namespace
{

// Floats written through double keep their float noise in the file; four decimals are plenty.
double Tidy(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

} // namespace

float Capsule(Point p, Point a, Point b, float radius) { return SegmentDistance(p, a, b) - radius; }

float Box(Point p, float x0, float y0, float x1, float y1, float round)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // Shrinking the half size by the radius and subtracting it again at the end keeps the outer
    // edges in place. For 0 to 10 with round 2, the half size is 3 and the centre gives -3 - 2 =
    // -5, its true depth.
    const float hx = (x1 - x0) * 0.5f - round, hy = (y1 - y0) * 0.5f - round;
    const float qx = std::abs(p.x - cx) - hx, qy = std::abs(p.y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

void Silhouette(Image& page, const SkeletonRegion& region, const Field& field, const Colour& fill, const Colour& rim)
{
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float d = field(p);
            // The border is one pixel wide: full at d = -0.5, half at 0, none from 0.5 outwards.
            const float coverage = Clamp01(0.5f - d);
            if (coverage <= 0.0f)
                continue;
            // Light from the left: the rim is brightest where the left neighbour is outside.
            const float leftOutside = Clamp01(field({p.x - 2.5f, p.y}) + 0.5f);
            const float edge = SmoothStep(-3.0f, 0.0f, d);
            // One pixel inside a straight left edge the sum is 0.85 + 0.19, clamped to full rim;
            // at the same depth on a right edge it is only 0.19.
            Colour c = Mix(fill, rim, Clamp01(leftOutside * 0.85f + edge * 0.25f));
            c.a *= coverage;
            page.Put(region.x + x, region.y + y, c);
        }
}

void Dot(Image& page, const SkeletonRegion& region, Point centre, float radius, const Colour& colour)
{
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
        {
            const float d = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) - radius;
            const float coverage = Clamp01(0.5f - d);
            if (coverage > 0.0f)
                page.Blend(region.x + x, region.y + y, {colour.r, colour.g, colour.b, colour.a * coverage});
        }
}

std::string AtlasText(const std::string& pageName, int width, int height, const std::vector<SkeletonRegion>& regions)
{
    std::vector<TrimmedRegion> whole;
    // An untrimmed region is one whose original size equals its packed size, with no offset.
    for (const SkeletonRegion& r : regions)
        whole.push_back({r, r.w, r.h, 0, 0});
    return AtlasText(pageName, width, height, whole);
}

std::string AtlasText(const std::string& pageName, int width, int height, const std::vector<TrimmedRegion>& regions)
{
    std::ostringstream text;
    text << "\n" << pageName << "\nsize: " << width << "," << height
         << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const TrimmedRegion& t : regions)
    {
        const SkeletonRegion& r = t.packed;
        text << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w << ", " << r.h
             << "\n  orig: " << t.originalWidth << ", " << t.originalHeight << "\n  offset: " << t.offsetX << ", "
             << t.offsetY << "\n  index: -1\n";
    }
    return text.str();
}

OrderedJson RegionAttachment(const SkeletonRegion& region, float x, float y, float rotation)
{
    // Ordered JSON writes members as they were inserted, so this order is the order in the file.
    // Rotation is left out when it is exactly zero.
    OrderedJson attachment{{"x", Tidy(x)}, {"y", Tidy(y)}};
    if (rotation != 0.0f)
        attachment["rotation"] = Tidy(rotation);
    attachment["width"] = region.w;
    attachment["height"] = region.h;
    return attachment;
}

OrderedJson RotateKeys(const std::vector<std::pair<float, float>>& keys)
{
    // Made an array explicitly so that an empty key list is written as [] and not null.
    OrderedJson list = OrderedJson::array();
    for (const auto& [time, angle] : keys)
        list.push_back({{"time", Tidy(time)}, {"angle", Tidy(angle)}});
    return list;
}

OrderedJson TranslateKeys(const std::vector<std::array<float, 3>>& keys)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& key : keys)
        list.push_back({{"time", Tidy(key[0])}, {"x", Tidy(key[1])}, {"y", Tidy(key[2])}});
    return list;
}

// Scale keys have the same shape as translate keys, with x and y holding factors instead of
// offsets.
OrderedJson ScaleKeys(const std::vector<std::array<float, 3>>& keys) { return TranslateKeys(keys); }

OrderedJson ColorKeys(const std::vector<std::pair<float, const char*>>& keys)
{
    OrderedJson list = OrderedJson::array();
    for (const auto& [time, colour] : keys)
        list.push_back({{"time", Tidy(time)}, {"color", colour}});
    return list;
}

std::string SkeletonText(const OrderedJson& skeleton) { return skeleton.dump(1, '\t') + "\n"; }

} // namespace Vesk::AssetGen
