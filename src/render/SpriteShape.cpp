/*
 * Implements the sprite that draws a plain mesh through a SourceShape which it owns. Construction
 * gives each sprite its own source, RebuildSource fills it with the program and mesh named by the
 * properties, and Render and IsInView pass the transform on to it.
 */
#include "render/SpriteShape.hpp"

#include "core/ComponentRegistry.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/SourceShape.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteShape> spriteShapePrototype;

} // namespace

const Hash_String& SpriteShape::TypeName()
{
    static const Hash_String type("SpriteShape");
    return type;
}

const PropertyTable<SpriteShapeKey>& SpriteShape::Table()
{
    // A function-local static is built on first use, so it is ready even when asked for during
    // static initialisation.
    static const PropertyTable<SpriteShapeKey> table{
        Field(SpriteShapeKey::Mesh, "Mesh", MeshTypeConversion(SpriteMeshType::Square)),
    };
    return table;
}

SpriteShape::SpriteShape(GameObject* owner) : ComponentBase(owner) { source = new SourceShape(this); }

// The source is cloned, not shared, since each sprite's destructor deletes its own; a shared
// pointer would be deleted twice.
SpriteShape::SpriteShape(const SpriteShape& other) : ComponentBase(other)
{
    source = other.source ? other.source->Clone(this) : new SourceShape(this);
}

SpriteShape::SpriteShape(const SpriteShape& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    source = prototype.source ? prototype.source->Clone(this) : new SourceShape(this);
}

SpriteShape::~SpriteShape() { delete source; }

bool SpriteShape::IsInView(Transform* transformToTest)
{
    return source && transformToTest ? source->IsVisible(transformToTest) : false;
}

void SpriteShape::Render()
{
    if (source && transform)
        source->Draw(transform);
}

// The dirty flag is cleared last, so a sprite without a source stays dirty.
void SpriteShape::RebuildSource()
{
    if (!source)
    {
        Trace("Source Shape was not allocated in constructor.", 1);
        return;
    }
    source->SetShader(ManagerShader::GetShader(Hash_String(shader->text)));
    ShapeSource()->mesh = ManagerMesh::GetMesh(mesh->text, 100);
    dirty = false;
}

} // namespace Vesk
