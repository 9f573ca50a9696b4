/*
 * Answers collisions between a moving rectangle and a grid of solid tiles stored as bits. Collide
 * turns the mover's position into a cell, merges the solid tiles around it into rectangles with
 * MergeInto, converts each to a world box with RectBox and sweeps the mover against those it
 * overlaps. Merging leaves fewer inner edges for the mover to catch on. The grid fields must be
 * filled in before any query; until then HasTiles is false and the queries that depend on it come
 * back empty.
 */
#include "physics/TileMapCollider.hpp"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/ComponentLookup.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, TileMapCollider> tileMapColliderPrototype;

// A grid coordinate from a float: NaN gives 0 and the value is kept within +-2^29, so sums and
// differences of two of them stay within int.
int GridInt(double value)
{
    constexpr double limit = 536870912.0;
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast because converting an out-of-range floating-point value to
    // int is undefined behaviour.
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// round() with halves away from zero, then towards an int.
int RoundToInt(float value) { return GridInt(std::round(static_cast<double>(value))); }
int FloorToInt(float value) { return GridInt(std::floor(static_cast<double>(value))); }
int CeilToInt(float value) { return GridInt(std::ceil(static_cast<double>(value))); }
int TruncToInt(float value) { return GridInt(std::trunc(static_cast<double>(value))); }

struct Run
{
    // First and last cell, both inclusive. A run starts as part of one row and grows downwards
    // when equal runs are stacked on it.
    int startColumn, startRow, endColumn, endRow;
    // Set once another run has absorbed this one. Marking instead of erasing keeps the indices of
    // the merge loops valid.
    bool removed = false;
};

} // namespace

const Hash_String& TileMapCollider::TypeName()
{
    static const Hash_String type("TileMap");
    return type;
}

TileMapCollider::TileMapCollider()
    : ComponentBase(ColliderShapeConversion(ColliderShape::TileMap, TypeName().str()))
{
}

bool TileMapCollider::Bit(int column, int row) const
{
    // The row must be within bitRows, which callers check first; a column past the stored words
    // reads as empty. Column 37 is bit 5 of word 1.
    const auto& bits = bitRows[static_cast<std::size_t>(row)];
    const auto word = static_cast<std::size_t>(column) / 32;
    return word < bits.size() && ((bits[word] >> (static_cast<unsigned>(column) % 32)) & 1u) != 0;
}

bool TileMapCollider::IsSolid(Cell cell) const
{
    if (!HasTiles() || cell.row < 0 || cell.row >= rowCount || cell.column < 0 || cell.column >= columnCount)
        return false;
    // The counts come from the loader; never read beyond the rows actually held.
    if (static_cast<std::size_t>(cell.row) >= bitRows.size())
        return false;
    return Bit(cell.column, cell.row);
}

std::array<TileMapCollider::Cell, 4> TileMapCollider::TileBounds(glm::vec2 point, glm::vec2 size) const
{
    // The matrix already flips y, so grid rows grow downwards without a further negation here.
    const glm::vec4 grid = worldToGrid * glm::vec4(point.x, point.y, 0.0f, 1.0f);
    const int c = RoundToInt(grid.x) - TruncToInt(gridOrigin.x);
    const int r = RoundToInt(grid.y) - TruncToInt(gridOrigin.y);
    // Half extents round up, so the corners never fall short of the box: a width of 3 tiles gives
    // ceil(1.5) = 2 columns each side. A zero tile size gives 0 instead of a division by zero.
    const int hc = tileWidth != 0.0f ? CeilToInt(size.x / tileWidth * 0.5f) : 0;
    const int hr = tileHeight != 0.0f ? CeilToInt(size.y / tileHeight * 0.5f) : 0;
    return {Cell{c - hc, r + hr}, Cell{c + hc, r + hr}, Cell{c + hc, r - hr}, Cell{c - hc, r - hr}};
}

std::set<std::pair<int, int>> TileMapCollider::TilesInArea(glm::vec2 point, glm::vec2 size) const
{
    std::set<std::pair<int, int>> cells;
    if (!HasTiles())
        return cells;
    const glm::vec4 grid = worldToGrid * glm::vec4(point.x, point.y, 0.0f, 1.0f);
    const int c = FloorToInt(grid.x) - TruncToInt(gridOrigin.x);
    const int r = FloorToInt(grid.y) - TruncToInt(gridOrigin.y);
    const int hc = CeilToInt(size.x / tileWidth * 0.5f);
    const int hr = CeilToInt(size.y / tileHeight * 0.5f);
    // Clipping to the grid also bounds the set for huge sizes. With c = 5 and a width of 2 tiles,
    // hc is 1 and columns 4 and 5 are listed.
    const int firstRow = std::max(r - hr, 0), lastRow = std::min(r + hr, rowCount); // last excluded
    const int firstColumn = std::max(c - hc, 0), lastColumn = std::min(c + hc, columnCount);
    for (int row = firstRow; row < lastRow; ++row)
    {
        for (int column = firstColumn; column < lastColumn; ++column)
            cells.emplace(row, column);
    }
    return cells;
}

std::vector<TileRect> TileMapCollider::MergeSolidTiles(int column, int row, int halfColumns, int halfRows) const
{
    std::vector<TileRect> rects;
    MergeInto(column, row, halfColumns, halfRows, rects);
    return rects;
}

void TileMapCollider::MergeInto(int column, int row, int halfColumns, int halfRows, std::vector<TileRect>& rects) const
{
    // Cleared before the early return, so a list reused by the caller never keeps rectangles from
    // an earlier call.
    rects.clear();
    if (!HasTiles())
        return;
    // Cells outside the grid are skipped, so the scan is clipped to it (64-bit: the window may be huge).
    const long long firstRow = std::max<long long>(static_cast<long long>(row) - halfRows, 0);
    const long long lastRow = std::min<long long>(static_cast<long long>(row) + halfRows, rowCount - 1);
    const long long firstColumn = std::max<long long>(static_cast<long long>(column) - halfColumns, 0);
    const long long lastColumn = std::min<long long>(static_cast<long long>(column) + halfColumns, columnCount - 1);

    // IsSolid for columns inside the grid: rows outside it, or beyond the bit rows held, are empty.
    const long long lastHeldRow = std::min<long long>(static_cast<long long>(bitRows.size()), rowCount) - 1;
    // Checks rows only, since the scanned columns are already clipped. The row check is needed
    // because the interior test below asks for the rows just above and below the window, which may
    // lie off the grid.
    auto solid = [&](int j, long long r) { return r >= 0 && r <= lastHeldRow && Bit(j, static_cast<int>(r)); };

    // Reused between calls: every moving rectangle of every step merges a window of tiles.
    thread_local std::vector<Run> runs;
    runs.clear();
    for (long long i = firstRow; i <= lastRow; ++i)
    {
        const int r = static_cast<int>(i);
        for (long long jj = firstColumn; jj <= lastColumn; ++jj)
        {
            const int j = static_cast<int>(jj);
            if (!solid(j, i))
                continue;
            // An interior cell starts a new run, but the cells after it may extend that run. If
            // columns 1 to 4 are solid and only column 3 has solid cells above and below, the runs
            // are 1-2 and 3-4.
            const bool interior = solid(j, i - 1) && solid(j, i + 1);
            if (!interior && !runs.empty() && runs.back().endColumn == j - 1 && runs.back().endRow == r)
                runs.back().endColumn = j;
            else
                runs.push_back({j, r, j, r});
        }
    }

    // Runs come out in start-cell order (row, then column); a stable sort by length keeps that order
    // within each group. The windows are small: insertion sort, without the merge buffer.
    auto length = [](const Run& run) { return run.endColumn - run.startColumn; };
    for (std::size_t k = 1; k < runs.size(); ++k)
    {
        const Run moving = runs[k];
        std::size_t n = k;
        // The strict comparison keeps equal lengths in their original order, which the stacking
        // below relies on: a run that continues another one downwards always comes later in the
        // list.
        for (; n > 0 && length(runs[n - 1]) > length(moving); --n)
            runs[n] = runs[n - 1];
        runs[n] = moving;
    }
    for (std::size_t k = 0; k < runs.size(); ++k)
    {
        Run& run = runs[k];
        if (run.removed)
            continue;
        const int runLength = length(run);
        // Each absorbed run moves endRow down, so the search restarts for the next row. Single
        // cells in column 2 at rows 4, 5 and 6 become one rectangle: row 5 is absorbed first, then
        // row 6, then nothing matches and the loop ends.
        for (bool stacked = true; stacked;)
        {
            stacked = false;
            for (std::size_t n = k + 1; n < runs.size() && length(runs[n]) == runLength; ++n)
            {
                Run& below = runs[n];
                // Equal length and equal start column imply equal end column, so the union is an
                // exact rectangle.
                if (!below.removed && below.startColumn == run.startColumn && below.startRow == run.endRow + 1)
                {
                    run.endColumn = below.endColumn;
                    run.endRow = below.endRow;
                    below.removed = true;
                    stacked = true;
                    break;
                }
            }
        }
    }
    for (const Run& run : runs)
    {
        if (!run.removed)
            rects.push_back({run.startColumn, run.startRow, run.endColumn, run.endRow});
    }
}

std::pair<glm::vec2, glm::vec2> TileMapCollider::RectBox(const TileRect& rect) const
{
    // Cell centres lie on whole grid coordinates, and y is negated because rows count downwards.
    // With tile width 2 and origin 0, columns 3 to 4 give centre x 3.5 * 2 = 7 and width 4,
    // covering 5 to 9.
    const glm::vec2 centre(
        ((static_cast<float>(rect.firstColumn + rect.lastColumn) / 2.0f) + gridOrigin.x) * tileWidth,
        -(((static_cast<float>(rect.firstRow + rect.lastRow) / 2.0f) + gridOrigin.y) * tileHeight));
    const glm::vec2 size(static_cast<float>(rect.lastColumn - rect.firstColumn + 1) * tileWidth,
                         static_cast<float>(rect.lastRow - rect.firstRow + 1) * tileHeight);
    return {centre, size};
}

CollisionData TileMapCollider::Collide(Collider* mover, RigidBody*, Transform*)
{
    CollisionData data;
    // Both objects are filled in before the early returns, so a result without a hit still names
    // the pair.
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    Transform* moverTransform = PhysicsLookup::First<Transform>(data.other);
    if (!moverTransform)
        return data;
    // The world position is read from the matrix next, so pending changes have to be applied
    // first.
    if (moverTransform->dirty)
        moverTransform->UpdateMatrix();
    const glm::vec2 centre = moverTransform->WorldPosition();
    auto* moving = PhysicsLookup::As<RectangleCollider>(mover);
    if (!HasTiles() || !moving || mover->GetShape().value != ColliderShape::Rectangle)
        return data;

    // The inverse of RectBox for a single cell, which is why it rounds to nearest: with tile width
    // 2 and origin 0, x = 7.5 gives 3.75 and so column 4, which covers 7 to 9.
    const int column = RoundToInt(centre.x / tileWidth) - TruncToInt(gridOrigin.x);
    const int row = RoundToInt(-(centre.y / tileHeight)) - TruncToInt(gridOrigin.y);
    const glm::vec2 moverSize = moving->Size();
    // The extra cell covers the rounding of the centre. A mover 1.5 tiles wide gives 1 + 1 = 2
    // columns each side.
    const int halfColumns = FloorToInt(moverSize.x / tileWidth) + 1;
    const int halfRows = FloorToInt(moverSize.y / tileHeight) + 1;
    auto* body = PhysicsLookup::First<RigidBody>(owner);
    if (!body)
        return data;

    const glm::vec2 previous(moverTransform->previousPosition);
    const glm::vec2 mapMotion(*body->velocityX, *body->velocityY);
    CollisionResult accumulated;
    // Above any time SweptBoxFractions can leave, since it caps time at 1, so the first
    // overlapping rectangle always registers the hit.
    float bestTime = 1.1f;
    // Kept per thread so that its storage is reused from call to call; MergeInto empties it.
    thread_local std::vector<TileRect> rects;
    MergeInto(column, row, halfColumns, halfRows, rects);
    for (const TileRect& rect : rects)
    {
        const auto [boxCentre, boxSize] = RectBox(rect);
        // Tests the mover's current position, so only rectangles it touches at the end of its
        // motion are swept.
        if (!BoxesOverlap(boxCentre, boxSize, centre, moverSize))
            continue;
        CollisionResult one;
        SweptBoxFractions(boxSize, moverSize, boxCentre, previous, mapMotion, centre - previous, one);
        // Each side keeps its earliest contact, whichever rectangle it came from.
        for (int k = 0; k < 5; ++k)
            accumulated.fraction[k] = std::min(accumulated.fraction[k], one.fraction[k]);
        if (one.time < bestTime)
        {
            accumulated.hit = true;
            bestTime = one.time;
        }
    }
    data.result.hit = accumulated.hit;
    data.result.fraction = accumulated.fraction;
    return data;
}

CollisionData TileMapCollider::Detect(Collider* mover, RigidBody*)
{
    CollisionData data;
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    return data;
}

} // namespace Vesk
