#pragma once

// Animations: named sets of timelines keyed over time, read with the skeleton data and played through
// an animation state (AnimationState.hpp). Fired events are spEvent records owned by the animation.

#include <cstdint>
#include <vector>

namespace Vesk
{

struct spEventData;
struct spTimeline;

// One event key: the definition it fires and the values of this key (the definition's unless the key
// overrides them). Owned by its animation; the pointer stays valid as long as the skeleton data.
struct spEvent
{
    spEventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    const char* stringValue = nullptr;
    float volume = 1;
    float balance = 0;
};

// duration is the largest last-key time over every timeline of the animation, also the ones the
// runtime reads and ignores (constraint and deform keys).
struct spAnimation
{
    const char* name = nullptr;
    float duration = 0;
    int timelinesCount = 0;
    spTimeline** timelines = nullptr; // opaque to callers

    // Runtime-internal, filled when the reader finishes the animation.
    std::vector<spTimeline*> timelineList;     // owned
    std::vector<spTimeline*> blendedTimelines; // bone and colour timelines, mixed by weight
    std::vector<spTimeline*> steppedTimelines; // attachment and draw-order timelines
    spTimeline* eventTimeline = nullptr;
    std::vector<std::uint8_t> boneMask; // per bone index: which bone properties are keyed
    std::vector<std::uint8_t> slotMask; // per slot index: whether the colour is keyed
};

// Disposes the animation with its timelines and events. Null does nothing.
void spAnimation_dispose(spAnimation* self);

} // namespace Vesk
