#pragma once

#include <cstdint>

#include "core/Effect.hpp"
#include "triggers/PanelIdentity.hpp"

namespace Vesk
{

enum class StopAudioEventKey
{
    EventName,
    Fade
};

// "StopAudioEvent": stops the event "EventName" (audio command 4, carrying "Fade" as its integer) when
// the audio system says it is playing (audio command 2, answered into `playing`). "Timer" and "DoOnce" act
// as for AudioEvent (TakeCountedActivation). Needs no owner. Main thread only (built on the loading task).
class StopEffectAudioEvent : public ComponentBase<StopEffectAudioEvent, Effect, StopAudioEventKey>
{
public:
    StopEffectAudioEvent() : ComponentBase(TypeName()) {}
    // The activation countdown starts again at "Timer"; not activated, playing 0.
    StopEffectAudioEvent(const StopEffectAudioEvent& other) : ComponentBase(other) {}
    StopEffectAudioEvent(const StopEffectAudioEvent& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "EventName" "", "Fade" false.
    static const PropertyTable<StopAudioEventKey>& Table();

    // "Collide with Object:" with the event's field (committed on Enter) and the checkbox "Fade". Needs a
    // Dear ImGui frame.
    void EditorWindow(unsigned index) override;
    void Activate() override;

    Bound<Hash_String> eventName = Bind<Hash_String>(StopAudioEventKey::EventName);
    Bound<bool> fade = Bind<bool>(StopAudioEventKey::Fade);
    float countdown = *timer;
    std::int32_t playing = 0;
    PanelIdentity panelIdentity;
};

} // namespace Vesk
