#include "behaviours/RespawnBehavior.hpp"

#include "core/LoaderHooks.hpp"
#include "core/PrototypeRegistry.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RespawnBehavior> respawnPrototype;

const bool boundsHooked = [] {
    GetLoaderHooks().giveLevelBounds = &GiveLevelBounds;
    return true;
}();

} // namespace

void GiveLevelBounds(GameObject& object, const std::array<float, 4>& bounds)
{
    for (Component* component : object.components)
    {
        if (auto* respawn = dynamic_cast<RespawnBehavior*>(component))
            respawn->SetLevelBounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    }
}

} // namespace Vesk
