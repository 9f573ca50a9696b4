/*
 * Implements the sprite that shows one cell of a texture sheet. Its source is a member, so the
 * constructors only point the base's source at it and nothing is deleted here. RebuildSource
 * carries the properties and the current frame over to that source, which Render and IsInView then
 * use.
 */
#include "render/SpriteSheet.hpp"

#include <algorithm>
#include <memory>

#include "core/ComponentRegistry.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerTexture.hpp"
#include "render/SourceSheet.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteSheet> spriteSheetPrototype;

} // namespace

const Hash_String& SpriteSheet::TypeName()
{
    static const Hash_String type("SpriteSheet");
    return type;
}

const PropertyTable<SpriteSheetKey>& SpriteSheet::Table()
{
    static const PropertyTable<SpriteSheetKey> table{
        Field(SpriteSheetKey::Mesh, "Mesh", MeshTypeConversion(SpriteMeshType::None, "")),
        Field(SpriteSheetKey::Texture, "Texture", Hash_String("")),
        Field(SpriteSheetKey::Rows, "Rows", 0u),
        Field(SpriteSheetKey::Columns, "Columns", 0u),
        Field(SpriteSheetKey::Frame, "Frame", 0u),
    };
    return table;
}

SpriteSheet::SpriteSheet() : ComponentBase(Family(), nullptr) { source = &sheet_; }

// The base's pointer must lead to this object's own sheet_; the other sprite's would dangle once
// that sprite is gone.
SpriteSheet::SpriteSheet(const SpriteSheet& other) : ComponentBase(other), sheet_(this, other.sheet_)
{
    source = &sheet_;
}

SpriteSheet::SpriteSheet(const SpriteSheet& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object), sheet_(this, prototype.sheet_)
{
    source = &sheet_;
}

bool SpriteSheet::IsInView(Transform* transformToTest)
{
    return source && transformToTest ? source->IsVisible(transformToTest) : false;
}

void SpriteSheet::Render()
{
    if (source && transform)
        source->Draw(transform);
}

void SpriteSheet::RebuildSource()
{
    if (!source)
    {
        Trace("Source Sheet was not allocated in constructor", 1);
        return;
    }
    SourceSheet* sheet = SheetSource();
    sheet->mesh = ManagerMesh::GetMesh(mesh->text, 100);
    sheet->texture = ManagerTexture::GetTexture(texture->str());
    sheet->SetShader(ManagerShader::GetShader(Hash_String(shader->text)));
    // Uses frame, the cell shown now, not the "Frame" property, so a cell chosen by animation or
    // the inspector survives a rebuild.
    sheet->SetFrame(frame, *rows, *columns);
    dirty = false;
}

// An unset sheet of 0 by 0 counts as one cell, which keeps the last index in CommitFrameIndex at 0
// instead of below it.
unsigned SpriteSheet::CellCount() const { return std::max(*rows, 1u) * std::max(*columns, 1u); }

void SpriteSheet::CommitFrameIndex(int value)
{
    // Signed 64-bit arithmetic lets negative input compare correctly: on a 4 by 8 sheet the last
    // cell is 31, so 40 becomes 31 and -3 becomes 0.
    const long long last = static_cast<long long>(CellCount()) - 1;
    frame = static_cast<unsigned>(std::clamp(static_cast<long long>(value), 0LL, last));
    dirty = true;
}

} // namespace Vesk
