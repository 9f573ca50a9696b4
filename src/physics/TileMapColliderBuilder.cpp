/*
 * Turns a loaded map record into a game object that can be collided with. BuildBitRows packs the
 * tile list into bits, and BuildTileMapCollider fills the collider's grid from them and adds it to
 * a new object between a transform and a body. The level loader reaches it through a function
 * pointer set during static initialisation.
 */
#include "physics/TileMapColliderBuilder.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/LoaderHooks.hpp"
#include "core/TileMap.hpp"
#include "core/Transform.hpp"

namespace Vesk
{
namespace
{

const bool builderHooked = [] {
    GetLoaderHooks().buildTileMapCollider = &BuildTileMapCollider;
    return true;
}();

} // namespace

BitRows BuildBitRows(const std::vector<int>& tiles, int columns)
{
    BitRows rows;
    // Keeps the divisions by columns below from dividing by zero.
    if (columns < 1)
        return rows;
    const std::size_t rowCount = tiles.size() / static_cast<std::size_t>(columns);
    // Rounds up to whole words: 32 columns need one, 33 need two.
    const std::size_t words = (static_cast<std::size_t>(columns) + 31) / 32;
    rows.assign(rowCount, std::vector<std::uint32_t>(words, 0u));
    for (std::size_t i = 0; i < rowCount * static_cast<std::size_t>(columns); ++i)
    {
        if (tiles[i] != 0)
        {
            // With 40 columns, tile 77 is row 1, column 37, stored as bit 5 of word 1.
            const std::size_t k = i % static_cast<std::size_t>(columns);
            rows[i / static_cast<std::size_t>(columns)][k / 32] |= 1u << (k % 32);
        }
    }
    return rows;
}

GameObject* BuildTileMapCollider(const TileMapRecord& record)
{
    if (!record.archetype)
        return nullptr;

    auto* collider = new TileMapCollider;
    collider->tileWidth = record.Width();
    collider->tileHeight = record.Height();
    collider->worldToGrid = glm::mat4(1.0f);
    collider->worldToGrid[0][0] = record.Width() != 0.0f ? 1.0f / record.Width() : 0.0f;
    collider->worldToGrid[1][1] = record.Height() != 0.0f ? -1.0f / record.Height() : 0.0f;
    collider->gridOrigin = {static_cast<float>(record.Column()), static_cast<float>(record.Row())};
    collider->bitRows = BuildBitRows(record.tiles, record.Columns());
    // Taken from the rows actually built, so the count matches the storage. Without a full row
    // both counts stay 0 and the collider has no solid tiles.
    collider->rowCount = static_cast<int>(collider->bitRows.size());
    if (collider->rowCount > 0)
        collider->columnCount = record.Columns();

    auto* object = new GameObject;
    object->SetName(TileMapColliderName());
    object->SetArchetypeName(TileMapColliderName());
    object->SetOverride(true);
    const ComponentRegistry& registry = ComponentRegistry::Global();
    Component* transform = registry.Find(Transform::Family());
    // The collider's Collide reports no hit unless its owner has a body, so the object needs one
    // although the map stands still.
    Component* body = registry.Find(Hash_String("RigidBody"));
    object->AddComponent(transform ? transform->Clone() : nullptr);
    object->AddComponent(collider);
    object->AddComponent(body ? body->Clone() : nullptr);
    return object;
}

} // namespace Vesk
