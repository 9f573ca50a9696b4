/*
 * Activate writes the configured value straight into the owner's started flag and keeps no state
 * of its own. Since the default is false, data that omit "Enable" make the effect stop its owner.
 */
#include "triggers/SetGameObjectEffect.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, SetGameObjectEffect> setGameObjectPrototype;

} // namespace

const Hash_String& SetGameObjectEffect::TypeName()
{
    static const Hash_String type("SetGameObject");
    return type;
}

const PropertyTable<SetGameObjectKey>& SetGameObjectEffect::Table()
{
    static const PropertyTable<SetGameObjectKey> table{Field(SetGameObjectKey::Enable, "Enable", false)};
    return table;
}

void SetGameObjectEffect::Activate()
{
    if (owner)
        owner->started = *enable;
}

} // namespace Vesk
