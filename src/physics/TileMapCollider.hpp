#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "physics/Collider.hpp"

namespace Vesk
{

// The solid cells of a tile map, one bit vector per grid row (bit k of row j set for a solid cell), in
// 32-bit words (bit k lives in word k / 32 at bit k % 32).
using BitRows = std::vector<std::vector<std::uint32_t>>;

// A rectangle of solid tiles, inclusive on all four sides.
struct TileRect
{
    int firstColumn;
    int firstRow;
    int lastColumn;
    int lastRow;

    bool operator==(const TileRect&) const = default;
};

// The collider of a level's tile map. The level loader makes it with the default constructor and gives it
// its grid field by field: tile size, world-to-grid matrix (world x to x / tileWidth, y to -y / tileHeight),
// origin (the map's start column and row), bit rows and their counts. Cells are (column, row) with rows
// counting downwards in the world; cell (c, r) covers the box centred at ((c + oX) * W, -((r + oY) * H)).
// It is never written to a level file, and one made from JSON or cloned has no grid. A collider with a
// tile width or height of 0 has no solid tiles.
class TileMapCollider : public ComponentBase<TileMapCollider, Collider>
{
public:
    struct Cell
    {
        int column;
        int row;

        bool operator==(const Cell&) const = default;
    };

    TileMapCollider();
    // The Collider part only: no grid.
    TileMapCollider(const TileMapCollider& other) : ComponentBase(other) {}
    TileMapCollider(const TileMapCollider& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    // "TileMap".
    static const Hash_String& TypeName();

    // Nothing is written and no panel is drawn: the loader builds the grid from the level's map.
    nlohmann::json SerializeDiff(const Component&) const override { return nullptr; }
    bool DrawImGui() override { return false; }
    NamedJson SerializeRelative(const Component&) const override { return NamedJson(); }
    NamedJson Serialize() const override { return NamedJson(); }
    bool IsInView(Transform*) override { return true; }

    // The solid tiles around a rectangular mover, merged, swept against the mover one by one; the
    // fractions are the least over every merged rectangle the mover overlaps. No hit without an owner
    // body, for other shapes and without solid tiles.
    CollisionData Collide(Collider* mover, RigidBody* moverBody, Transform* moverTransform) override;
    // Never a hit (tile maps are never the moving side).
    CollisionData Detect(Collider* mover, RigidBody* moverBody) override;

    // Whether the cell lies in the grid and is solid.
    bool IsSolid(Cell cell) const;
    // The four corner cells (bottom left, bottom right, top right, top left on screen) of a box of the
    // given size around a world point, from the nearest cell of the point; not clipped to the grid.
    std::array<Cell, 4> TileBounds(glm::vec2 point, glm::vec2 size) const;
    // The (row, column) pairs of the grid cells, solid or not, in the box of the given size around a
    // world point (from the cell the point lies in; upper bounds excluded).
    std::set<std::pair<int, int>> TilesInArea(glm::vec2 point, glm::vec2 size) const;
    // The solid cells within halfColumns and halfRows of (column, row), merged into rectangles: runs
    // along rows (a cell solid above and below always starts a run of its own), then runs of equal length
    // starting in the same column of consecutive rows stacked; ordered by run length, then start row, then
    // start column.
    std::vector<TileRect> MergeSolidTiles(int column, int row, int halfColumns, int halfRows) const;
    // The world box (centre, size) of a rectangle of tiles.
    std::pair<glm::vec2, glm::vec2> RectBox(const TileRect& rect) const;

    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    glm::mat4 worldToGrid{1.0f};
    glm::vec2 gridOrigin{0.0f};
    BitRows bitRows;
    int rowCount = 0;
    int columnCount = 0;

private:
    bool HasTiles() const { return tileWidth != 0.0f && tileHeight != 0.0f && rowCount > 0 && columnCount > 0; }
    bool Bit(int column, int row) const;
    // MergeSolidTiles into a list the caller keeps.
    void MergeInto(int column, int row, int halfColumns, int halfRows, std::vector<TileRect>& rects) const;
};

} // namespace Vesk
