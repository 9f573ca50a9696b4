#include "physics/TileMapCollider.hpp"

#include "core/ComponentRegistry.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, TileMapCollider> tileMapColliderPrototype;

} // namespace
} // namespace Vesk
