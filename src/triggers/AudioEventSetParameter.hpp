#pragma once

#include "core/Effect.hpp"
#include "triggers/PanelIdentity.hpp"

namespace Vesk
{

enum class AudioParameterKey
{
    EventName,
    ParameterName,
    Value
};

// "AudioEventSetParameter": sets the parameter "ParameterName" of the event "EventName" to "Value" (audio
// command 7) at every activation; "Timer", "DoOnce" and `activated` are not used, and it needs no owner.
// Main thread only (built on the loading task).
class AudioEventSetParameter : public ComponentBase<AudioEventSetParameter, Effect, AudioParameterKey>
{
public:
    AudioEventSetParameter() : ComponentBase(TypeName()) {}
    AudioEventSetParameter(const AudioEventSetParameter& other) : ComponentBase(other) {}
    AudioEventSetParameter(const AudioEventSetParameter& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "EventName" "", "ParameterName" "", "Value" 0.
    static const PropertyTable<AudioParameterKey>& Table();

    // "Event Name:", "Parameter Name:" and "Value:", each with its field (committed on Enter). Needs a
    // Dear ImGui frame.
    void EditorWindow(unsigned index) override;
    void Activate() override;

    Bound<Hash_String> eventName = Bind<Hash_String>(AudioParameterKey::EventName);
    Bound<Hash_String> parameterName = Bind<Hash_String>(AudioParameterKey::ParameterName);
    Bound<float> value = Bind<float>(AudioParameterKey::Value);
    PanelIdentity panelIdentity;
};

} // namespace Vesk
