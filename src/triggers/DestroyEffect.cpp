/*
 * Destroys its owner indirectly: activation only sets a flag, so the activating call can still
 * return through the owner's components.
 */
#include "triggers/DestroyEffect.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, DestroyEffect> destroyPrototype;

} // namespace

const Hash_String& DestroyEffect::TypeName()
{
    static const Hash_String type("Destroy");
    return type;
}

void DestroyEffect::Activate()
{
    if (owner)
        owner->dead = true;
}

} // namespace Vesk
