/*
 * Forwards an activation to the owner's Emitter within the same call, doing nothing when either is
 * absent.
 */
#include "triggers/Emit.hpp"

#include "core/GameObject.hpp"
#include "render/Emitter.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, Emit> emitPrototype;

} // namespace

const Hash_String& Emit::TypeName()
{
    static const Hash_String type("Emit");
    return type;
}

void Emit::Activate()
{
    if (!owner)
        return;
    if (auto* emitter = owner->GetComponent<Emitter>())
        emitter->Emit();
}

} // namespace Vesk
