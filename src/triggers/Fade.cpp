/*
 * Ramps the alpha of the owner's sprite over time: activation captures the sprite, and updates
 * move the alpha until the time runs out.
 */
#include "triggers/Fade.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, Fade> fadePrototype;

} // namespace

const Hash_String& Fade::TypeName()
{
    static const Hash_String type("Fade");
    return type;
}

const PropertyTable<FadeKey>& Fade::Table()
{
    static const PropertyTable<FadeKey> table{
        Field(FadeKey::Time, "Time", 1.0f),
        Field(FadeKey::In, "In", true),
    };
    return table;
}

void Fade::Activate()
{
    if (!owner)
        return;
    remaining = *time;
    if (auto* sprite = dynamic_cast<Sprite*>(owner->FindComponent(Sprite::Family())))
    {
        target = sprite;
        // Shares the owner's alive flag, so Update can tell that the sprite is gone before
        // touching the pointer.
        ownerAlive = owner->alive;
    }
}

void Fade::Update(float dt)
{
    if (!Fading())
        return;
    remaining -= dt;
    // With "Time" 2 and 1.5 left the ratio is 0.75, giving alpha 0.25 when fading in. The zero
    // case avoids dividing by zero.
    const float ratio = *time == 0.0f ? 1.0f : std::min(*time, std::max(remaining, 0.0f)) / *time;
    const float alpha = *fadeIn ? 1.0f - ratio : ratio;
    target->SetColor({target->color[0], target->color[1], target->color[2], alpha});
    // At exactly 0 the end value is already set, but the fade ends one update later.
    if (remaining < 0.0f)
    {
        target = nullptr;
        ownerAlive.reset();
    }
}

} // namespace Vesk
