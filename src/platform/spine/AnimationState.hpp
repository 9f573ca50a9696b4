#pragma once

// Animation state: plays animations of one skeleton data on track 0, mixing from the previous animation
// over a mix duration, and reports what happens to a listener.
//
// Per frame: spAnimationState_update(state, dt) advances time, then spAnimationState_apply(state,
// skeleton) poses the skeleton, then spSkeleton_updateWorldTransform. apply poses the whole skeleton:
// every bone and slot first returns to the setup pose, then the playing animations key what they key,
// so a property no playing animation keys is in the setup pose (or on its way there while the
// animation that keyed it mixes out).
//
// Notifications (listener calls), each with the track entry concerned:
// - start: the entry became current (delivered inside spAnimationState_setAnimation);
// - interrupt: a newer entry replaced it, or the track was cleared (inside setAnimation, clearTrack);
// - end: it will never be applied again: when the entry replacing it has fully mixed in (inside
//   update), at once when there is no mix, or when the track is cleared;
// - dispose: right after end; the entry is freed when the listener returns;
// - event: an event key that the current entry's playback passed (inside apply), once per crossing:
//   keys with last time < key time <= time; on a loop wrap the keys up to the end, then those from 0;
// - complete: the current entry finished a pass (inside apply): a looping entry at the end of every
//   loop, a non-looping one once when its time reaches the animation's end (it then holds the last pose).
// On a loop wrap the order is the events before the wrap, complete, then the events after it.
// start and complete reach the listener only for the entry that is current when they are delivered, so
// an entry being mixed out never completes (its loops go on silently until it ends); events fire only
// for the current entry too.
//
// The listener may call spAnimationState_setAnimation, setAnimationByName, clearTrack and clearTracks;
// notifications those raise are delivered after the ones already pending. It must not dispose the state.
// Main thread only.

#include <vector>

namespace Vesk
{

struct spAnimation;
struct spEvent;
struct spSkeleton;
struct spSkeletonData;
struct spTrackEntry;
struct spAnimationState;

enum spEventType
{
    SP_ANIMATION_START,
    SP_ANIMATION_INTERRUPT,
    SP_ANIMATION_END,
    SP_ANIMATION_COMPLETE,
    SP_ANIMATION_DISPOSE,
    SP_ANIMATION_EVENT
};

// event is the fired event for SP_ANIMATION_EVENT (owned by the skeleton data), nullptr otherwise.
using spAnimationStateListener = void (*)(spAnimationState* state, spEventType type, spTrackEntry* entry,
                                          spEvent* event);

// Mix durations (seconds) between animations: a per-pair value, or defaultMix (0 at creation).
struct spAnimationStateData
{
    spSkeletonData* skeletonData = nullptr;
    float defaultMix = 0;

    // Runtime-internal: the per-pair durations.
    struct Mix
    {
        const spAnimation* from;
        const spAnimation* to;
        float duration;
    };
    std::vector<Mix> mixes;
};

// One animation played on the track. Times are seconds. trackTime runs from 0 (it may be written, for
// instance right after setAnimation to start part way: the next update and apply go on from it; that
// first apply counts playback from the animation's start, so event keys up to the written time fire
// then); animationLast and trackLast are the values of the last apply (-1 before the first). The entry
// is owned by the state and freed after its dispose notification.
struct spTrackEntry
{
    spAnimation* animation = nullptr;
    spTrackEntry* mixingFrom = nullptr; // the entry this one mixes from, or nullptr
    spTrackEntry* mixingTo = nullptr;   // the entry mixing from this one, or nullptr
    int trackIndex = 0;
    int loop = 0;
    float animationStart = 0;
    float animationEnd = 0; // the animation's duration
    float animationLast = -1;
    float trackTime = 0;
    float trackLast = -1;
    float timeScale = 1; // this entry's speed (times the state's)
    float mixTime = 0;     // seconds mixed in so far
    float mixDuration = 0; // seconds to mix in from mixingFrom
    void* rendererObject = nullptr; // the caller's
    void* userData = nullptr;       // the caller's

    // Runtime-internal: applied at least once.
    bool applied = false;
};

// tracks has tracksCount (1) entries; tracks[0] is the current entry or nullptr. listener, userData and
// rendererObject are the caller's to set; timeScale scales every update.
struct spAnimationState
{
    spAnimationStateData* data = nullptr;
    int tracksCount = 0;
    spTrackEntry** tracks = nullptr;
    spAnimationStateListener listener = nullptr;
    float timeScale = 1;
    void* rendererObject = nullptr;
    void* userData = nullptr;

    // Runtime-internal.
    struct Notification
    {
        spEventType type;
        spTrackEntry* entry;
        spEvent* event;
    };
    struct Internal;
    Internal* internal = nullptr;
};

// Mix data over the skeleton data, owned by the caller; it does not own the skeleton data.
spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData);

// Disposes the mix data. Touches nothing else, so it may run after the skeleton data was disposed. Null
// does nothing.
void spAnimationStateData_dispose(spAnimationStateData* self);

// Sets the mix duration from one animation to another (by name: names the data lacks change nothing).
void spAnimationStateData_setMix(spAnimationStateData* self, const spAnimation* from, const spAnimation* to,
                                 float duration);
void spAnimationStateData_setMixByName(spAnimationStateData* self, const char* fromName, const char* toName,
                                       float duration);

// The pair's duration, else defaultMix.
float spAnimationStateData_getMix(const spAnimationStateData* self, const spAnimation* from, const spAnimation* to);

// A state with an empty track 0, owned by the caller; it does not own the data.
spAnimationState* spAnimationState_create(spAnimationStateData* data);

// Frees the state and its entries without notifying anyone. Touches neither its data nor the skeleton
// data, so it may run after those were disposed. Null does nothing.
void spAnimationState_dispose(spAnimationState* self);

// Advances the current entry (and the entries it mixes from) by delta * timeScale, progresses mixing,
// and ends entries that have fully mixed out.
void spAnimationState_update(spAnimationState* self, float delta);

// Poses the skeleton (see the top of this file) and raises the current entry's events and complete.
// The skeleton must be made from the state data's skeleton data. 0 when the track is empty (the
// skeleton is left alone), else 1.
int spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton);

// Makes a new entry for the animation current on the track. The entry it replaces is interrupted and,
// with a mix duration above 0 (spAnimationStateData_getMix), mixed out; with none it ends at once. An
// entry that was never applied is not mixed from: it ends at once and the new entry mixes from what it
// was mixing from. Only track 0 exists: another index, or a null animation, gives nullptr and changes
// nothing. The entry is owned by the state.
spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation,
                                            int loop);

// setAnimation with the skeleton data's animation of that name; nullptr, changing nothing, when there is
// none.
spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* self, int trackIndex, const char* animationName,
                                                  int loop);

// Empties the track: the current entry is interrupted and ends, the entries it mixes from end. The pose
// stays as last applied.
void spAnimationState_clearTrack(spAnimationState* self, int trackIndex);
void spAnimationState_clearTracks(spAnimationState* self);

// The current entry of the track, or nullptr.
spTrackEntry* spAnimationState_getCurrent(const spAnimationState* self, int trackIndex);

// The time within the animation that the entry poses: trackTime wrapped into the animation for a
// looping entry, else trackTime held at the animation's end.
float spTrackEntry_getAnimationTime(const spTrackEntry* entry);

} // namespace Vesk
