#pragma once

#include <array>
#include <optional>

namespace Vesk
{

class GameObject;
class TileMapRecord;

// The steps of building a level's objects that belong to the layers above core. Each layer fills in its
// own from a static initialiser (before main): behaviours the level bounds, physics the tile-map
// collider, render the tiles' sheet frames. The level loader calls them on the loading task, so each must
// touch only the objects it is given. A step no layer filled in is skipped: a program without that layer
// loads levels without it.
struct LoaderHooks
{
    // Gives an object the level bounds (left, right, bottom, top) read from the level's camera borders.
    void (*giveLevelBounds)(GameObject& object, const std::array<float, 4>& bounds) = nullptr;
    // Whether a tile map of this archetype collides (its sprite is drawn in the "Midground" layer).
    bool (*tileMapCollides)(const GameObject& archetype) = nullptr;
    // The collider object of a colliding map (owned by the caller), or null.
    GameObject* (*buildTileMapCollider)(const TileMapRecord& record) = nullptr;
    // The sheet frame a tile shows, or nothing when its first sprite is not a sheet.
    std::optional<unsigned> (*tileFrame)(const GameObject& tile) = nullptr;
    // Makes a new tile show a sheet frame (nothing when its first sprite is not a sheet).
    void (*showTileFrame)(GameObject& tile, unsigned frame) = nullptr;
};

// The one set of hooks, filled in before main and only read afterwards.
LoaderHooks& GetLoaderHooks();

} // namespace Vesk
