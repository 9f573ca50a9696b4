#pragma once

#include <memory>

#include "core/Effect.hpp"

namespace Vesk
{

class Sprite;

enum class FadeKey
{
    Time,
    In
};

// "Fade": fades the owner's sprite (its first "Sprite" component; an Emitter is not one) in or out over
// "Time" seconds by ramping the alpha of its colour. Activate only arms it: it takes the sprite and the
// full "Time"; each later update of the effect takes the step off the remaining time and sets the alpha
// to the ratio of the time gone ("In") or left (not "In"); the update in which the remaining time goes
// below zero counts it as 0, so it sets the end value exactly (1 or 0), and ends the fade. A "Time" of 0 or less ends it at the
// first update with the starting value. An activation while fading starts again on the sprite found then;
// one that finds no sprite only resets the remaining time. "Timer", "DoOnce" and `activated` are not
// used; its panel is empty. Main thread only (built on the loading task).
class Fade : public ComponentBase<Fade, Effect, FadeKey>
{
public:
    Fade() : ComponentBase(TypeName()) {}
    // No target, remaining time 0.
    Fade(const Fade& other) : ComponentBase(other) {}
    Fade(const Fade& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();
    // "Time" 1, "In" true.
    static const PropertyTable<FadeKey>& Table();

    // Moves the alpha while a fade runs.
    void Update(float dt) override;
    void Activate() override;

    // Whether a fade is running.
    bool Fading() const { return target && ownerAlive && *ownerAlive; }

    Bound<float> time = Bind<float>(FadeKey::Time);
    Bound<bool> fadeIn = Bind<bool>(FadeKey::In);
    Sprite* target = nullptr;              // the owner's; used only while ownerAlive reads true
    std::shared_ptr<bool> ownerAlive;
    float remaining = 0.0f;
};

} // namespace Vesk
