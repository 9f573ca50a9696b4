#pragma once

#include "core/Effect.hpp"
#include "core/PropertyPair.hpp"

namespace Vesk
{

// "PlayAnimation": plays "Animation" on the owner's AnimationSequence and AnimationSpine after a delay
// drawn at each activation from "RandomStartupDelay" {"Min", "Max"} (seconds; Min >= Max gives Min, a
// Max above 0 a draw from [Min, Max] with the inclusive RandomRange, otherwise the last delay stays).
// The delay counts down in the effect's updates; when it falls below zero the sequence is switched and
// played, and the Spine animation is set with "Loop" and the time scale "Speed", unless the skeleton
// is still playing another pass. With "Loop" the Spine step is repeated at every later update, so the
// animation is applied again whenever a pass completes. "Timer", "DoOnce" and `activated` are unused.
// Main thread only (built on the loading task).
class PlayAnimation : public Effect
{
public:
    using DelayPair = PropertyPair<float, float>;

    PlayAnimation();
    // Own values copied; not armed, delay 0.
    PlayAnimation(const PlayAnimation& other);
    PlayAnimation(const PlayAnimation& prototype, const nlohmann::json& object);

    static const Hash_String& TypeName();
    // 0 "Animation", 1 "Loop", 2 "Speed", 3 "RandomStartupDelay", 4 "Min", 5 "Max".
    static const std::string* PropertyNames(int key);

    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new PlayAnimation(*this, object);
    }
    Component* Clone() const override { return new PlayAnimation(*this); }
    NamedJson Serialize() const override { return Typed(Effect::Serialize()); }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return Typed(Effect::SerializeRelative(archetype));
    }
    const PropertyVariables* OwnProperties() const override { return &own; }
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
        return &other == this || (own.Equals(other.own) && properties.Equals(other.properties));
    }
    bool NotEqualsAll(const PlayAnimation& other) const { return !EqualsAll(other); }

    PropertyVariables own;
    Hash_String* animation;
    bool* loop;
    float* speed;
    float* delayMin;
    float* delayMax;
    float delay = 0.0f;
    bool armed = false;

private:
    void BindValues();
    void SpineStep();
};

} // namespace Vesk
