#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

// "Destroy": marks the owner dead; the game logic system deletes it at the start of its next update, so
// the object, its components and this effect stay valid until then, and firing again before that changes
// nothing. Nothing without an owner. No properties of its own; "Timer", "DoOnce" and `activated` are not
// used; its panel is empty. Main thread only (built on the loading task).
class DestroyEffect : public ComponentBase<DestroyEffect, Effect>
{
public:
    DestroyEffect() : ComponentBase(TypeName()) {}
    DestroyEffect(const DestroyEffect& other) : ComponentBase(other) {}
    DestroyEffect(const DestroyEffect& prototype, const nlohmann::json& object) : ComponentBase(prototype, object) {}

    static const Hash_String& TypeName();

    void Activate() override;
};

} // namespace Vesk
