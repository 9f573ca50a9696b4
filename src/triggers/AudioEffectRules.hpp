#pragma once

#include <cstdint>

#include "core/Hash_String.hpp"

namespace Vesk
{

class Effect;

// What the start and stop audio effects share. Their "Timer" counts activations, not seconds: -1 acts on
// every activation, a whole number N of at least 1 on the N-th and every N-th one after it; any other
// value never reaches -1 or 0 exactly and so never acts. Main thread only.

// Whether this activation acts: none once the effect has been activated with "DoOnce"; otherwise a
// countdown of exactly -1 acts, any other loses 1 and acts (reloaded from "Timer") when it is then exactly
// 0. Marks the effect activated either way.
bool TakeCountedActivation(Effect& effect, float& countdown);

// Asks the audio system whether the event is playing (audio command 2), answering into playing; the
// question is sent at once, so playing holds the answer when this returns.
bool EventIsPlaying(const Hash_String& event, std::int32_t& playing);

} // namespace Vesk
