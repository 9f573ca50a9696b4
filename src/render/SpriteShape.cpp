#include "render/SpriteShape.hpp"

#include <imgui.h>

#include "core/ComponentRegistry.hpp"
#include "render/ManagerMesh.hpp"
#include "render/ManagerShader.hpp"
#include "render/SourceShape.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteShape> spriteShapePrototype;

PropertyVariables MakeShapeProperties()
{
    const Property<MeshTypeConversion> mesh(SpriteShape::PropertyNames(0), MeshTypeConversion(SpriteMeshType::Square));
    return PropertyVariables{{0, &mesh}};
}

} // namespace

const Hash_String& SpriteShape::TypeName()
{
    static const Hash_String type("SpriteShape");
    return type;
}

const std::string* SpriteShape::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Mesh"}};
    return table.Get(key);
}

void SpriteShape::BindValues() { mesh = &properties.Get<Property<MeshTypeConversion>>(0)->value; }

SpriteShape::SpriteShape(GameObject* owner) : Sprite(owner), properties(MakeShapeProperties())
{
    BindValues();
    source = new SourceShape(this);
}

SpriteShape::SpriteShape(const SpriteShape& other) : Sprite(other), properties(other.properties)
{
    BindValues();
    source = other.source ? other.source->Clone(this) : new SourceShape(this);
}

SpriteShape::SpriteShape(const SpriteShape& prototype, const nlohmann::json& object)
    : Sprite(prototype, object), properties(prototype.properties, object)
{
    BindValues();
    source = prototype.source ? prototype.source->Clone(this) : new SourceShape(this);
}

SpriteShape::~SpriteShape() { delete source; }

nlohmann::json SpriteShape::SerializeDiff(const Component& other) const
{
    return OwnPropertiesDiff(*this, other);
}

bool SpriteShape::DrawImGui()
{
    const bool sprite = Sprite::DrawImGui();
    return properties.DrawAll() && sprite;
}

bool SpriteShape::IsInView(Transform* transformToTest)
{
    return source && transformToTest ? source->IsVisible(transformToTest) : false;
}

void SpriteShape::Render()
{
    if (source && transform)
        source->Draw(transform);
}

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

void SpriteShape::EditorWindow(unsigned index)
{
    ImGui::CollapsingHeader((std::to_string(index) + ". Shape Sprite").c_str());
    DrawSpriteEditor(*this);
    ImGui::TextUnformatted("");
    ImGui::Separator();
}

} // namespace Vesk
