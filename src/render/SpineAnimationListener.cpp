/*
 * Turns the skeletal runtime's callbacks into changes on the SourceSpine reached through the
 * state's userData: track progress moves its `playing` flag, and fired events are queued by name.
 */
#include "render/SpineAnimationListener.hpp"

#include <cstdio>

#include "core/MessageData.hpp"
#include "platform/spine/Animation.hpp"
#include "platform/spine/SkeletonData.hpp"
#include "render/SourceSpine.hpp"

namespace Vesk
{

void SpineAnimationListener(spAnimationState* state, spEventType type, spTrackEntry*, spEvent* event)
{
    auto* source = state ? static_cast<SourceSpine*>(state->userData) : nullptr;
    if (!source)
    {
        PostTrace("Userdata not set on spine callback!", 1);
        return;
    }
    switch (type)
    {
    case SP_ANIMATION_START:
        // A start arriving while `justSet` holds must not override the value SetAnimation has
        // already chosen.
        if (!source->justSet)
            source->playing = true;
        break;
    case SP_ANIMATION_COMPLETE:
        if (!source->justSet)
            source->playing = false;
        break;
    case SP_ANIMATION_EVENT:
        // The name is copied into a std::string, so the queue keeps no pointer into the event; an
        // event without data or name is dropped.
        if (event && event->data && event->data->name)
            source->events.emplace_back(event->data->name);
        break;
    case SP_ANIMATION_INTERRUPT:
    case SP_ANIMATION_END:
    case SP_ANIMATION_DISPOSE:
        break;
    default:
        std::printf("Unknown Event Type: %i\n", static_cast<int>(type));
        std::fflush(stdout);
        break;
    }
}

} // namespace Vesk
