#pragma once

#include "render/SourceSheet.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

// Draws one cell of a texture sheet: "Mesh" (usually "Square"), "Texture" (the image path), "Rows" and
// "Columns" of the sheet, and "Frame". "Frame" keeps the value read from JSON; `frame` is the cell shown,
// changed by animation and the inspector (which then mark the sprite dirty, so the next registration
// applies it). Cell 0 is the image's top-left cell; rows or columns below 1 count as 1.
class SpriteSheet : public Sprite
{
public:
    SpriteSheet();
    // A copy whose new source shares the program, mesh and texture; `frame` from "Frame".
    SpriteSheet(const SpriteSheet& other);
    SpriteSheet(const SpriteSheet& prototype, const nlohmann::json& object);
    // Deletes the source.
    ~SpriteSheet() override;

    static const Hash_String& TypeName();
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
    bool IsInView(Transform* transformToTest) override;
    const Hash_String& GetTypeName() const override { return TypeName(); }
    // "<index>. Sprite Sheet" header with the frame index, the shared sprite block and the texture chooser.
    void EditorWindow(unsigned index) override;
    void Render() override;
    // The mesh, the texture, the program, then the cell of `frame`.
    void RebuildSource() override;

    // What the inspector stores for a committed frame index: raised to 0, lowered to the last cell; the
    // sprite is marked dirty.
    void CommitFrameIndex(int value);
    // Rows times columns, each counted as at least 1.
    unsigned CellCount() const;

    // The source as its own kind (the constructors make it one).
    SourceSheet* SheetSource() const { return static_cast<SourceSheet*>(source); }

    PropertyVariables properties;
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
