#pragma once

#include "core/Component.hpp"
#include "core/PrototypeRegistry.hpp"

namespace Vesk
{

// The prototypes of the component classes objects hold. Its walk order (ascending unsigned hash of the
// type names) is the order of the components of every object read from the full form.
using ComponentRegistry = PrototypeRegistry<Component>;

// A new component of the type read from the object (prototype values where it has no member), owned by
// the caller; null for an unregistered type.
inline Component* CreateComponent(const Hash_String& typeName, const nlohmann::json& object)
{
    Component* prototype = ComponentRegistry::Global().Find(typeName);
    return prototype ? prototype->CreateFromJson(object) : nullptr;
}

} // namespace Vesk
