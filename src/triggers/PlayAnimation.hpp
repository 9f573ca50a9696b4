#pragma once

#include "core/Effect.hpp"
#include "core/PropertyPair.hpp"

namespace Vesk
{

enum class PlayAnimationKey
{
    Animation,
    Loop,
    Speed,
    RandomStartupDelay
};

// "PlayAnimation": plays "Animation" on the owner's AnimationSequence and AnimationSpine after a delay
// drawn at each activation from "RandomStartupDelay" {"Min", "Max"} (seconds; Min >= Max gives Min, a
// Max above 0 a draw from [Min, Max] with the inclusive RandomRange, otherwise the last delay stays).
// The delay counts down in the effect's updates; when it falls below zero the sequence is switched and
// played, and the Spine animation is set with "Loop" and the time scale "Speed", unless the skeleton
// is still playing another pass. With "Loop" the Spine step is repeated at every later update, so the
// animation is applied again whenever a pass completes. "Timer", "DoOnce" and `activated` are unused.
// Main thread only (built on the loading task).
class PlayAnimation : public ComponentBase<PlayAnimation, Effect, PlayAnimationKey>
{
public:
    using DelayPair = PropertyPair<float, float>;

    PlayAnimation() : ComponentBase(TypeName()) {}
    // Own values copied; not armed, delay 0.
    PlayAnimation(const PlayAnimation& other) : ComponentBase(other) {}
    PlayAnimation(const PlayAnimation& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();
    // "Animation" "", "Loop" true, "Speed" 1, "RandomStartupDelay" {"Min" 0, "Max" 0}.
    static const PropertyTable<PlayAnimationKey>& Table();
    void Start() override {}
    // Counts the delay down and starts or keeps up the animation.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // A collapsing header "PlayAnimation" with "Loop: ", "Speed: ", the delay's "Min: " and "Max: ", and
    // "Animation: " (stored when Enter is pressed). Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;
    // Arms the effect and draws the delay; nothing without an owner.
    void Activate() override;

    bool EqualsAll(const PlayAnimation& other) const
    {
        return &other == this ||
               (properties.Equals(other.properties) && TriggerPart::properties.Equals(other.TriggerPart::properties));
    }
    bool NotEqualsAll(const PlayAnimation& other) const { return !EqualsAll(other); }

    Bound<Hash_String> animation = Bind<Hash_String>(PlayAnimationKey::Animation);
    Bound<bool> loop = Bind<bool>(PlayAnimationKey::Loop);
    Bound<float> speed = Bind<float>(PlayAnimationKey::Speed);
    Bound<float> delayMin = Bind<float>(PlayAnimationKey::RandomStartupDelay);
    Bound<float> delayMax = Bind(PlayAnimationKey::RandomStartupDelay, &DelayPair::second);
    float delay = 0.0f;
    bool armed = false;

private:
    void SpineStep();
};

} // namespace Vesk
