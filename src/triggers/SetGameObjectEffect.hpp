#pragma once

#include "core/Effect.hpp"

namespace Vesk
{

enum class SetGameObjectKey
{
    Enable
};

// "SetGameObject": sets the owner's started flag to "Enable". An object that is not started is neither
// updated nor drawn, its own triggers included, so nothing on the object can start it again; starting it
// does not run the components' Start again. Nothing without an owner. "Timer", "DoOnce" and `activated`
// are not used; its panel is empty. Main thread only (built on the loading task).
class SetGameObjectEffect : public ComponentBase<SetGameObjectEffect, Effect, SetGameObjectKey>
{
public:
    SetGameObjectEffect() : ComponentBase(TypeName()) {}
    SetGameObjectEffect(const SetGameObjectEffect& other) : ComponentBase(other) {}
    SetGameObjectEffect(const SetGameObjectEffect& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Enable" false.
    static const PropertyTable<SetGameObjectKey>& Table();

    void Activate() override;

    Bound<bool> enable = Bind<bool>(SetGameObjectKey::Enable);
};

} // namespace Vesk
