#pragma once

#include "core/BlockPool.hpp"
#include "render/SourceSheet.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

enum class SpriteSheetKey
{
    Mesh,
    Texture,
    Rows,
    Columns,
    Frame
};

// Every tile of a tile map is a sprite sheet.
template <> inline constexpr std::size_t PropertyInlineBytes<SpriteSheetKey> = 248;

// Draws one cell of a texture sheet: "Mesh" (usually "Square"), "Texture" (the image path), "Rows" and
// "Columns" of the sheet, and "Frame". "Frame" keeps the value read from JSON; `frame` is the cell shown,
// changed by animation and the inspector (which then mark the sprite dirty, so the next registration
// applies it). Cell 0 is the image's top-left cell; rows or columns below 1 count as 1. Sheets come from a
// block pool (BlockPool.hpp): every tile of a tile map is one.
class SpriteSheet : public ComponentBase<SpriteSheet, Sprite, SpriteSheetKey>, public PooledNew<SpriteSheet>
{
public:
    SpriteSheet();
    // A copy whose new source shares the program, mesh and texture; `frame` from "Frame".
    SpriteSheet(const SpriteSheet& other);
    SpriteSheet(const SpriteSheet& prototype, const nlohmann::json& object);

    static const Hash_String& TypeName();
    // "Mesh" none, "Texture" "", "Rows" 0, "Columns" 0, "Frame" 0.
    static const PropertyTable<SpriteSheetKey>& Table();

    bool IsInView(Transform* transformToTest) override;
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

    Bound<MeshTypeConversion> mesh = Bind<MeshTypeConversion>(SpriteSheetKey::Mesh);
    Bound<Hash_String> texture = Bind<Hash_String>(SpriteSheetKey::Texture);
    Bound<unsigned> rows = Bind<unsigned>(SpriteSheetKey::Rows);
    Bound<unsigned> columns = Bind<unsigned>(SpriteSheetKey::Columns);
    Bound<unsigned> frameProperty = Bind<unsigned>(SpriteSheetKey::Frame);
    unsigned frame = *frameProperty;

private:
    // The source, kept inside the sprite (`source` points at it): sheets are made by the thousand when
    // a level with tile maps loads.
    SourceSheet sheet_{this};
};

} // namespace Vesk
