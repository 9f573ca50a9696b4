/*
 * Sends one audio command per activation, built from the three bound properties at that moment.
 * Nothing is kept between activations, so a changed property takes effect at the next one.
 */
#include "triggers/AudioEventSetParameter.hpp"

#include "core/AudioCommand.hpp"
#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, AudioEventSetParameter> audioParameterPrototype;

} // namespace

const Hash_String& AudioEventSetParameter::TypeName()
{
    // A function-local static is built on first use, so the prototype's constructor can call this
    // during static initialisation.
    static const Hash_String type("AudioEventSetParameter");
    return type;
}

const PropertyTable<AudioParameterKey>& AudioEventSetParameter::Table()
{
    static const PropertyTable<AudioParameterKey> table{
        Field(AudioParameterKey::EventName, "EventName", Hash_String("")),
        Field(AudioParameterKey::ParameterName, "ParameterName", Hash_String("")),
        Field(AudioParameterKey::Value, "Value", 0.0f),
    };
    return table;
}

void AudioEventSetParameter::Activate()
{
    // The value travels in the argument where EventIsPlaying passes -1, and the parameter name in
    // the last one given.
    SendAudio(AudioCommand::SetParameter, eventName->str(), *value, 0, parameterName->str());
}

} // namespace Vesk
