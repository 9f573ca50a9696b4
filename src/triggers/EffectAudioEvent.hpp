#pragma once

#include <cstdint>

#include "core/Effect.hpp"
#include "triggers/PanelIdentity.hpp"

namespace Vesk
{

enum class AudioEventKey
{
    EventName
};

// "AudioEvent": starts the event "EventName" (audio command 0) unless the audio system says it is
// already playing (audio command 2, answered into `playing`). "Timer" counts activations and "DoOnce"
// allows only the first activation to act (TakeCountedActivation). Needs no owner. Main thread only
// (built on the loading task).
class EffectAudioEvent : public ComponentBase<EffectAudioEvent, Effect, AudioEventKey>
{
public:
    EffectAudioEvent() : ComponentBase(TypeName()) {}
    // The activation countdown starts again at "Timer"; not activated, playing 0.
    EffectAudioEvent(const EffectAudioEvent& other) : ComponentBase(other) {}
    EffectAudioEvent(const EffectAudioEvent& prototype, const nlohmann::json& object) : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "EventName" "".
    static const PropertyTable<AudioEventKey>& Table();

    // "Event Name:" with its field (committed on Enter). Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;
    void Activate() override;

    Bound<Hash_String> eventName = Bind<Hash_String>(AudioEventKey::EventName);
    float countdown = *timer;
    std::int32_t playing = 0;
    PanelIdentity panelIdentity;
};

} // namespace Vesk
