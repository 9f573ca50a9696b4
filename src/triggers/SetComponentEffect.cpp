/*
 * Activate finds one component of the owner by family and hands it the configured value. It keeps
 * no state between activations.
 */
#include "triggers/SetComponentEffect.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, SetComponentEffect> setComponentPrototype;

} // namespace

const Hash_String& SetComponentEffect::TypeName()
{
    static const Hash_String type("SetComponent");
    return type;
}

const PropertyTable<SetComponentKey>& SetComponentEffect::Table()
{
    // With "Enable" false by default, data that omit it make the effect disable the component.
    static const PropertyTable<SetComponentKey> table{
        Field(SetComponentKey::Component, "Component", Hash_String("")),
        Field(SetComponentKey::Enable, "Enable", false),
    };
    return table;
}

void SetComponentEffect::Activate()
{
    if (Component* component = owner ? owner->FindComponent(*family) : nullptr)
        component->SetEnabled(*enable);
}

} // namespace Vesk
