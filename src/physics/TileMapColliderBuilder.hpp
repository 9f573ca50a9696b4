#pragma once

#include <vector>

#include "physics/TileMapCollider.hpp"

namespace Vesk
{

class GameObject;
class TileMapRecord;

// The solid cells of a tile list as bit rows of `columns` bits; entries after the last full row are
// ignored.
BitRows BuildBitRows(const std::vector<int>& tiles, int columns);

// The collider object of a map (null without an archetype): a GameObject "TileMap" with a Transform, the
// map's TileMapCollider and a static RigidBody. The level loader calls it, through its hooks, for the
// maps whose archetype's sprite is in the "Midground" layer; the caller owns the object.
GameObject* BuildTileMapCollider(const TileMapRecord& record);

} // namespace Vesk
