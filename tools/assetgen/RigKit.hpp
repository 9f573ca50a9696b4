#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SkeletonKit.hpp"

namespace Vesk::AssetGen
{

// What the prop and enemy skeletons share beyond SkeletonKit: a shelf packer for their pages, painting
// from distance fields with a per-pixel material and light from the upper left, a skeleton writer whose
// attachments may be shown larger than their regions, and timelines sampled from functions of time.
//
// Units: every one of these skeletons is authored in world units (at "Scalar" 1 and a Transform of
// Width = Height = 1, one skeleton unit is one world unit), y up, origin at the centre of the collider box
// its level object is meant to carry.

// One atlas page: its regions (given by name and size) placed in rows, in order, with 2 pixels between
// them, on a page `width` wide and as high as the next power of two that holds them. The page's image,
// its atlas text and the skeleton's attachments all come from it, so they always agree.
class PageLayout
{
public:
    PageLayout(std::string imageName, int width, const std::vector<SkeletonRegion>& regions);
    // The regions point into the layout's own names, so it is never copied.
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // The region of that name (the first one when there is none, which the layouts never ask).
    const SkeletonRegion& operator[](const std::string& name) const;
    // A transparent image of the page's size.
    Image Blank() const;
    // The page's atlas text.
    std::string Atlas() const;

private:
    std::string imageName_;
    int width_, height_ = 16;
    std::deque<std::string> names_; // the regions point into these
    std::vector<SkeletonRegion> regions_;
};

// A pixel's colour from its position in the region (pixels, y down) and its depth inside the shape (the
// negated field, so 0 on the edge and growing inwards).
using Material = std::function<Colour(Point p, float depth)>;

// How Paint lights a shape: edges whose outward normal faces `toward` (a unit vector, y down) take the rim
// colour over `width` pixels; edges facing away darken by `shade`.
struct Lighting
{
    Point toward{-0.6f, -0.8f};
    Colour rim{0.85f, 0.55f, 0.30f, 1.0f};
    float width = 3.0f;
    float strength = 0.8f;
    float shade = 0.45f;
};

// Fills the field's inside with the material, lit as `lighting` says, with an antialiased border,
// composited over what the region holds.
void Paint(Image& page, const SkeletonRegion& region, const Field& field, const Material& material,
           const Lighting& lighting = {});
// A soft round glow composited over the region: colour with alpha falling off as exp(-falloff r²), r the
// distance from the centre over the radius, and zero beyond the radius.
void Glow(Image& page, const SkeletonRegion& region, Point centre, float radius, const Colour& colour,
          float falloff = 3.0f);

// A tongue of flame (signed distance, negative inside, region pixels, y down): round at its base centred
// on `base` with `radius`, narrowing to a point `height` above it, its tip pushed sideways by `bend`.
float Tongue(Point p, Point base, float height, float radius, float bend = 0.0f);
// Fire from heat 0 (dull red, transparent) through orange to white-yellow at 1, alpha included.
Colour Fire(float heat);

// "RRGGBBAA" of a colour (channels clamped to 0..1).
std::string Hex(const Colour& colour);

// A skeleton file under construction: bones (parents first), slots in draw order (back to front) each
// with one region attachment, events and clips.
class Rig
{
public:
    // The setup-pose bounds of the skeleton section.
    Rig(const char* hash, float x, float y, float width, float height);

    // A bone at (x, y) in its parent's space ("" for the root).
    Rig& Bone(const std::string& name, const std::string& parent, float x = 0.0f, float y = 0.0f,
              float rotation = 0.0f, float scaleX = 1.0f, float scaleY = 1.0f);
    // A slot named `slot` on the bone, showing the region `scale` times its page size, centred on (x, y)
    // in the bone's space and turned by `rotation`; colour: the setup slot colour ("" for white).
    Rig& Slot(const std::string& slot, const std::string& bone, const SkeletonRegion& region, float x,
              float y, float rotation = 0.0f, float scale = 1.0f, const std::string& colour = "");
    Rig& Event(const std::string& name);
    // The clip of that name (created empty on first use): {"bones": ..., "slots": ..., "events": ...}.
    OrderedJson& Clip(const std::string& name);
    // Timelines of one bone or slot of a clip.
    OrderedJson& BoneTimelines(const std::string& clip, const std::string& bone);
    OrderedJson& SlotTimelines(const std::string& clip, const std::string& slot);
    // Event keys of a clip, in time order.
    void Events(const std::string& clip, const std::string& event, const std::vector<float>& times);

    const std::vector<std::string>& SlotNames() const { return slotNames_; }
    // Text() normally drops the sampled keys that linear interpolation between their neighbours
    // reproduces closely; this keeps them all.
    void KeepEveryKey() { thin_ = false; }
    std::string Text() const;

private:
    bool thin_ = true;
    OrderedJson skeleton_;
    OrderedJson attachments_;
    std::vector<std::string> slotNames_;
};

// Keys at steps + 1 evenly spaced times from 0 to duration (the last exactly at duration), the value
// sampled from the function of time.
OrderedJson SampledRotate(float duration, int steps, const std::function<float(float)>& angle);
OrderedJson SampledTranslate(float duration, int steps, const std::function<Point(float)>& offset);
OrderedJson SampledScale(float duration, int steps, const std::function<Point(float)>& scale);
OrderedJson SampledColor(float duration, int steps, const std::function<Colour(float)>& colour);

// Easing on [0, 1]: smooth start and end; and a clamped ramp of t from a to b.
float Ease(float t);
float Ramp(float t, float a, float b);
// A wave of period `period` at time t with a phase in turns: sin(2 pi (t / period + phase)).
float Wave(float t, float period, float phase = 0.0f);

} // namespace Vesk::AssetGen
