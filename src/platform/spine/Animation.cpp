/*
 * Finishes and frees animations. Timelines are added one by one, each passing into the animation's
 * ownership; finish then sorts them into the groups that playback walks and records which bones
 * and slots they key. Dispose deletes the timelines together with the name.
 */
#include "platform/spine/Animation.hpp"

#include <algorithm>

#include "platform/spine/RuntimeText.hpp"
#include "platform/spine/Timeline.hpp"

namespace Vesk
{

void spAnimation_dispose(spAnimation* self)
{
    if (!self)
        return;
    for (spTimeline* timeline : self->timelineList)
        delete timeline;
    SpineText::Free(self->name);
    delete self;
}

void _spAnimation_addTimeline(spAnimation* self, std::unique_ptr<spTimeline> timeline)
{
    self->timelineList.push_back(timeline.release());
}

void _spAnimation_finish(spAnimation* self, int bonesCount, int slotsCount)
{
    // This points into the vector's storage, so a timeline added later could leave it dangling.
    self->timelines = self->timelineList.data();
    self->timelinesCount = static_cast<int>(self->timelineList.size());
    self->boneMask.assign(static_cast<std::size_t>(std::max(bonesCount, 0)), 0);
    self->slotMask.assign(static_cast<std::size_t>(std::max(slotsCount, 0)), 0);
    self->blendedTimelines.clear();
    self->steppedTimelines.clear();
    self->eventTimeline = nullptr;
    for (spTimeline* timeline : self->timelineList)
    {
        // The maximum includes the duration already set, so a longer one given earlier is kept.
        self->duration = std::max(self->duration, timeline->LastTime());
        switch (timeline->kind)
        {
        case TimelineKind::Attachment:
        case TimelineKind::DrawOrder:
            self->steppedTimelines.push_back(timeline);
            break;
        case TimelineKind::Event:
            self->eventTimeline = timeline;
            break;
        case TimelineKind::Color:
        case TimelineKind::TwoColor: {
            self->blendedTimelines.push_back(timeline);
            const int slot = static_cast<CurveTimeline*>(timeline)->target;
            if (slot >= 0 && slot < slotsCount)
                self->slotMask[static_cast<std::size_t>(slot)] |= KeyedColor;
            break;
        }
        default: {
            self->blendedTimelines.push_back(timeline);
            // Indexed by kind, so the order must match the enum values 0 to 3, and a kind from 4
            // up needs a case of its own above.
            static constexpr std::uint8_t bits[] = {KeyedRotate, KeyedTranslate, KeyedScale, KeyedShear};
            const int bone = static_cast<CurveTimeline*>(timeline)->target;
            if (bone >= 0 && bone < bonesCount)
                self->boneMask[static_cast<std::size_t>(bone)] |= bits[static_cast<int>(timeline->kind)];
            break;
        }
        }
    }
}

} // namespace Vesk
