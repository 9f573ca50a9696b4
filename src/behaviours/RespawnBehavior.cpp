#include "behaviours/RespawnBehavior.hpp"

#include "core/PrototypeRegistry.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RespawnBehavior> respawnPrototype;

} // namespace

const Hash_String& RespawnBehavior::TypeName()
{
    static const Hash_String type("RespawnBehavior");
    return type;
}

void GiveLevelBounds(GameObject& object, const std::array<float, 4>& bounds)
{
    for (Component* component : object.components)
    {
        // Every object of a level passes here: the family is compared before the cast.
        if (!component || component->GetName() != Behavior::Family())
            continue;
        if (auto* respawn = dynamic_cast<RespawnBehavior*>(component))
            respawn->SetLevelBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    }
}

} // namespace Vesk
