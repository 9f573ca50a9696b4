#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

enum class SetComponentKey
{
    Component,
    Enable
};

// "SetComponent": gives the owner's first component of the family "Component" ("Sprite", "Collider",
// "Behavior", ...) the "Enabled" value "Enable"; later components of that family are left alone. Nothing
// without an owner or a component of that family. "Timer", "DoOnce" and `activated` are not used; its
// panel is empty. Main thread only (built on the loading task).
class SetComponentEffect : public ComponentBase<SetComponentEffect, Effect, SetComponentKey>
{
public:
    SetComponentEffect() : ComponentBase(TypeName()) {}
    SetComponentEffect(const SetComponentEffect& other) : ComponentBase(other) {}
    SetComponentEffect(const SetComponentEffect& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Component" "", "Enable" false.
    static const PropertyTable<SetComponentKey>& Table();

    void Activate() override;

    Bound<Hash_String> family = Bind<Hash_String>(SetComponentKey::Component);
    Bound<bool> enable = Bind<bool>(SetComponentKey::Enable);
};

} // namespace Vesk
