/*
 * Turns a tile map's grid of numbers into one game object per filled cell, and such objects back
 * into a grid. ExpandTileMap reads the record, plans the tiles and then makes them; each tile
 * points to its record, by which FoldTileMaps gathers the tiles again from their current
 * positions. In both directions 0 is an empty cell and a value v stands for frame v - 1. Rows
 * count downwards while world y grows upwards, so the row changes sign between the two.
 */
#include "core/TileMap.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <map>
#include <string>

#include "core/GameObject.hpp"
#include "core/LoaderHooks.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

// The largest grid a fold writes.
constexpr long long MaxFoldedCells = 1 << 22;

// Stores a folded grid in the record: start cell, columns and the cells row by row (0 where empty).
void Refill(TileMapRecord& record, int minColumn, int maxColumn, int minRow, int maxRow,
            const std::map<std::pair<int, int>, int>& cells)
{
    // Both ends are inclusive: columns 2 to 4 and rows 1 to 2 give 3 columns and 6 values, with
    // row 1, column 3 at index 1.
    record.Columns() = maxColumn - minColumn + 1;
    record.Column() = minColumn;
    record.Row() = minRow;
    record.tiles.clear();
    for (int row = minRow; row <= maxRow; ++row)
    {
        for (int column = minColumn; column <= maxColumn; ++column)
        {
            auto cell = cells.find({row, column});
            record.tiles.push_back(cell == cells.end() ? 0 : cell->second);
        }
    }
}

} // namespace

const PropertyTable<TileMapKey>& TileMapRecord::Table()
{
    static const PropertyTable<TileMapKey> table{
        FieldPair(TileMapKey::Index, "Index", "Column", 0, "Row", 0),
        FieldPair(TileMapKey::Scale, "Scale", "Width", 0.0f, "Height", 0.0f),
        Field(TileMapKey::Columns, "Columns", 1),
    };
    return table;
}

TileMapRecord::TileMapRecord() = default;

const Hash_String& TileMapColliderName()
{
    static const Hash_String name("TileMap");
    return name;
}

std::string TileName(const std::string& archetypeName, int column, int row)
{
    // Copied into a string, because the view points into a writer that ends with this statement.
    return std::string(TileNameWriter(archetypeName).Name(column, row));
}

TileNameWriter::TileNameWriter(const std::string& archetypeName) : prefix_(archetypeName.size())
{
    // The longest suffix is 23 characters, two numbers of 11 and the x, so names fit without
    // growing the text.
    text_.reserve(prefix_ + 24);
    text_ = archetypeName;
}

// The view points into text_ and holds only until the next call on this writer. For archetype
// "Wall", column 3 and row 2 give "Wall3x-2".
std::string_view TileNameWriter::Name(int column, int row)
{
    // Both numbers fit: at most 11 characters for an int and 20 for the negated row.
    char digits[48];
    char* end = std::to_chars(digits, digits + 16, column).ptr;
    *end = 'x';
    // -row in a wider type, so that the negation cannot overflow.
    end = std::to_chars(end + 1, digits + sizeof digits, -static_cast<long long>(row)).ptr;
    // Cuts off the numbers of the previous call and keeps the archetype name.
    text_.resize(prefix_);
    text_.append(digits, end);
    return text_;
}

// Gives the cell whose centre is nearest, with centres at whole multiples of the cell size. With
// width 2, x = 6 gives u = 2.5 and cell 3, and x = -4 gives u = -2.5 and cell -2. The y index
// keeps the sign of y, so the caller negates it to get a row.
TileCell CellOf(float x, float y, float width, float height)
{
    auto index = [](float u) {
        // Saturating: a zero cell size or a far position must not make an undefined conversion.
        if (std::isnan(u))
            return 0;
        const double whole = std::trunc(static_cast<double>(u)) + (u >= 0.0f ? 1.0 : 0.0);
        // Half the int range leaves room to negate an index.
        return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN / 2), static_cast<double>(INT_MAX / 2)));
    };
    return {index((x - width / 2.0f) / width), index((y - height / 2.0f) / height)};
}

void ExpandTileMap(SceneBuffer& buffer, GameObject& archetype, const nlohmann::json& element,
                   const std::array<float, 4>& levelBounds)
{
    auto* record = new TileMapRecord;
    record->archetype = &archetype;
    buffer.tileMaps.push_back(record); // owned by the buffer from here on, whatever follows throws
    record->properties.DeserializeAll(element);
    ReadIntVector(element, "Tiles", record->tiles);
    // The column count divides the tile index below, so zero must not get through.
    if (record->Columns() < 1)
    {
        Trace("Tile map of " + archetype.Name().str() + " has \"Columns\" below 1; it is read as 1.", 2);
        record->Columns() = 1;
    }
    // A negative value would turn into a huge frame number when v - 1 becomes unsigned.
    if (std::any_of(record->tiles.begin(), record->tiles.end(), [](int v) { return v < 0; }))
    {
        Trace("Tile map of " + archetype.Name().str() + " has negative tiles; they are read as empty cells.", 2);
        for (int& v : record->tiles)
            v = std::max(v, 0);
    }

    const LoaderHooks& hooks = GetLoaderHooks();
    const int columns = record->Columns();
    const float width = record->Width(), height = record->Height();
    // The tiles to make, in the map's order: cell and sheet frame.
    struct Planned
    {
        int column, row;
        unsigned frame;
        std::uint32_t hash;
    };
    std::vector<Planned> plan;
    plan.reserve(static_cast<std::size_t>(
        std::count_if(record->tiles.begin(), record->tiles.end(), [](int v) { return v != 0; })));
    for (std::size_t i = 0; i < record->tiles.size(); ++i)
    {
        const int v = record->tiles[i];
        if (v == 0)
            continue;
        // The grid runs row by row from the start cell: with 3 columns starting at column 5, row
        // 2, index 4 is column 6, row 3. The sums are 64-bit so that a start near the int limits
        // cannot overflow.
        const long long cell = static_cast<long long>(record->Column()) + static_cast<long long>(i % columns);
        const long long rowCell = static_cast<long long>(record->Row()) + static_cast<long long>(i / columns);
        // The same limits as in CellOf.
        if (cell < INT_MIN / 2 || cell > INT_MAX / 2 || rowCell < INT_MIN / 2 || rowCell > INT_MAX / 2)
        {
            Trace("Tile map of " + archetype.Name().str() + " reaches beyond the grid; a tile is left out.", 1);
            continue;
        }
        plan.push_back({static_cast<int>(cell), static_cast<int>(rowCell), static_cast<unsigned>(v - 1), 0});
    }
    buffer.objects.reserve(buffer.objects.size() + plan.size());

    // Each tile's name is looked up in the name cache, whose entries a map's worth of new objects has long
    // pushed out of the processor's cache: the look-ups are asked for some tiles ahead (the entry, then
    // the text it points at), while the tiles before are made.
    constexpr std::size_t Ahead = 4, Ring = 16;
    // While tile k is made, names k to k + 8 are in use. They need nine different slots, or a name
    // asked for ahead would overwrite one not yet given to its tile.
    static_assert(Ring > 2 * Ahead);
    std::array<std::string, Ring> ring;
    TileNameWriter aheadNames(archetype.Name().str());
    const auto askEntry = [&](std::size_t k) {
        std::string& name = ring[k % Ring];
        name.assign(aheadNames.Name(plan[k].column, plan[k].row));
        plan[k].hash = Hash_String::PrefetchEntry(name);
    };
    // The main loop asks for entries from tile 8 on and for texts from tile 4 on, so the first
    // ones are asked for here.
    for (std::size_t k = 0; k < std::min(plan.size(), 2 * Ahead); ++k)
        askEntry(k);
    for (std::size_t k = 0; k < std::min(plan.size(), Ahead); ++k)
        Hash_String::PrefetchText(plan[k].hash);

    for (std::size_t k = 0; k < plan.size(); ++k)
    {
        if (k + 2 * Ahead < plan.size())
            askEntry(k + 2 * Ahead);
        // The hash is already there: the entry was asked for four tiles earlier, or before the
        // loop.
        if (k + Ahead < plan.size())
            Hash_String::PrefetchText(plan[k + Ahead].hash);
        const Planned& at = plan[k];
        auto* tile = new GameObject(archetype);
        if (hooks.showTileFrame)
            hooks.showTileFrame(*tile, at.frame);
        if (auto* transform = tile->GetComponent<Transform>())
        {
            // Row 2 at height 32 lies at y = -64.
            transform->position = {static_cast<float>(at.column) * width, -static_cast<float>(at.row) * height};
            *transform->width = width;
            *transform->height = height;
            transform->ComputeBoundingRadius();
            transform->dirty = true;
            transform->UpdateMatrix();
        }
        tile->SetName(Hash_String(ring[k % Ring]));
        tile->SetArchetypeName(archetype.Name());
        // This link is what lets a save recognise the tile and fold it into its map.
        tile->tileMap = record;
        if (hooks.giveLevelBounds)
            hooks.giveLevelBounds(*tile, levelBounds);
        if (!buffer.AddObject(tile, false))
            tile->Destroy();
    }
}

std::vector<nlohmann::json> FoldTileMaps(SceneBuffer& buffer)
{
    struct Fold
    {
        int minColumn, maxColumn, minRow, maxRow;
        std::map<std::pair<int, int>, int> cells; // (row, column) -> tile value
    };
    const LoaderHooks& hooks = GetLoaderHooks();
    std::map<const TileMapRecord*, Fold> folds;
    for (const TileMapRecord* record : buffer.tileMaps)
    {
        // The box starts at the record's own start cell and only grows, so the map's corner never
        // moves inwards when tiles there are gone.
        Fold fold{record->Column(), record->Column(), record->Row(), record->Row(), {}};
        // A map that has lost all its tiles is thus written as one empty cell.
        fold.cells[{record->Row(), record->Column()}] = 0;
        folds.emplace(record, std::move(fold));
    }

    for (GameObject* object : buffer.objects)
    {
        // Objects without a map, or of a map not in this buffer, find nothing here.
        auto found = folds.find(object->tileMap);
        if (found == folds.end() || object->Name() == TileMapColliderName())
            continue;
        auto* transform = object->GetComponent<Transform>();
        if (!transform)
            continue;
        const TileMapRecord& record = *found->first;
        Fold& fold = found->second;
        // The world position is read next, so pending changes have to be worked in first.
        if (transform->dirty)
            transform->UpdateMatrix();
        const glm::vec2 at = transform->WorldPosition();
        const TileCell cell = CellOf(at.x, at.y, record.Width(), record.Height());
        // Undoes the sign from ExpandTileMap: y = -64 at height 32 gives index -2 and row 2.
        const int column = cell.column, row = -cell.yIndex;
        fold.minColumn = std::min(fold.minColumn, column);
        fold.maxColumn = std::max(fold.maxColumn, column);
        fold.minRow = std::min(fold.minRow, row);
        fold.maxRow = std::max(fold.maxRow, row);
        const std::optional<unsigned> frame = hooks.tileFrame ? hooks.tileFrame(*object) : std::nullopt;
        // When two tiles lie on one cell, the later in the object list wins. A tile without a
        // frame has widened the box but writes no value.
        if (frame)
            fold.cells[{row, column}] = static_cast<int>(*frame) + 1;
    }

    std::vector<nlohmann::json> elements;
    for (TileMapRecord* record : buffer.tileMaps)
    {
        const Fold& fold = folds.at(record);
        // Widened before the subtraction, which could overflow an int.
        const long long width = static_cast<long long>(fold.maxColumn) - fold.minColumn + 1;
        const long long height = static_cast<long long>(fold.maxRow) - fold.minRow + 1;
        // The limit is 4194304 cells, so 2048 by 2048 is still folded.
        if (width * height > MaxFoldedCells)
        {
            // Tiles spread that far apart would make a grid too large to write: the map keeps its last
            // saved (or loaded) grid.
            Trace("Tile map of " + (record->archetype ? record->archetype->Name().str() : std::string()) +
                      " spans too many cells to fold; its grid is written as it was loaded.",
                  1);
        }
        else
        {
            Refill(*record, fold.minColumn, fold.maxColumn, fold.minRow, fold.maxRow, fold.cells);
        }
        // Comes after Refill, so that the start cell and column count written match the tiles.
        nlohmann::json element = record->properties.SerializeAll();
        element["Archetype"] = record->archetype ? record->archetype->Name().str() : std::string();
        element["Tiles"] = record->tiles;
        elements.push_back(std::move(element));
    }
    return elements;
}

} // namespace Vesk
