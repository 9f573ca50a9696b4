/*
 * Builds the parts of a generated skeletal asset: a packed atlas page, pixels painted into its
 * regions, and the skeleton's JSON text. A PageLayout places the regions first; painting and
 * Rig::Slot then both read positions, sizes and names from those same regions. A Rig gathers
 * bones, slots, events and clips in a JSON tree, the clips usually filled from the Sampled
 * functions. Rig::Text assembles that tree in a fixed member order, thins a copy of the clips
 * unless told to keep every key, and formats the result.
 */
#include "RigKit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace Vesk::AssetGen
{
namespace
{

// Four decimals keep the files short and free of float noise.
double Short(float value) { return std::round(static_cast<double>(value) * 10000.0) / 10000.0; }

// The last key returns the duration itself, so rounding can't make a clip slightly short. With
// zero steps the only index is also the last, which avoids a division by zero.
float SampleTime(float duration, int steps, int i)
{
    return i == steps ? duration : duration * static_cast<float>(i) / static_cast<float>(steps);
}

// The values a key holds besides its time (a colour as its four bytes).
std::vector<double> KeyValues(const OrderedJson& key)
{
    // Values come out in member order and Thin compares them by index, so the keys of one timeline
    // must list the same members in the same order. Any text member besides the time must be hex
    // digit pairs: "FFFFFF00" gives 255, 255, 255, 0.
    std::vector<double> values;
    for (const auto& item : key.items())
    {
        const OrderedJson& value = item.value();
        if (item.key() == "time")
            continue;
        if (value.is_number())
            values.push_back(value.get<double>());
        else if (value.is_string())
            for (std::size_t i = 0; i + 1 < value.get<std::string>().size(); i += 2)
                values.push_back(
                    static_cast<double>(std::stoul(value.get<std::string>().substr(i, 2), nullptr, 16)));
    }
    return values;
}

// Drops the keys of a sampled timeline that the linear interpolation between the keys kept around them
// reproduces within `tolerance` (in the key's units; colours in bytes). The first and last keys stay,
// so the clip keeps its length.
OrderedJson Thin(const OrderedJson& keys, double tolerance)
{
    // With fewer than three keys there is nothing between the first and the last to drop.
    if (!keys.is_array() || keys.size() < 3)
        return keys;
    std::vector<std::vector<double>> values;
    std::vector<double> times;
    for (const OrderedJson& key : keys)
    {
        values.push_back(KeyValues(key));
        times.push_back(key.value("time", 0.0));
    }
    OrderedJson kept = OrderedJson::array({keys.front()});
    std::size_t anchor = 0;
    // Greedy: the span from the last kept key grows until some key inside it misses the line.
    // Angles 0, 1, 2, 5 at times 0, 1, 2, 3 with tolerance 0.2: key 1 fits between 0 and 2, but
    // the line from 0 to 3 passes it at 1.67, so key 2 is kept, then key 3 as the last.
    for (std::size_t next = 2; next <= keys.size(); ++next)
    {
        // Can the span from the anchor to `next` stand for every key in between?
        bool fits = next < keys.size();
        // Testing the original samples again for each longer span keeps the error from building up
        // along the clip.
        for (std::size_t i = anchor + 1; fits && i < next; ++i)
        {
            // Times must rise strictly, or this divides by zero.
            const double f = (times[i] - times[anchor]) / (times[next] - times[anchor]);
            for (std::size_t c = 0; fits && c < values[i].size(); ++c)
                fits = std::fabs(values[anchor][c] + (values[next][c] - values[anchor][c]) * f -
                                 values[i][c]) <= tolerance;
        }
        // The loop runs one past the last index, where `fits` starts out false; that pass is what
        // keeps the final key.
        if (!fits)
        {
            anchor = next - 1;
            kept.push_back(keys[anchor]);
        }
    }
    return kept;
}

// Every timeline of every clip thinned.
void ThinClips(OrderedJson& animations)
{
    for (auto& clip : animations)
        for (const char* group : {"bones", "slots"})
        {
            // Indexing a missing group would insert an empty one into the output, so it is skipped
            // first. Event keys are in neither group and so are left alone.
            if (!clip.contains(group))
                continue;
            for (auto& timelines : clip[group])
                for (auto& timeline : timelines.items())
                {
                    const std::string& kind = timeline.key();
                    // The tolerance follows the unit of the timeline: 2 of 255 for colours, 0.003
                    // for scale factors, 0.2 degrees for rotation and 0.3 units for translation.
                    const double tolerance =
                        kind == "color" ? 2.0 : (kind == "scale" ? 0.003 : (kind == "rotate" ? 0.2 : 0.3));
                    timeline.value() = Thin(timeline.value(), tolerance);
                }
        }
}

// The file's text: nested objects one member a line, but each flat element of an array (a bone, a slot,
// a key) on a single line, which keeps long sampled clips short and still readable.
void Write(std::string& out, const OrderedJson& value, int depth)
{
    const std::string inner(static_cast<std::size_t>(depth) + 1, '\t'),
        outer(static_cast<std::size_t>(depth), '\t');
    if (value.is_object() && !value.empty())
    {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& item : value.items())
        {
            out += inner + OrderedJson(item.key()).dump() + ": ";
            // The depth test leaves the header and other shallow objects spread over lines.
            // Attachments sit at depth 4, under skin, slot and region name, so they pass it, while
            // a bone's or slot's timelines hold arrays and are opened up further.
            bool flat = depth >= 3 && item.value().is_object();
            for (const auto& member : item.value())
                flat = flat && !member.is_structured();
            if (flat) // an attachment
                out += item.value().dump();
            else
                Write(out, item.value(), depth + 1);
            // The counter is raised before the comparison, so the last member gets no comma.
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += outer + "}";
    }
    else if (value.is_array() && !value.empty())
    {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i)
        {
            bool flat = true;
            for (const auto& member : value[i])
                flat = flat && !member.is_structured();
            out += inner;
            if (flat)
                out += value[i].dump();
            else
                Write(out, value[i], depth + 1);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += outer + "]";
    }
    else
        out += value.dump();
}

} // namespace

// Packs left to right and ignores the positions given in `regions`. On a 256 wide page, widths
// 128, 32, 24 and 16 land at x = 0, 130, 164 and 190 in one row; with a tallest region of 128 the
// page height doubles from 16 to 128.
PageLayout::PageLayout(std::string imageName, int width, const std::vector<SkeletonRegion>& regions)
    : imageName_(std::move(imageName)), width_(width)
{
    constexpr int Gap = 2;
    int x = 0, y = 0, shelf = 0;
    for (const SkeletonRegion& given : regions)
    {
        SkeletonRegion r = given;
        // The x > 0 test stops a region wider than the page from opening a new row when the
        // current one is still empty.
        if (x > 0 && x + r.w > width_)
        {
            x = 0;
            y += shelf + Gap;
            shelf = 0;
        }
        // A deque leaves existing elements in place as it grows. In a vector, short strings would
        // move with their characters and the name pointers stored so far would dangle.
        names_.emplace_back(given.name);
        r.name = names_.back().c_str();
        r.x = x;
        r.y = y;
        x += r.w + Gap;
        shelf = std::max(shelf, r.h);
        regions_.push_back(r);
    }
    // Doubling from 16 keeps the height a power of two; y + shelf is the bottom of the last row,
    // without a gap below it.
    while (height_ < y + shelf)
        height_ *= 2;
}

const SkeletonRegion& PageLayout::operator[](const std::string& name) const
{
    // With duplicate names the first region wins. The fallback needs a layout with at least one
    // region.
    for (const SkeletonRegion& region : regions_)
        if (name == region.name)
            return region;
    return regions_.front();
}

Image PageLayout::Blank() const { return Image(width_, height_, Rgba{0, 0, 0, 0}); }

std::string PageLayout::Atlas() const { return AtlasText(imageName_, width_, height_, regions_); }

void Paint(Image& page, const SkeletonRegion& region, const Field& field, const Material& material,
           const Lighting& lighting)
{
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
        {
            // Samples at pixel centres, so shapes are placed in the same continuous coordinates as
            // the field.
            const Point p{x + 0.5f, y + 0.5f};
            const float d = field(p);
            // Coverage is a one pixel ramp across the border: full at d = -0.5, half at 0, none at
            // 0.5. This relies on the field measuring distance in pixels.
            const float coverage = Clamp01(0.5f - d);
            if (coverage <= 0.0f)
                continue;
            // The outward normal from the field's slope decides which edges the light catches.
            const float gx = field({p.x + 1.0f, p.y}) - field({p.x - 1.0f, p.y});
            const float gy = field({p.x, p.y + 1.0f}) - field({p.x, p.y - 1.0f});
            // The floor avoids dividing by zero where the field is flat, such as the middle of a
            // symmetric shape; `facing` is then 0 and the pixel gets neither rim nor shade.
            const float length = std::max(std::hypot(gx, gy), 1e-4f);
            const float facing = (gx * lighting.toward.x + gy * lighting.toward.y) / length;
            const float edge = 1.0f - SmoothStep(0.0f, lighting.width, -d);
            // In the outer half of the antialiased border the depth passed here is slightly
            // negative, down to almost -0.5, so a material must accept that.
            Colour c = material(p, -d);
            // `facing` has one sign per pixel, so either this darkening or the rim below acts, not
            // both. At the default shade of 0.45, a border pixel facing straight away keeps 55% of
            // its colour.
            const float dark = 1.0f - lighting.shade * edge * Clamp01(-facing);
            c = {c.r * dark, c.g * dark, c.b * dark, c.a};
            c = Mix(c, Colour{lighting.rim.r, lighting.rim.g, lighting.rim.b, c.a},
                    Clamp01(lighting.strength * edge * Clamp01(facing)));
            // Coverage goes in last and only into the alpha, so the border blends with what the
            // page already holds.
            c.a *= coverage;
            page.Blend(region.x + x, region.y + y, c);
        }
}

void Glow(Image& page, const SkeletonRegion& region, Point centre, float radius, const Colour& colour,
          float falloff)
{
    for (int y = 0; y < region.h; ++y)
        for (int x = 0; x < region.w; ++x)
        {
            const float r = std::hypot(x + 0.5f - centre.x, y + 0.5f - centre.y) / radius;
            if (r >= 1.0f)
                continue;
            // The exponential alone would still be about 5% of the alpha at the radius with
            // falloff 3, which would show as a ring; the fade over the last 30% brings it to zero.
            const float a = colour.a * std::exp(-falloff * r * r) * (1.0f - SmoothStep(0.7f, 1.0f, r));
            page.Blend(region.x + x, region.y + y, {colour.r, colour.g, colour.b, a});
        }
}

// The three cases meet without a jump: at u = 0 the width equals the radius of the base circle,
// and at u = 1 it is zero with the spine exactly at the bent tip. The height must be positive.
float Tongue(Point p, Point base, float height, float radius, float bend)
{
    const float u = (base.y - p.y) / height; // 0 at the base, 1 at the tip
    if (u <= 0.0f)
        return std::hypot(p.x - base.x, p.y - base.y) - radius;
    if (u >= 1.0f)
        return std::hypot(p.x - base.x - bend, p.y - (base.y - height));
    // The width narrows towards the tip; the spine curves more and more towards the bend.
    const float half = radius * std::pow(1.0f - u, 0.8f) * (1.0f + 0.35f * std::sin(u * 3.14159265f));
    // The distance is measured sideways only, so on slanting sides its size can exceed the true
    // distance. Halfway up, the half width is about 0.78 of the radius, with the sine adding 35%
    // to the plain taper.
    return std::fabs(p.x - base.x - bend * u * u) - half;
}

Colour Fire(float heat)
{
    heat = Clamp01(heat);
    const Colour ember{0.85f, 0.22f, 0.05f, 0.0f}, orange{1.0f, 0.50f, 0.12f, 0.75f},
        gold{1.0f, 0.80f, 0.38f, 0.95f}, white{1.0f, 0.97f, 0.85f, 1.0f};
    // The segments share their end colours, so there is no step between them. Heat 0.525 is
    // halfway from orange to gold, with alpha 0.85.
    if (heat < 0.35f)
        return Mix(ember, orange, heat / 0.35f);
    if (heat < 0.7f)
        return Mix(orange, gold, (heat - 0.35f) / 0.35f);
    return Mix(gold, white, (heat - 0.7f) / 0.3f);
}

std::string Hex(const Colour& colour)
{
    // Rounds to the nearest byte: 0.5 becomes 128, written "80". Clamping first holds each channel
    // to two digits, so eight characters and the terminator exactly fill the buffer.
    auto byte = [](float v) { return static_cast<unsigned>(Clamp01(v) * 255.0f + 0.5f); };
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(colour.r), byte(colour.g), byte(colour.b),
                  byte(colour.a));
    return text;
}

Rig::Rig(const char* hash, float x, float y, float width, float height)
{
    skeleton_["skeleton"] = {{"hash", hash},          {"spine", "3.8.99"},   {"x", Short(x)},
                             {"y", Short(y)},         {"width", Short(width)}, {"height", Short(height)}};
    // Both arrays are created up front because Text() reads them through a const object, where the
    // member must already exist.
    skeleton_["bones"] = OrderedJson::array();
    skeleton_["slots"] = OrderedJson::array();
}

Rig& Rig::Bone(const std::string& name, const std::string& parent, float x, float y, float rotation,
               float scaleX, float scaleY)
{
    OrderedJson bone{{"name", name}};
    // Values equal to their defaults are left out to keep the file short. The parent's name isn't
    // checked here, so callers have to add the parent first.
    if (!parent.empty())
        bone["parent"] = parent;
    if (x != 0.0f)
        bone["x"] = Short(x);
    if (y != 0.0f)
        bone["y"] = Short(y);
    if (rotation != 0.0f)
        bone["rotation"] = Short(rotation);
    if (scaleX != 1.0f)
        bone["scaleX"] = Short(scaleX);
    if (scaleY != 1.0f)
        bone["scaleY"] = Short(scaleY);
    skeleton_["bones"].push_back(bone);
    return *this;
}

Rig& Rig::Slot(const std::string& slot, const std::string& bone, const SkeletonRegion& region, float x,
               float y, float rotation, float scale, const std::string& colour)
{
    OrderedJson entry{{"name", slot}, {"bone", bone}};
    if (!colour.empty())
        entry["color"] = colour;
    entry["attachment"] = region.name;
    skeleton_["slots"].push_back(entry);
    OrderedJson attachment{{"x", Short(x)}, {"y", Short(y)}};
    if (rotation != 0.0f)
        attachment["rotation"] = Short(rotation);
    // The scale goes into the size rather than a scale member: the shadow veil's 16 pixel region
    // at scale 170 becomes 2720 units wide, enough for a 1920 wide view.
    attachment["width"] = Short(static_cast<float>(region.w) * scale);
    attachment["height"] = Short(static_cast<float>(region.h) * scale);
    // Attachments are kept apart from the slots until Text() puts them in the default skin, under
    // the same names the slot entry uses. Slot names must be unique, since each call appends
    // another slot entry.
    attachments_[slot][region.name] = attachment;
    slotNames_.push_back(slot);
    return *this;
}

Rig& Rig::Event(const std::string& name)
{
    // Declares the event for the whole skeleton; Events() only adds keys that refer to it by name
    // and doesn't check that it was declared.
    skeleton_["events"][name] = OrderedJson::object();
    return *this;
}

OrderedJson& Rig::Clip(const std::string& name) { return skeleton_["animations"][name]; }

OrderedJson& Rig::BoneTimelines(const std::string& clip, const std::string& bone)
{
    // Indexing creates whatever level is missing, so clips and bones need no separate setup before
    // a timeline is assigned.
    return Clip(clip)["bones"][bone];
}

OrderedJson& Rig::SlotTimelines(const std::string& clip, const std::string& slot)
{
    return Clip(clip)["slots"][slot];
}

void Rig::Events(const std::string& clip, const std::string& event, const std::vector<float>& times)
{
    OrderedJson& list = Clip(clip)["events"];
    // Keys are appended without sorting, so a second call for the same clip must continue with
    // later times.
    for (float time : times)
        list.push_back({{"time", Short(time)}, {"name", event}});
}

std::string Rig::Text() const
{
    // Skins and events go between the slots and the clips, as the editor writes them.
    OrderedJson out;
    out["skeleton"] = skeleton_["skeleton"];
    out["bones"] = skeleton_["bones"];
    out["slots"] = skeleton_["slots"];
    out["skins"] = OrderedJson::array({{{"name", "default"}, {"attachments", attachments_}}});
    if (skeleton_.contains("events"))
        out["events"] = skeleton_["events"];
    if (skeleton_.contains("animations"))
    {
        // Thinning works on this copy, so the rig keeps its full samples and Text() can be called
        // again with the same result.
        out["animations"] = skeleton_["animations"];
        if (thin_)
            ThinClips(out["animations"]);
    }
    std::string text;
    Write(text, out, 0);
    return text + "\n";
}

OrderedJson SampledRotate(float duration, int steps, const std::function<float(float)>& angle)
{
    OrderedJson list = OrderedJson::array();
    for (int i = 0; i <= steps; ++i)
    {
        const float t = SampleTime(duration, steps, i);
        list.push_back({{"time", Short(t)}, {"angle", Short(angle(t))}});
    }
    return list;
}

OrderedJson SampledTranslate(float duration, int steps, const std::function<Point(float)>& offset)
{
    OrderedJson list = OrderedJson::array();
    for (int i = 0; i <= steps; ++i)
    {
        const float t = SampleTime(duration, steps, i);
        const Point p = offset(t);
        list.push_back({{"time", Short(t)}, {"x", Short(p.x)}, {"y", Short(p.y)}});
    }
    return list;
}

OrderedJson SampledScale(float duration, int steps, const std::function<Point(float)>& scale)
{
    // Scale keys use the same x and y members as translate keys; only the timeline name they are
    // stored under tells them apart.
    return SampledTranslate(duration, steps, scale);
}

OrderedJson SampledColor(float duration, int steps, const std::function<Colour(float)>& colour)
{
    OrderedJson list = OrderedJson::array();
    for (int i = 0; i <= steps; ++i)
    {
        const float t = SampleTime(duration, steps, i);
        list.push_back({{"time", Short(t)}, {"color", Hex(colour(t))}});
    }
    return list;
}

float Ease(float t)
{
    t = Clamp01(t);
    // The slope is zero at both ends: 0.25 gives 0.156 and 0.5 gives 0.5.
    return t * t * (3.0f - 2.0f * t);
}

// The ends must differ. With a above b the ramp falls instead: a = 1, b = 0 gives 1 - t.
float Ramp(float t, float a, float b) { return Clamp01((t - a) / (b - a)); }

float Wave(float t, float period, float phase)
{
    // A clip loops without a jump when its length is a whole number of periods. A phase of 0.25
    // starts the wave at its peak.
    return std::sin(2.0f * 3.14159265f * (t / period + phase));
}

} // namespace Vesk::AssetGen
