/*
 * Stops a named audio event when the effect is activated: the activation must first pass the
 * shared countdown, then the event must be reported as playing, and only then is the stop command
 * sent.
 */
#include "triggers/StopEffectAudioEvent.hpp"

#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "triggers/AudioEffectRules.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, StopEffectAudioEvent> stopAudioEventPrototype;

} // namespace

const Hash_String& StopEffectAudioEvent::TypeName()
{
    static const Hash_String type("StopAudioEvent");
    return type;
}

const PropertyTable<StopAudioEventKey>& StopEffectAudioEvent::Table()
{
    static const PropertyTable<StopAudioEventKey> table{
        Field(StopAudioEventKey::EventName, "EventName", Hash_String("")),
        Field(StopAudioEventKey::Fade, "Fade", false),
    };
    return table;
}

void StopEffectAudioEvent::Activate()
{
    // The countdown call runs first, so it happens even when the event is not playing, while a
    // refused activation skips the playing query.
    if (TakeCountedActivation(*this, countdown) && EventIsPlaying(*eventName, playing))
        SendAudio(AudioCommand::StopEvent, eventName->str(), -1.0f, *fade ? 1 : 0);
}

} // namespace Vesk
