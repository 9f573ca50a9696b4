/*
 * Holds keys in parallel arrays and turns a playback time into a change on a skeleton. For curve
 * timelines, Sample finds the key with KeyBefore and blends towards the next one by the share
 * Percent gives, then Apply moves the current pose towards that result by alpha. Because the move
 * starts from what the skeleton already holds, the order in which timelines of one property are
 * applied matters. Attachments and draw orders switch at their keys without blending, and events
 * are collected for a time window.
 */
#include "platform/spine/Timeline.hpp"

#include <algorithm>
#include <cmath>

#include "platform/spine/RuntimeText.hpp"
#include "platform/spine/Skeleton.hpp"

namespace Vesk
{

namespace
{

constexpr int BezierPoints = 9; // samples between the curve's ends, at parameters 0.1 ... 0.9

// The stride of the flat `values` array. Seven is the largest result, and the buffer in
// CurveTimeline::Apply is sized for it.
int ValuesPerKey(TimelineKind kind)
{
    switch (kind)
    {
    case TimelineKind::Rotate:
        return 1;
    case TimelineKind::Color:
        return 4;
    case TimelineKind::TwoColor:
        return 7;
    default:
        return 2;
    }
}

float Lerp(float from, float to, float alpha)
{
    // Returning the goal itself at full alpha avoids the rounding that from + (to - from) can
    // leave.
    return alpha >= 1.0f ? to : from + (to - from) * alpha;
}

void LerpColor(spColor& color, const float* goal, float alpha)
{
    color.r = Lerp(color.r, goal[0], alpha);
    color.g = Lerp(color.g, goal[1], alpha);
    color.b = Lerp(color.b, goal[2], alpha);
    color.a = Lerp(color.a, goal[3], alpha);
}

} // namespace

int KeyBefore(const std::vector<float>& times, float time)
{
    // upper_bound needs ascending times. With keys at 0, 0.5, 0.5 and 1, time 0.5 gives position 3
    // and so key 2: the later of two equal keys wins.
    const auto after = std::upper_bound(times.begin(), times.end(), time);
    return static_cast<int>(after - times.begin()) - 1;
}

float WrapDegrees(float degrees)
{
    // 350 becomes -10, since floor(530 / 360) is 1; 180 becomes -180, the included end of the
    // range.
    return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f);
}

CurveTimeline::CurveTimeline(TimelineKind kind, int target)
    : spTimeline(kind), target(target), valuesPerKey(ValuesPerKey(kind))
{
}

void CurveTimeline::AddKey(float time, const float* keyValues)
{
    times.push_back(time);
    values.insert(values.end(), keyValues, keyValues + valuesPerKey);
    // One curve and one start per key keep these arrays as long as `times`, so a key index fits
    // them all.
    curves.push_back(Linear);
    bezierStart.push_back(-1);
}

void CurveTimeline::SetStepped(int key)
{
    curves[static_cast<std::size_t>(key)] = Stepped;
}

void CurveTimeline::SetBezier(int key, float cx1, float cy1, float cx2, float cy2)
{
    curves[static_cast<std::size_t>(key)] = Bezier;
    // Taken before the points are pushed, so it marks the first one. An offset stays valid when
    // `samples` reallocates, where a pointer would not.
    bezierStart[static_cast<std::size_t>(key)] = static_cast<int>(samples.size());
    // Sample the cubic from (0, 0) to (1, 1) with handles (cx1, cy1) and (cx2, cy2) at even parameter
    // steps; Percent walks these points, which keeps sampling cheap each frame.
    for (int i = 1; i <= BezierPoints; ++i)
    {
        const float t = static_cast<float>(i) / (BezierPoints + 1);
        const float u = 1.0f - t;
        const float first = 3.0f * u * u * t;
        const float second = 3.0f * u * t * t;
        const float third = t * t * t;
        // The start point adds nothing, being (0, 0). With handles (0.5, 0) and (1, 1), t = 0.5
        // gives weights 0.375, 0.375 and 0.125 and the point (0.6875, 0.5): half the change is
        // reached after about 69% of the time.
        samples.push_back(first * cx1 + second * cx2 + third);
        samples.push_back(first * cy1 + second * cy2 + third);
    }
}

float CurveTimeline::Percent(int key, float fraction) const
{
    switch (curves[static_cast<std::size_t>(key)])
    {
    case Stepped:
        return 0.0f;
    case Bezier: {
        const float* points = samples.data() + bezierStart[static_cast<std::size_t>(key)];
        float previousX = 0.0f;
        float previousY = 0.0f;
        for (int i = 0; i < BezierPoints; ++i)
        {
            const float x = points[2 * i];
            const float y = points[2 * i + 1];
            // The first point at or past the fraction closes the segment to interpolate. Between
            // (0.6, 0.4) and (0.7, 0.6), fraction 0.65 gives 0.5. A segment without width returns
            // its end, which avoids a division by zero.
            if (x >= fraction)
            {
                const float width = x - previousX;
                return width > 0.0f ? previousY + (y - previousY) * (fraction - previousX) / width : y;
            }
            previousX = x;
            previousY = y;
        }
        // Past the ninth point the segment ends at (1, 1), which is not stored.
        const float width = 1.0f - previousX;
        return width > 0.0f ? previousY + (1.0f - previousY) * (fraction - previousX) / width : 1.0f;
    }
    default:
        return fraction;
    }
}

bool CurveTimeline::Sample(float time, float* out) const
{
    const int key = KeyBefore(times, time);
    if (key < 0)
        return false;
    const float* from = values.data() + static_cast<std::size_t>(key) * valuesPerKey;
    const int last = static_cast<int>(times.size()) - 1;
    // The last key has no successor to read, so its values hold from there on.
    if (key >= last || curves[static_cast<std::size_t>(key)] == Stepped)
    {
        std::copy(from, from + valuesPerKey, out);
        return true;
    }
    const float* to = from + valuesPerKey;
    const float start = times[static_cast<std::size_t>(key)];
    const float span = times[static_cast<std::size_t>(key) + 1] - start;
    const float fraction = span > 0.0f ? std::clamp((time - start) / span, 0.0f, 1.0f) : 0.0f;
    const float percent = Percent(key, fraction);
    if (kind == TimelineKind::Rotate)
    {
        // Turns the shorter way: from 170 to -170 the difference -340 wraps to 20, so halfway is
        // 180 and not 0.
        out[0] = from[0] + WrapDegrees(to[0] - from[0]) * percent;
        return true;
    }
    for (int i = 0; i < valuesPerKey; ++i)
        out[i] = from[i] + (to[i] - from[i]) * percent;
    return true;
}

void CurveTimeline::Apply(spSkeleton* skeleton, float time, float alpha) const
{
    float value[7];
    const bool keyed = Sample(time, value);
    if (kind == TimelineKind::Color || kind == TimelineKind::TwoColor)
    {
        if (target < 0 || target >= skeleton->slotsCount)
            return;
        spSlot* slot = skeleton->slots[target];
        const spSlotData* setup = slot->data;
        // Without a key the setup colour becomes the goal, so the slot fades back to it by alpha.
        if (!keyed)
        {
            const spColor& color = setup->color;
            value[0] = color.r, value[1] = color.g, value[2] = color.b, value[3] = color.a;
            if (setup->darkColor)
                value[4] = setup->darkColor->r, value[5] = setup->darkColor->g, value[6] = setup->darkColor->b;
        }
        LerpColor(slot->color, value, alpha);
        // The dark values are filled by a key or by a setup dark colour; with neither they are
        // uninitialised and must not be read.
        if (kind == TimelineKind::TwoColor && slot->darkColor && (keyed || setup->darkColor))
        {
            slot->darkColor->r = Lerp(slot->darkColor->r, value[4], alpha);
            slot->darkColor->g = Lerp(slot->darkColor->g, value[5], alpha);
            slot->darkColor->b = Lerp(slot->darkColor->b, value[6], alpha);
        }
        return;
    }
    if (target < 0 || target >= skeleton->bonesCount)
        return;
    spBone* bone = skeleton->bones[target];
    const spBoneData* setup = bone->data;
    switch (kind)
    {
    case TimelineKind::Rotate: {
        const float goal = setup->rotation + (keyed ? value[0] : 0.0f);
        // Mixing also takes the shorter arc, while full alpha stores the goal unwrapped.
        bone->rotation = alpha >= 1.0f ? goal : bone->rotation + WrapDegrees(goal - bone->rotation) * alpha;
        return;
    }
    case TimelineKind::Translate:
        bone->x = Lerp(bone->x, setup->x + (keyed ? value[0] : 0.0f), alpha);
        bone->y = Lerp(bone->y, setup->y + (keyed ? value[1] : 0.0f), alpha);
        return;
    case TimelineKind::Scale:
        // Scale multiplies, so its neutral value is 1 where the other bone properties use 0. Setup
        // 2 and key 1.5 make the goal 3; from 2 at alpha 0.5 the bone gets 2.5.
        bone->scaleX = Lerp(bone->scaleX, setup->scaleX * (keyed ? value[0] : 1.0f), alpha);
        bone->scaleY = Lerp(bone->scaleY, setup->scaleY * (keyed ? value[1] : 1.0f), alpha);
        return;
    case TimelineKind::Shear:
        bone->shearX = Lerp(bone->shearX, setup->shearX + (keyed ? value[0] : 0.0f), alpha);
        bone->shearY = Lerp(bone->shearY, setup->shearY + (keyed ? value[1] : 0.0f), alpha);
        return;
    default:
        return;
    }
}

AttachmentTimeline::~AttachmentTimeline()
{
    for (char* name : names)
        SpineText::Free(name);
}

void AttachmentTimeline::AddKey(float time, const char* attachmentName)
{
    times.push_back(time);
    names.push_back(SpineText::Copy(attachmentName));
}

void AttachmentTimeline::Apply(spSkeleton* skeleton, float time) const
{
    const int key = KeyBefore(times, time);
    if (key < 0 || slotIndex < 0 || slotIndex >= skeleton->slotsCount)
        return;
    const char* name = names[static_cast<std::size_t>(key)];
    // The name is resolved at each call, so one key can show different attachments under different
    // skins.
    spSlot_setAttachment(skeleton->slots[slotIndex],
                         name ? spSkeleton_getAttachmentForSlotIndex(skeleton, slotIndex, name) : nullptr);
}

void DrawOrderTimeline::Apply(spSkeleton* skeleton, float time) const
{
    const int key = KeyBefore(times, time);
    if (key < 0)
        return;
    const std::vector<int>& order = orders[static_cast<std::size_t>(key)];
    // The loop below reads one entry per skeleton slot, so a list of another length must not reach
    // it.
    if (order.empty() || static_cast<int>(order.size()) != skeleton->slotsCount)
        return;
    // An order of 2, 0, 1 puts slot 2 at the back. The entries are used as indices unchecked and
    // must be valid slots.
    for (int i = 0; i < skeleton->slotsCount; ++i)
        skeleton->drawOrder[i] = skeleton->slots[order[static_cast<std::size_t>(i)]];
}

EventTimeline::~EventTimeline()
{
    for (spEvent* event : events)
    {
        SpineText::Free(event->stringValue);
        delete event;
    }
}

// The window excludes its start and includes its end, so calls that pass the previous time as
// lastTime report a key once: a key at 0.5 fires for (0.4, 0.5] and not for (0.5, 0.6]. A key at 0
// needs a negative lastTime. The pointers handed out still belong to the timeline.
void EventTimeline::Fire(float lastTime, float time, std::vector<spEvent*>& out) const
{
    // A plain scan: event timelines are short, and it stays exact for keys out of order.
    for (std::size_t i = 0; i < times.size(); ++i)
        if (times[i] > lastTime && times[i] <= time)
            out.push_back(events[i]);
}

} // namespace Vesk
