#pragma once

#include "render/Sprite.hpp"

namespace Vesk
{

// Draws one cell of a texture sheet. "Frame" keeps the value read from JSON; `frame` is the cell shown,
// changed by animation and the inspector (which then mark the sprite dirty).
class SpriteSheet : public Sprite
{
public:
    SpriteSheet();
    SpriteSheet(const SpriteSheet& other);
    SpriteSheet(const SpriteSheet& prototype, const nlohmann::json& object);

    // 0 "Mesh", 1 "Texture", 2 "Rows", 3 "Columns", 4 "Frame".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override { return new SpriteSheet(*this, object); }
    Component* Clone() const override { return new SpriteSheet(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeSpriteRelative(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeSprite(properties); }
    bool IsInView(Transform* transform) override { return transform != nullptr; }
    const Hash_String& GetTypeName() const override { return typeName; }
    void Render() override {}
    void RebuildSource() override { dirty = false; }

    PropertyVariables properties;
    Hash_String typeName{"SpriteSheet"};
    MeshTypeConversion* mesh;
    Hash_String* texture;
    unsigned* rows;
    unsigned* columns;
    unsigned* frameProperty;
    unsigned frame = 0;

private:
    void BindValues();
};

} // namespace Vesk
