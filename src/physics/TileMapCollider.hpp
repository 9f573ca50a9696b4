#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "physics/Collider.hpp"

namespace Vesk
{

// The solid cells of a tile map, one bit vector per grid row (bit k of row j set for a solid cell), in
// 32-bit words.
using BitRows = std::vector<std::vector<std::uint32_t>>;

// The collider of a level's tile map, made by the level loader and given its grid field by field. It is
// never written to a level file, and cloning it copies no grid.
class TileMapCollider : public Collider
{
public:
    TileMapCollider() : Collider(ColliderShape::TileMap) {}
    TileMapCollider(const TileMapCollider& other) : Collider(other) {}
    TileMapCollider(const TileMapCollider& prototype, const nlohmann::json& object) : Collider(prototype, object) {}

    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new TileMapCollider(*this, object);
    }
    Component* Clone() const override { return new TileMapCollider(*this); }
    nlohmann::json SerializeDiff(const Component&) const override { return nullptr; }
    bool DrawImGui() override { return false; }
    NamedJson SerializeRelative(const Component&) const override { return NamedJson(); }
    NamedJson Serialize() const override { return NamedJson(); }
    bool IsInView(Transform*) override { return true; }

    float tileWidth = 0.0f;
    float tileHeight = 0.0f;
    glm::mat4 worldToGrid{1.0f}; // x -> x / tileWidth, y -> -y / tileHeight
    glm::vec2 gridOrigin{0.0f};  // start column and row of the map
    BitRows bitRows;
    int rowCount = 0;
    int columnCount = 0;
};

} // namespace Vesk
