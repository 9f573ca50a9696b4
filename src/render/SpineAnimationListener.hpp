#pragma once

// The animation-state listener of every skeletal sprite: SourceSpine::Reload installs it with the
// source as the state's userData. start sets the source's `playing` and complete clears it, except
// while `justSet` is set (from SourceSpine::SetAnimation until the sprite's next update has advanced
// the state), so notifications from the entry being replaced leave the flag as the request left it;
// event appends the event's name to the source's `events`. Interrupt, end and dispose change nothing.
// A state without userData posts the level-1 trace "Userdata not set on spine callback!"; a type
// outside 0 to 5 prints "Unknown Event Type: <type>" to standard output. Called by the runtime on the
// main thread, inside setAnimation, update and apply.

#include "platform/spine/AnimationState.hpp"

namespace Vesk
{

void SpineAnimationListener(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event);

} // namespace Vesk
