#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"
#include "core/PropertyPair.hpp"
#include "core/PropertyVariables.hpp"

namespace Vesk
{

class GameObject;
class SceneBuffer;

// One tile map of a loaded level: its start cell ("Index" Column, Row), cell size ("Scale" Width,
// Height), cells per row ("Columns"), the row-major tile list (0 empty, v > 0 shows sheet frame v - 1)
// and the archetype its tiles are copied from (not owned; in the same buffer). Owned by its buffer.
class TileMapRecord
{
public:
    TileMapRecord();
    TileMapRecord(const TileMapRecord&) = delete;
    TileMapRecord& operator=(const TileMapRecord&) = delete;

    // 0 "Index", 1 "Column", 2 "Row", 3 "Scale", 4 "Width", 5 "Height", 6 "Columns".
    static const std::string* PropertyNames(int key);

    int& Column() const { return properties.Get<PropertyPair<int, int>>(0)->first; }
    int& Row() const { return properties.Get<PropertyPair<int, int>>(0)->second; }
    float& Width() const { return properties.Get<PropertyPair<float, float>>(1)->first; }
    float& Height() const { return properties.Get<PropertyPair<float, float>>(1)->second; }
    int& Columns() const { return properties.Get<Property<int>>(2)->value; }

    PropertyVariables properties;
    std::vector<int> tiles;
    GameObject* archetype = nullptr;
};

// The name of the tile at column c, row r: the archetype's name, c, "x", then -r.
std::string TileName(const std::string& archetypeName, int column, int row);

// The cell (column, y index) of a world position on a grid of cells Width by Height; the row is the
// negated y index.
struct TileCell
{
    int column;
    int yIndex;
};
TileCell CellOf(float x, float y, float width, float height);

// Reads a tile-map element into a new record of the buffer and adds one tile object per non-empty cell
// (copies of the archetype placed on the grid, not attached). "Columns" below 1 reads as 1 and negative
// tiles as empty, each with a trace. Runs on the loading task for the back buffer.
void ExpandTileMap(SceneBuffer& buffer, GameObject& archetype, const nlohmann::json& element,
                   const std::array<float, 4>& levelBounds);

// "TileMap": the name of the collider object the loader adds for a colliding map (never folded back).
const Hash_String& TileMapColliderName();

// Folds the buffer's tile objects back into their maps (each record then describes the saved map) and
// answers the level elements of the maps, in list order.
std::vector<nlohmann::json> FoldTileMaps(SceneBuffer& buffer);

} // namespace Vesk
