// Tile-map collision: the grid queries, the merge of solid tiles into rectangles and the swept test.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/TileMapCollider.hpp"
#include "physics/TileMapColliderBuilder.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using Cell = TileMapCollider::Cell;

// A collider filled the way the level loader fills it, from rows drawn with '#' for solid tiles.
void Fill(TileMapCollider& map, const std::vector<std::string>& rows, float width = 10.0f, float height = 10.0f,
          glm::vec2 origin = {0, 0})
{
    // Tiles are stored row by row, so tile (column, row) sits at row * columns + column. The first
    // row alone sets the column count, so the rows have to be equally long.
    std::vector<int> tiles;
    for (const std::string& row : rows)
        for (char c : row)
            tiles.push_back(c == '#' ? 1 : 0);
    // With no rows the count is 1 and not 0, so BuildBitRows is not handed a row length of zero.
    const int columns = rows.empty() ? 1 : static_cast<int>(rows[0].size());
    map.tileWidth = width;
    map.tileHeight = height;
    map.worldToGrid = glm::mat4(1.0f);
    // A zero tile size gives a scale of zero here instead of a division by zero, which lets
    // ZeroTileSizeHasNoSolidTiles build such a map.
    map.worldToGrid[0][0] = width != 0.0f ? 1.0f / width : 0.0f;
    // Rows count downwards while world y points up, hence the minus sign: with a height of 10, y =
    // -10 is row 1.
    map.worldToGrid[1][1] = height != 0.0f ? -1.0f / height : 0.0f;
    map.gridOrigin = origin;
    map.bitRows = BuildBitRows(tiles, columns);
    map.rowCount = static_cast<int>(map.bitRows.size());
    map.columnCount = map.rowCount > 0 ? columns : 0;
}

struct MergeCase
{
    // Becomes part of the test's name through the lambda at the end of the instantiation, so it
    // has to be unique and made of characters GoogleTest accepts there.
    const char* name;
    std::vector<std::string> rows;
    // The window's centre cell and its reach to each side, both ends included: column 5 with
    // halfColumns 1 covers columns 4 to 6.
    int column, row, halfColumns, halfRows;
    // Each rectangle is first column, first row, last column, last row, all inclusive. The vectors
    // are compared in order as well: in the cases below narrower rectangles come before wider
    // ones, and equal widths follow the rows.
    std::vector<TileRect> expected;
};

class MergeSolidTilesTest : public testing::TestWithParam<MergeCase>
{
};

TEST_P(MergeSolidTilesTest, Rectangles)
{
    const MergeCase& c = GetParam();
    TileMapCollider map;
    Fill(map, c.rows);
    EXPECT_EQ(map.MergeSolidTiles(c.column, c.row, c.halfColumns, c.halfRows), c.expected);
}

// In ThreeThickFloor, cell (7, 1) lies on the grid's right border and is still a run of its own,
// so a missing side neighbour does not stop a cell from being interior. In
// EdgeCellExtendsAnInteriorRun, (2, 1) has empty cells above and below, so it joins the run of (1,
// 1) and gives {1, 1, 2, 1}.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeSolidTilesTest,
    testing::Values(
        MergeCase{"SingleTile", {"...", ".#.", "..."}, 1, 1, 2, 2, {{1, 1, 1, 1}}},
        // Top and bottom surfaces are runs; the middle row's cells are interior, each a run of its own, and
        // runs of different lengths never stack.
        MergeCase{"ThreeThickFloor",
                  {"########", "########", "########"},
                  3, 1, 4, 1,
                  {{0, 1, 0, 1}, {1, 1, 1, 1}, {2, 1, 2, 1}, {3, 1, 3, 1}, {4, 1, 4, 1}, {5, 1, 5, 1}, {6, 1, 6, 1},
                   {7, 1, 7, 1}, {0, 0, 7, 0}, {0, 2, 7, 2}}},
        MergeCase{"TwoThickFloorStacks", {"........", "########", "########"}, 3, 1, 4, 2, {{0, 1, 7, 2}}},
        MergeCase{"ShiftedRunsStaySeparate", {"###.....", ".###...."}, 2, 0, 4, 1, {{0, 0, 2, 0}, {1, 1, 3, 1}}},
        MergeCase{"WallColumnStacks", {".#.", ".#.", ".#.", ".#."}, 1, 1, 1, 3, {{1, 0, 1, 3}}},
        // A cell that is not interior extends the run before it, even the run of an interior cell.
        MergeCase{"EdgeCellExtendsAnInteriorRun",
                  {"##.", "###", "##."},
                  1, 1, 2, 2,
                  {{0, 1, 0, 1}, {0, 0, 1, 0}, {1, 1, 2, 1}, {0, 2, 1, 2}}},
        MergeCase{"WindowClipsTheRun", {"..........", "##########"}, 5, 1, 1, 1, {{4, 1, 6, 1}}},
        MergeCase{"WindowPartlyOutsideTheGrid", {"##..", "##.."}, 0, 0, 3, 3, {{0, 0, 1, 1}}},
        MergeCase{"NothingSolid", {"....", "...."}, 1, 1, 2, 2, {}},
        MergeCase{"WindowOutsideTheGrid", {"####"}, 40, 40, 2, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileMapCollider, IsSolidOnlyInsideTheGrid)
{
    TileMapCollider map;
    Fill(map, {"#..#", "...."});
    EXPECT_TRUE(map.IsSolid({0, 0}));
    EXPECT_TRUE(map.IsSolid({3, 0}));
    EXPECT_FALSE(map.IsSolid({1, 0}));
    EXPECT_FALSE(map.IsSolid({-1, 0}));
    EXPECT_FALSE(map.IsSolid({4, 0})) << "column == columns";
    EXPECT_FALSE(map.IsSolid({0, -1}));
    EXPECT_FALSE(map.IsSolid({0, 2}));

    // More counted rows than the bit rows held: the missing rows are empty, never read.
    map.rowCount = 5;
    EXPECT_FALSE(map.IsSolid({0, 4}));
}

TEST(TileMapCollider, MoreThanThirtyTwoColumnsUseSeveralWords)
{
    TileMapCollider map;
    std::string row(40, '.');
    // With 32 columns to a word, column 33 is bit 1 of the second word.
    row[33] = '#';
    Fill(map, {row});
    EXPECT_TRUE(map.IsSolid({33, 0}));
    // Column 1 is the same bit of the first word, so a lookup that ignored the word index would
    // answer true here.
    EXPECT_FALSE(map.IsSolid({1, 0}));
    // The window covers columns 31 to 35 and so crosses from the first word into the second.
    EXPECT_EQ(map.MergeSolidTiles(33, 0, 2, 1), (std::vector<TileRect>{{33, 0, 33, 0}}));
}

TEST(TileMapCollider, ZeroTileSizeHasNoSolidTiles)
{
    // One axis is zero at a time, so a check of only the width or only the height would not pass.
    for (auto [width, height] : {std::pair{0.0f, 10.0f}, std::pair{10.0f, 0.0f}})
    {
        TileMapCollider map;
        Fill(map, {"####", "####"}, width, height);
        EXPECT_FALSE(map.IsSolid({1, 1}));
        EXPECT_TRUE(map.MergeSolidTiles(1, 1, 3, 3).empty());
        EXPECT_TRUE(map.TilesInArea({10, -10}, {20, 20}).empty());
        map.TileBounds({10, -10}, {20, 20}); // answers without dividing by zero
    }
}

TEST(TileMapCollider, MadeFromJsonOrClonedHasNoGrid)
{
    TileMapCollider map;
    // The source is solid at (0, 0), so an empty copy shows that the grid was left behind and not
    // that there was none to copy.
    Fill(map, {"####"});
    std::unique_ptr<Component> clone(map.Clone());
    std::unique_ptr<Component> read(map.CreateFromJson({{"Layer", 2}}));
    for (Component* made : {clone.get(), read.get()})
    {
        auto* copy = dynamic_cast<TileMapCollider*>(made);
        ASSERT_NE(copy, nullptr);
        EXPECT_FALSE(copy->IsSolid({0, 0}));
        EXPECT_EQ(copy->rowCount, 0);
        // A width of zero also puts the copy under the rule that a map without a tile size has no
        // solid tiles.
        EXPECT_EQ(copy->tileWidth, 0.0f);
        EXPECT_EQ(copy->GetTypeName(), "TileMap");
        EXPECT_TRUE(copy->Serialize().name.empty()) << "never written";
    }
    EXPECT_EQ(dynamic_cast<TileMapCollider*>(read.get())->Layer(), 2u);
}

TEST(TileMapCollider, TileBoundsTakesTheNearestCellAndTilesInAreaTheFloor)
{
    TileMapCollider map;
    Fill(map, {"....", "....", "....", "...."}, 10.0f, 10.0f);

    // (14, -14) is cell (1.4, 1.4): both start from cell 1.
    const auto near = map.TileBounds({14, -14}, {10, 10});
    // The corners run bottom left, bottom right, top right, top left. Half of the size 10 is half
    // a tile and counts as one whole cell, so the corners lie one cell either side of cell 1.
    EXPECT_EQ(near, (std::array<Cell, 4>{Cell{0, 2}, Cell{2, 2}, Cell{2, 0}, Cell{0, 0}}));
    // The area starts one cell before the centre cell and stops short of one cell after it: from
    // cell 1 it takes 0 and 1, but not 2.
    EXPECT_EQ(map.TilesInArea({14, -14}, {10, 10}),
              (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

    // (16, -16) is cell (1.6, 1.6): the nearest cell is 2, the floor still 1.
    EXPECT_EQ(map.TileBounds({16, -16}, {10, 10})[3], (Cell{1, 1}));
    EXPECT_EQ(map.TilesInArea({16, -16}, {10, 10}),
              (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

    // Corners are not clipped; the area is, and lists empty cells too.
    EXPECT_EQ(map.TileBounds({0, 0}, {30, 30})[0], (Cell{-2, 2}));
    // Half of 30 is 1.5 tiles and reaches two cells, so the area runs from -2 to 1 and clipping
    // leaves 0 and 1.
    EXPECT_EQ(map.TilesInArea({0, 0}, {30, 30}), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(TileMapCollider, QueriesCountFromTheMapsStartCell)
{
    TileMapCollider map;
    Fill(map, {"#...", "...."}, 10.0f, 10.0f, {2, 1});
    // World cell (2, 1) is grid cell (0, 0).
    EXPECT_EQ(map.TileBounds({20, -10}, {0, 0})[0], (Cell{0, 0}));
    // A tile is centred on its world cell times the tile size, so this one spans x from 15 to 25.
    const auto [centre, size] = map.RectBox({0, 0, 0, 0});
    EXPECT_EQ(centre, glm::vec2(20, -10));
    EXPECT_EQ(size, glm::vec2(10, 10));
    // Grid columns 0 to 3 are world columns 2 to 5, with their middle at 3.5 * 10 = 35; rows 1 and
    // 2 have theirs at -15. The size counts both end tiles: 4 * 10 by 2 * 10.
    const auto wide = map.RectBox({0, 0, 3, 1});
    EXPECT_EQ(wide.first, glm::vec2(35, -15));
    EXPECT_EQ(wide.second, glm::vec2(40, 20));
}

class TileMapCollideTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        mapObject = new GameObject;
        mapObject->AddComponent(CreateComponent(Hash_String("Transform"), nlohmann::json::object()));
        map = new TileMapCollider;
        mapObject->AddComponent(map);
        // Collide reports no hit for a map whose owner has no body, so the hit tests depend on
        // this component.
        mapObject->AddComponent(CreateComponent(Hash_String("RigidBody"), nlohmann::json::object()));
        // Row 1 is centred at y = -10, which puts the floor's top at -5.
        Fill(*map, {"......", "######"});

        mover = new GameObject;
        moverTransform = dynamic_cast<Transform*>(
            CreateComponent(Hash_String("Transform"), {{"X", 20.0f}, {"Y", 1.0f}}));
        mover->AddComponent(moverTransform);
        moverCollider = dynamic_cast<RectangleCollider*>(
            CreateComponent(Hash_String("Rectangle"), {{"Width", 10.0f}, {"Height", 10.0f}}));
        mover->AddComponent(moverCollider);
    }
    void TearDown() override
    {
        // The objects go before the base fixture is taken down, the reverse of the order in SetUp.
        mapObject->Destroy();
        mover->Destroy();
        BusFixture::TearDown();
    }

    // The mover leaves `from` for `to` this step.
    CollisionData Sweep(glm::vec2 from, glm::vec2 to)
    {
        // The sweep runs from previousPosition to position, so both have to be written before
        // Collide is called.
        moverTransform->previousPosition = glm::vec3(from, 0.0f);
        moverTransform->position = to;
        moverTransform->dirty = true;
        return map->Collide(moverCollider, nullptr, moverTransform);
    }

    GameObject* mapObject;
    TileMapCollider* map;
    GameObject* mover;
    Transform* moverTransform;
    RectangleCollider* moverCollider;
};

TEST_F(TileMapCollideTest, LandingOnTheFloorRow)
{
    // The floor's top is at y = -5; the mover's bottom starts 1 above it and falls 2.75.
    const CollisionData data = Sweep({20, 1}, {20, -1.75f});
    EXPECT_TRUE(data.result.hit);
    EXPECT_EQ(data.self, mapObject);
    EXPECT_EQ(data.other, mover);
    // The mover's half height is 5, so its bottom goes from -4 to -6.75 and meets the floor after
    // 1 of those 2.75 units.
    EXPECT_NEAR(data.result.fraction[3], 1.0f / 2.75f, 1e-5f);
    // Entry 1 is the one that running right into a wall lowers; a straight fall leaves it at 1.
    EXPECT_EQ(data.result.fraction[1], 1.0f);
    EXPECT_EQ(data.result.time, 1.0f);
    EXPECT_EQ(data.result.slide, 1.0f);
}

TEST_F(TileMapCollideTest, NoHitAboveTheFloorForOtherShapesOrWithoutABody)
{
    EXPECT_FALSE(Sweep({20, 10}, {20, 8}).result.hit);

    std::unique_ptr<Component> circle(CreateComponent(Hash_String("Circle"), {{"Radius", 5.0f}}));
    // Only the owner is set, without AddComponent, because the unique_ptr already owns the circle.
    circle->SetOwner(mover);
    // The previous position is still (20, 10) from the sweep above, so the circle's path ends with
    // its lowest point at -6.75, below the floor's top.
    moverTransform->position = {20, -1.75f};
    EXPECT_FALSE(map->Collide(static_cast<Collider*>(circle.get()), nullptr, moverTransform).result.hit);

    EXPECT_FALSE(map->Detect(moverCollider, nullptr).result.hit) << "tile maps are never the moving side";

    auto* bodyless = new GameObject;
    // The sweep is the one that lands in LandingOnTheFloorRow, so the missing body is the only
    // difference. The map gets its old owner back before this one is destroyed.
    map->SetOwner(bodyless);
    EXPECT_FALSE(Sweep({20, 1}, {20, -1.75f}).result.hit);
    map->SetOwner(mapObject);
    bodyless->Destroy();

    // This comes last because the width is not put back and no later sweep could hit.
    map->tileWidth = 0.0f;
    EXPECT_FALSE(Sweep({20, 1}, {20, -1.75f}).result.hit);
}

TEST_F(TileMapCollideTest, AWallOfTilesStopsAMoverRunningIntoIt)
{
    // Replaces the floor grid from SetUp. At y = -10 the mover spans exactly row 1, well clear of
    // the floor in row 3.
    Fill(*map, {"...#", "...#", "...#", "####"});
    // The wall's left face is at x = 25; the mover's right face starts 2 before it and runs 4.
    const CollisionData data = Sweep({18, -10}, {22, -10});
    EXPECT_TRUE(data.result.hit);
    EXPECT_NEAR(data.result.fraction[1], 0.5f, 1e-5f);
}

} // namespace
} // namespace Vesk
