/*
 * Decides for the counting audio effects whether an activation acts, and asks the audio system
 * about an event. The caller keeps the countdown, which is changed in place.
 */
#include "triggers/AudioEffectRules.hpp"

#include "core/AudioCommand.hpp"
#include "core/Effect.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{

bool TakeCountedActivation(Effect& effect, float& countdown)
{
    if (effect.activated && *effect.doOnce)
        return false;
    bool acts = false;
    // Example: a countdown of 3 goes to 2 and 1 without acting, then to 0, which acts and reloads
    // "Timer".
    if (countdown == -1.0f)
    {
        acts = true;
    }
    else
    {
        countdown -= 1.0f;
        if (countdown == 0.0f)
        {
            acts = true;
            countdown = *effect.timer;
        }
    }
    effect.activated = true;
    return acts;
}

bool EventIsPlaying(const Hash_String& event, std::int32_t& playing)
{
    SendAudio(AudioCommand::IsPlaying, event.str(), -1.0f, 0, "", &playing);
    return playing != 0;
}

} // namespace Vesk
