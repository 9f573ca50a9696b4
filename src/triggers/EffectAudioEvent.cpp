/*
 * Turns an activation into a request to play a named audio event, subject to the activation count
 * and to the event not playing already.
 */
#include "triggers/EffectAudioEvent.hpp"

#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"
#include "triggers/AudioEffectRules.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, EffectAudioEvent> audioEventPrototype;

} // namespace

const Hash_String& EffectAudioEvent::TypeName()
{
    static const Hash_String type("AudioEvent");
    return type;
}

const PropertyTable<AudioEventKey>& EffectAudioEvent::Table()
{
    static const PropertyTable<AudioEventKey> table{Field(AudioEventKey::EventName, "EventName", Hash_String(""))};
    return table;
}

void EffectAudioEvent::Activate()
{
    // The count is taken first, so a refused activation never queries the audio system, while one
    // that finds the event playing has still been counted.
    if (TakeCountedActivation(*this, countdown) && !EventIsPlaying(*eventName, playing))
        SendAudio(AudioCommand::PlayEvent, eventName->str());
}

} // namespace Vesk
