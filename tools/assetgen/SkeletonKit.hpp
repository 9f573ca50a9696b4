#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Image.hpp"
#include "Shapes.hpp"

namespace Vesk::AssetGen
{

// What the skeleton generators share: regions packed by hand on one atlas page, silhouettes drawn from
// distance fields, the atlas text, and the JSON of attachments and keys.

using OrderedJson = nlohmann::ordered_json;

// One packed image: top-left corner (y down from the page top) and size in page pixels.
struct SkeletonRegion
{
    const char* name;
    int x, y, w, h;
};

// Signed distance (negative inside) in a region's own pixels (y down).
using Field = std::function<float(Point)>;

float Capsule(Point p, Point a, Point b, float radius);
// A rectangle from (x0, y0) to (x1, y1) with corners rounded by `round`.
float Box(Point p, float x0, float y0, float x1, float y1, float round);

// Fills the field's inside with `fill`, lit by `rim` along the edges that face the left, with an
// antialiased border (replaces what the region held).
void Silhouette(Image& page, const SkeletonRegion& region, const Field& field, const Colour& fill, const Colour& rim);
// Paints a soft-edged disc over what the region holds.
void Dot(Image& page, const SkeletonRegion& region, Point centre, float radius, const Colour& colour);

// A region stored cut down to part of its image: `packed` is where that part lies on the page (at its
// own size); originalWidth, originalHeight the whole image's size; offsetX, offsetY where the part sits in
// it, from the left and from the bottom as atlases count.
struct TrimmedRegion
{
    SkeletonRegion packed;
    int originalWidth, originalHeight;
    int offsetX, offsetY;
};

// The atlas text of one page with these regions (unrotated, unstripped).
std::string AtlasText(const std::string& pageName, int width, int height, const std::vector<SkeletonRegion>& regions);
// The same with regions stripped of what they do not show (unrotated).
std::string AtlasText(const std::string& pageName, int width, int height, const std::vector<TrimmedRegion>& regions);

// A region attachment the size of its region, centred on (x, y) in its bone's space.
OrderedJson RegionAttachment(const SkeletonRegion& region, float x, float y, float rotation = 0.0f);

// Timelines: (time, angle), (time, x, y) and (time, colour text) keys, linear.
OrderedJson RotateKeys(const std::vector<std::pair<float, float>>& keys);
OrderedJson TranslateKeys(const std::vector<std::array<float, 3>>& keys);
OrderedJson ScaleKeys(const std::vector<std::array<float, 3>>& keys);
OrderedJson ColorKeys(const std::vector<std::pair<float, const char*>>& keys);

// The skeleton file's text.
std::string SkeletonText(const OrderedJson& skeleton);

} // namespace Vesk::AssetGen
