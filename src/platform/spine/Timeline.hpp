#pragma once

// Timelines of the skeletal runtime: keys over time for one bone property, one slot's colour or
// attachment, the draw order or the events. Private to the runtime (the reader builds them, the
// animation state samples them).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/spine/Animation.hpp"

namespace Vesk
{

struct spSkeleton;

enum class TimelineKind : std::uint8_t
{
    Rotate,
    Translate,
    Scale,
    Shear,
    Color,
    TwoColor,
    Attachment,
    DrawOrder,
    Event
};

// Bits of spAnimation::boneMask and slotMask.
enum : std::uint8_t
{
    KeyedRotate = 1,
    KeyedTranslate = 2,
    KeyedScale = 4,
    KeyedShear = 8,
    KeyedColor = 1
};

struct spTimeline
{
    explicit spTimeline(TimelineKind kind) : kind(kind) {}
    virtual ~spTimeline() = default;
    spTimeline(const spTimeline&) = delete;
    spTimeline& operator=(const spTimeline&) = delete;

    // The last key's time (0 without keys).
    float LastTime() const { return times.empty() ? 0.0f : times.back(); }

    TimelineKind kind;
    std::vector<float> times; // one per key, ascending in valid data
};

// The index of the last key whose time is at most `time`; -1 before the first key.
int KeyBefore(const std::vector<float>& times, float time);

// Degrees wrapped into [-180, 180).
float WrapDegrees(float degrees);

// Keys of one to seven floats, interpolated by each key's curve towards the next key. Bone timelines
// hold offsets from the setup pose (rotate and shear added, translate added, scale multiplied); colour
// timelines hold absolute channels (r, g, b, a, and for two colours dark r, g, b).
struct CurveTimeline : spTimeline
{
    CurveTimeline(TimelineKind kind, int target);

    // Appends a key with a linear curve.
    void AddKey(float time, const float* keyValues);
    // The curve from `key` to the next one.
    void SetStepped(int key);
    void SetBezier(int key, float cx1, float cy1, float cx2, float cy2);

    // The values at `time` into out (valuesPerKey floats). False before the first key.
    bool Sample(float time, float* out) const;

    // Moves the target property from its current value towards the timeline's value at `time` by alpha
    // (1 sets it). Before the first key the timeline's value is the setup pose.
    void Apply(spSkeleton* skeleton, float time, float alpha) const;

    int target; // bone index, or slot index for colour timelines
    int valuesPerKey;
    std::vector<float> values;

private:
    float Percent(int key, float fraction) const;

    enum Curve : std::uint8_t
    {
        Linear,
        Stepped,
        Bezier
    };
    std::vector<std::uint8_t> curves;
    std::vector<int> bezierStart; // per key: offset into samples, -1 for other curves
    std::vector<float> samples;   // nine (x, y) points per bezier key
};

// Attachment names per key (nullptr clears the slot), stepped.
struct AttachmentTimeline : spTimeline
{
    explicit AttachmentTimeline(int slotIndex) : spTimeline(TimelineKind::Attachment), slotIndex(slotIndex) {}
    ~AttachmentTimeline() override;

    void AddKey(float time, const char* attachmentName);
    // Shows the attachment of the key at `time`; before the first key leaves the slot alone.
    void Apply(spSkeleton* skeleton, float time) const;

    int slotIndex;
    std::vector<char*> names;
};

// A full draw order per key (slot indices back to front; empty for the setup order), stepped.
struct DrawOrderTimeline : spTimeline
{
    DrawOrderTimeline() : spTimeline(TimelineKind::DrawOrder) {}

    // Sets the skeleton's draw order of the key at `time`; before the first key leaves it alone.
    void Apply(spSkeleton* skeleton, float time) const;

    std::vector<std::vector<int>> orders;
};

// Event keys, fired when playback passes them.
struct EventTimeline : spTimeline
{
    EventTimeline() : spTimeline(TimelineKind::Event) {}
    ~EventTimeline() override;

    // Appends the events of the keys with lastTime < key time <= time, in key order.
    void Fire(float lastTime, float time, std::vector<spEvent*>& out) const;

    std::vector<spEvent*> events; // owned, one per key
};

// Adds a timeline to an animation that is being built; the animation takes ownership.
void _spAnimation_addTimeline(spAnimation* self, std::unique_ptr<spTimeline> timeline);

// Ends building: sorts the timelines by kind for playback, sizes the keyed masks for the skeleton
// data's bone and slot counts and sets the duration to at least every timeline's last key.
void _spAnimation_finish(spAnimation* self, int bonesCount, int slotsCount);

} // namespace Vesk
