#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Hash_String.hpp"
#include "core/PropertyTable.hpp"

namespace Vesk
{

class GameObject;
class SceneBuffer;

enum class TileMapKey
{
    Index,
    Scale,
    Columns
};

// One tile map of a loaded level: its start cell ("Index" Column, Row), cell size ("Scale" Width,
// Height), cells per row ("Columns"), the row-major tile list (0 empty, v > 0 shows sheet frame v - 1)
// and the archetype its tiles are copied from (not owned; in the same buffer). Owned by its buffer.
class TileMapRecord
{
public:
    TileMapRecord();
    TileMapRecord(const TileMapRecord&) = delete;
    TileMapRecord& operator=(const TileMapRecord&) = delete;

    // "Index" {"Column" 0, "Row" 0}, "Scale" {"Width" 0, "Height" 0}, "Columns" 1.
    static const PropertyTable<TileMapKey>& Table();

    int& Column() const { return *column; }
    int& Row() const { return *row; }
    float& Width() const { return *width; }
    float& Height() const { return *height; }
    int& Columns() const { return *columns; }

    PropertySet<TileMapKey> properties{Table()};
    std::vector<int> tiles;
    GameObject* archetype = nullptr;

private:
    Bound<int> column = properties.Bind<int>(TileMapKey::Index);
    Bound<int> row = properties.Bind(TileMapKey::Index, &PropertyPair<int, int>::second);
    Bound<float> width = properties.Bind<float>(TileMapKey::Scale);
    Bound<float> height = properties.Bind(TileMapKey::Scale, &PropertyPair<float, float>::second);
    Bound<int> columns = properties.Bind<int>(TileMapKey::Columns);
};

// The name of the tile at column c, row r: the archetype's name, c, "x", then -r.
std::string TileName(const std::string& archetypeName, int column, int row);

// Writes the tile names of one archetype, one after another, without building the prefix again.
class TileNameWriter
{
public:
    explicit TileNameWriter(const std::string& archetypeName);
    // TileName(archetypeName, column, row); the view is valid until the next call.
    std::string_view Name(int column, int row);

private:
    std::string text_;
    std::size_t prefix_;
};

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
