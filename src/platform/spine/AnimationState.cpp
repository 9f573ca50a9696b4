/*
 * Plays animations on a skeleton over one track and tells a listener what happened. Setting an
 * animation puts a new entry at the head of track 0, linked through mixingFrom to the ones it
 * fades out; update advances their clocks, and apply then rebuilds the pose from the setup pose,
 * oldest entry first. Notifications are queued while the state changes and delivered by Drain at
 * the end of the public call. A retired entry is deleted right after its dispose notification, so
 * pointers to it must not be kept beyond that.
 */
#include "platform/spine/AnimationState.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/spine/Animation.hpp"
#include "platform/spine/Skeleton.hpp"
#include "platform/spine/SkeletonData.hpp"
#include "platform/spine/Timeline.hpp"

namespace Vesk
{

struct spAnimationState::Internal
{
    std::vector<Notification> queue;
    bool draining = false;
    // The entry a setAnimation call is about to return, and whether a drain freed it meanwhile.
    spTrackEntry* watched = nullptr;
    bool watchedGone = false;
    // Scratch, kept to avoid allocating every frame.
    std::vector<spTrackEntry*> chain;
    std::vector<std::uint8_t> bonesKeyed;
    std::vector<std::uint8_t> slotsKeyed;
    std::vector<spEvent*> fired;
};

namespace
{

void Notify(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event = nullptr)
{
    state->internal->queue.push_back({type, entry, event});
}

// end and dispose for the entry and every entry it mixes from; none of them is applied again.
void Retire(spAnimationState* state, spTrackEntry* entry)
{
    while (entry)
    {
        // The link is read before it is cleared. Callers detach the entry from the track or from
        // the newer entry first, since it is only queued for deletion here.
        spTrackEntry* older = entry->mixingFrom;
        entry->mixingFrom = nullptr;
        entry->mixingTo = nullptr;
        Notify(state, SP_ANIMATION_END, entry);
        Notify(state, SP_ANIMATION_DISPOSE, entry);
        entry = older;
    }
}

void Drain(spAnimationState* state)
{
    spAnimationState::Internal& internal = *state->internal;
    if (internal.draining)
        return; // a listener's own calls: the outer drain delivers what they queue
    internal.draining = true;
    // Index loop: the listener may queue more while we deliver.
    for (std::size_t i = 0; i < internal.queue.size(); ++i)
    {
        // A copy, because a listener that queues more can make the vector move its storage.
        const spAnimationState::Notification notification = internal.queue[i];
        // Checked at delivery, not when queued: if a listener answers an interrupt by setting
        // another animation, the start of the entry it replaced is not reported, while that
        // entry's end and dispose still are.
        const bool current = state->tracks[0] == notification.entry;
        const bool onlyForCurrent =
            notification.type == SP_ANIMATION_START || notification.type == SP_ANIMATION_COMPLETE;
        if (state->listener && (current || !onlyForCurrent))
            state->listener(state, notification.type, notification.entry, notification.event);
        // Runs without a listener too, since this is where retired entries are freed.
        if (notification.type == SP_ANIMATION_DISPOSE)
        {
            if (notification.entry == internal.watched)
                internal.watchedGone = true;
            delete notification.entry;
        }
    }
    internal.queue.clear();
    internal.draining = false;
}

float MixWeight(const spTrackEntry* entry)
{
    if (entry->mixDuration <= 0.0f)
        return 1.0f;
    return std::clamp(entry->mixTime / entry->mixDuration, 0.0f, 1.0f);
}

float Lerp(float from, float to, float alpha)
{
    return alpha >= 1.0f ? to : from + (to - from) * alpha;
}

// Moves the properties in `bits` of a bone back towards the setup pose by alpha: a mixing-in animation
// that does not key what an older one keyed.
void BoneTowardSetup(spBone* bone, std::uint8_t bits, float alpha)
{
    const spBoneData* setup = bone->data;
    // Angles a full turn apart are the same pose, so the wrapped difference is blended, not the
    // plain one.
    if (bits & KeyedRotate)
        bone->rotation =
            alpha >= 1.0f ? setup->rotation : bone->rotation + WrapDegrees(setup->rotation - bone->rotation) * alpha;
    if (bits & KeyedTranslate)
    {
        bone->x = Lerp(bone->x, setup->x, alpha);
        bone->y = Lerp(bone->y, setup->y, alpha);
    }
    if (bits & KeyedScale)
    {
        bone->scaleX = Lerp(bone->scaleX, setup->scaleX, alpha);
        bone->scaleY = Lerp(bone->scaleY, setup->scaleY, alpha);
    }
    if (bits & KeyedShear)
    {
        bone->shearX = Lerp(bone->shearX, setup->shearX, alpha);
        bone->shearY = Lerp(bone->shearY, setup->shearY, alpha);
    }
}

void SlotTowardSetup(spSlot* slot, float alpha)
{
    const spSlotData* setup = slot->data;
    slot->color.r = Lerp(slot->color.r, setup->color.r, alpha);
    slot->color.g = Lerp(slot->color.g, setup->color.g, alpha);
    slot->color.b = Lerp(slot->color.b, setup->color.b, alpha);
    slot->color.a = Lerp(slot->color.a, setup->color.a, alpha);
    if (slot->darkColor && setup->darkColor)
    {
        slot->darkColor->r = Lerp(slot->darkColor->r, setup->darkColor->r, alpha);
        slot->darkColor->g = Lerp(slot->darkColor->g, setup->darkColor->g, alpha);
        slot->darkColor->b = Lerp(slot->darkColor->b, setup->darkColor->b, alpha);
    }
}

// Queues the current entry's events and complete for the playback since its last apply.
void QueueEvents(spAnimationState* state, spTrackEntry* entry, float animationTime)
{
    std::vector<spEvent*>& fired = state->internal->fired;
    const EventTimeline* events = static_cast<const EventTimeline*>(entry->animation->eventTimeline);
    const auto fire = [&](float from, float to) {
        fired.clear();
        if (events)
            events->Fire(from, to, fired);
        for (spEvent* event : fired)
            Notify(state, SP_ANIMATION_EVENT, entry, event);
    };
    // Before the first apply, -1 stands in for the last time, so that a key at time 0 falls within
    // the first range.
    const float last = entry->applied ? entry->animationLast : -1.0f;
    if (entry->applied && entry->trackTime < entry->trackLast)
        return; // moved back by hand: nothing was crossed
    if (!entry->loop)
    {
        fire(last, animationTime);
        // The time is held at the end, so the second test reports complete once: with an end of 2,
        // going from 1.5 to 2 reports it, staying at 2 does not.
        if (animationTime >= entry->animationEnd && last < entry->animationEnd)
            Notify(state, SP_ANIMATION_COMPLETE, entry);
        return;
    }
    const float duration = entry->animationEnd - entry->animationStart;
    if (duration <= 0.0f)
    {
        // Without a length no pass can be counted, so each apply that gets here reports complete.
        fire(last, animationTime);
        Notify(state, SP_ANIMATION_COMPLETE, entry);
        return;
    }
    // Passes are counted on the unwrapped track time. In a loop of 2 seconds, going from 3.5 to
    // 4.5 raises the count from 1 to 2, while the animation time falls from 1.5 to 0.5.
    const float passesBefore = entry->applied ? std::floor(entry->trackLast / duration) : 0.0f;
    const bool complete = std::floor(entry->trackTime / duration) > passesBefore;
    // After a wrap the order is the rest of the old pass, complete, then the new pass: in the same
    // example 1.5 to 2, then -1 to 0.5.
    if (entry->applied && last > animationTime)
    {
        fire(last, entry->animationEnd);
        if (complete)
            Notify(state, SP_ANIMATION_COMPLETE, entry);
        fire(-1.0f, animationTime);
        return;
    }
    if (complete)
        Notify(state, SP_ANIMATION_COMPLETE, entry);
    fire(last, animationTime);
}

// The current entry and the entries it mixes from, oldest first.
std::vector<spTrackEntry*>& Chain(spAnimationState* state)
{
    // The list is shared scratch: the next call overwrites it, so no caller may use it after a
    // Drain, where a listener can call back in.
    std::vector<spTrackEntry*>& chain = state->internal->chain;
    chain.clear();
    for (spTrackEntry* entry = state->tracks[0]; entry; entry = entry->mixingFrom)
        chain.push_back(entry);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

} // namespace

spAnimationStateData* spAnimationStateData_create(spSkeletonData* skeletonData)
{
    spAnimationStateData* self = new spAnimationStateData;
    self->skeletonData = skeletonData;
    return self;
}

void spAnimationStateData_dispose(spAnimationStateData* self)
{
    delete self;
}

void spAnimationStateData_setMix(spAnimationStateData* self, const spAnimation* from, const spAnimation* to,
                                 float duration)
{
    if (!self || !from || !to)
        return;
    // Mixes have a direction, so A to B and B to A are separate pairs; setting a pair again
    // replaces its duration.
    for (spAnimationStateData::Mix& mix : self->mixes)
        if (mix.from == from && mix.to == to)
        {
            mix.duration = duration;
            return;
        }
    self->mixes.push_back({from, to, duration});
}

void spAnimationStateData_setMixByName(spAnimationStateData* self, const char* fromName, const char* toName,
                                       float duration)
{
    if (!self)
        return;
    spAnimationStateData_setMix(self, spSkeletonData_findAnimation(self->skeletonData, fromName),
                                spSkeletonData_findAnimation(self->skeletonData, toName), duration);
}

float spAnimationStateData_getMix(const spAnimationStateData* self, const spAnimation* from, const spAnimation* to)
{
    if (!self)
        return 0.0f;
    for (const spAnimationStateData::Mix& mix : self->mixes)
        if (mix.from == from && mix.to == to)
            return mix.duration;
    return self->defaultMix;
}

spAnimationState* spAnimationState_create(spAnimationStateData* data)
{
    spAnimationState* self = new spAnimationState;
    self->data = data;
    self->tracksCount = 1;
    self->tracks = new spTrackEntry*[1]{nullptr};
    self->internal = new spAnimationState::Internal;
    return self;
}

void spAnimationState_dispose(spAnimationState* self)
{
    if (!self)
        return;
    // Entries are freed without notifications. Not for use inside a listener: Drain goes on
    // reading the state after the listener returns.
    for (spTrackEntry* entry = self->tracks[0]; entry;)
    {
        spTrackEntry* older = entry->mixingFrom;
        delete entry;
        entry = older;
    }
    delete[] self->tracks;
    delete self->internal;
    delete self;
}

void spAnimationState_update(spAnimationState* self, float delta)
{
    if (!self || !self->tracks[0])
        return;
    delta *= self->timeScale;
    std::vector<spTrackEntry*>& chain = Chain(self);
    // Oldest pair first, so a finished newer mix retires entries that have already advanced.
    for (std::size_t i = 1; i < chain.size(); ++i)
    {
        spTrackEntry* to = chain[i];
        spTrackEntry* from = to->mixingFrom;
        if (!from)
            continue;
        // Tested before advancing, so an apply between two updates still shows the finished mix at
        // full weight: 0.18 of 0.2 plus 0.05 gives 0.23, weight 1, and the older entries go at the
        // next update.
        if (to->mixTime >= to->mixDuration)
        {
            to->mixingFrom = nullptr;
            // This only queues the entries, so the pointers in chain stay valid until the Drain
            // below.
            Retire(self, from);
            continue;
        }
        // Each older entry moves as the from side of one pair and the current one after the loop,
        // so none advances twice. The mix itself ignores the entries' own time scales.
        from->trackTime += delta * from->timeScale;
        to->mixTime += delta;
    }
    spTrackEntry* current = self->tracks[0];
    current->trackTime += delta * current->timeScale;
    Drain(self);
}

int spAnimationState_apply(spAnimationState* self, spSkeleton* skeleton)
{
    if (!self || !skeleton || !self->tracks[0])
        return 0;
    // Starting over from the setup pose keeps blends from piling up between frames and leaves
    // unkeyed properties at setup.
    spSkeleton_setToSetupPose(skeleton);
    spTrackEntry* current = self->tracks[0];
    std::vector<spTrackEntry*>& chain = Chain(self);
    const bool mixing = chain.size() > 1;
    std::vector<std::uint8_t>& bonesKeyed = self->internal->bonesKeyed;
    std::vector<std::uint8_t>& slotsKeyed = self->internal->slotsKeyed;
    if (mixing)
    {
        bonesKeyed.assign(static_cast<std::size_t>(skeleton->bonesCount), 0);
        slotsKeyed.assign(static_cast<std::size_t>(skeleton->slotsCount), 0);
    }
    for (std::size_t k = 0; k < chain.size(); ++k)
    {
        spTrackEntry* entry = chain[k];
        const spAnimation* animation = entry->animation;
        const float time = spTrackEntry_getAnimationTime(entry);
        // Each newer entry blends over the pose of the older ones by its mix weight.
        const float alpha = k == 0 ? 1.0f : MixWeight(entry);
        for (const spTimeline* timeline : animation->blendedTimelines)
            static_cast<const CurveTimeline*>(timeline)->Apply(skeleton, time, alpha);
        if (mixing)
        {
            const std::size_t bones = std::min(bonesKeyed.size(), animation->boneMask.size());
            for (std::size_t i = 0; i < bones; ++i)
            {
                // If older entries key rotation and translation and this one only rotation,
                // translation moves towards setup by alpha. At weight 1 it has arrived, so
                // dropping the older entries then causes no jump.
                const std::uint8_t keyedByOlder = bonesKeyed[i] & static_cast<std::uint8_t>(~animation->boneMask[i]);
                if (k > 0 && keyedByOlder)
                    BoneTowardSetup(skeleton->bones[i], keyedByOlder, alpha);
                bonesKeyed[i] |= animation->boneMask[i];
            }
            const std::size_t slots = std::min(slotsKeyed.size(), animation->slotMask.size());
            for (std::size_t i = 0; i < slots; ++i)
            {
                if (k > 0 && slotsKeyed[i] && !animation->slotMask[i])
                    SlotTowardSetup(skeleton->slots[i], alpha);
                slotsKeyed[i] |= animation->slotMask[i];
            }
        }
        if (entry == current)
        {
            // Attachments and draw order switch to the newest animation at once, without mixing.
            for (const spTimeline* timeline : animation->steppedTimelines)
            {
                if (timeline->kind == TimelineKind::Attachment)
                    static_cast<const AttachmentTimeline*>(timeline)->Apply(skeleton, time);
                else
                    static_cast<const DrawOrderTimeline*>(timeline)->Apply(skeleton, time);
            }
            // Only the current entry fires events; those fading out fire none. This must run
            // before the fields below are overwritten, as they mark where the last apply ended.
            QueueEvents(self, entry, time);
        }
        entry->animationLast = time;
        entry->trackLast = entry->trackTime;
        entry->applied = true;
    }
    // The pose is complete before a listener runs, and chain is no longer used, as a listener may
    // replace entries or have them freed.
    Drain(self);
    return 1;
}

spTrackEntry* spAnimationState_setAnimation(spAnimationState* self, int trackIndex, spAnimation* animation, int loop)
{
    if (!self || trackIndex != 0 || !animation)
        return nullptr;
    spTrackEntry* current = self->tracks[0];
    bool interrupt = true;
    if (current && !current->applied)
    {
        // Never shown, so nothing to mix from: drop it and mix from what it was mixing from, which was
        // interrupted already.
        spTrackEntry* older = current->mixingFrom;
        // Unlinked first, or Retire would dispose the older chain that is about to be mixed from.
        current->mixingFrom = nullptr;
        if (older)
            older->mixingTo = nullptr;
        self->tracks[0] = older;
        Notify(self, SP_ANIMATION_INTERRUPT, current);
        Retire(self, current);
        current = older;
        interrupt = false;
    }
    spTrackEntry* entry = new spTrackEntry;
    entry->animation = animation;
    entry->loop = loop ? 1 : 0;
    entry->animationEnd = animation->duration;
    entry->mixDuration = current ? spAnimationStateData_getMix(self->data, current->animation, animation) : 0.0f;
    self->tracks[0] = entry;
    if (current)
    {
        if (interrupt)
            Notify(self, SP_ANIMATION_INTERRUPT, current);
        if (entry->mixDuration > 0.0f)
        {
            entry->mixingFrom = current;
            current->mixingTo = entry;
        }
        else
            Retire(self, current);
    }
    // Queued last, so a listener hears the old entry's interrupt, and its end when there is no
    // mix, before the new start.
    Notify(self, SP_ANIMATION_START, entry);

    spAnimationState::Internal& internal = *self->internal;
    // A listener can call setAnimation again during a drain, so the outer call's watch is saved
    // and put back. The inner Drain returns at once, and the outer one may still free the inner
    // entry.
    spTrackEntry* const outerWatched = internal.watched;
    const bool outerGone = internal.watchedGone;
    internal.watched = entry;
    internal.watchedGone = false;
    Drain(self);
    const bool gone = internal.watchedGone;
    internal.watched = outerWatched;
    internal.watchedGone = outerGone;
    // If a listener replaced the entry during the drain and it has been deleted, the caller gets
    // null instead of a dead pointer.
    return gone ? nullptr : entry;
}

spTrackEntry* spAnimationState_setAnimationByName(spAnimationState* self, int trackIndex, const char* animationName,
                                                  int loop)
{
    if (!self || !self->data)
        return nullptr;
    return spAnimationState_setAnimation(self, trackIndex,
                                         spSkeletonData_findAnimation(self->data->skeletonData, animationName), loop);
}

void spAnimationState_clearTrack(spAnimationState* self, int trackIndex)
{
    if (!self || trackIndex != 0 || !self->tracks[0])
        return;
    spTrackEntry* current = self->tracks[0];
    self->tracks[0] = nullptr;
    Notify(self, SP_ANIMATION_INTERRUPT, current);
    Retire(self, current);
    Drain(self);
}

void spAnimationState_clearTracks(spAnimationState* self)
{
    spAnimationState_clearTrack(self, 0);
}

spTrackEntry* spAnimationState_getCurrent(const spAnimationState* self, int trackIndex)
{
    return self && trackIndex == 0 ? self->tracks[0] : nullptr;
}

float spTrackEntry_getAnimationTime(const spTrackEntry* entry)
{
    if (entry->loop)
    {
        const float duration = entry->animationEnd - entry->animationStart;
        if (duration <= 0.0f)
            return entry->animationStart;
        // Track time 5 in a 2 second loop from 0 gives 1, and exactly 4 gives 0, so a loop never
        // returns its end time.
        return std::fmod(entry->trackTime, duration) + entry->animationStart;
    }
    return std::min(entry->trackTime + entry->animationStart, entry->animationEnd);
}

} // namespace Vesk
