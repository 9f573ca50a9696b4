#pragma once

#include "render/SourceShape.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

enum class SpriteShapeKey
{
    Mesh
};

// Draws a mesh ("Mesh", default "Square") in the sprite's flat colour.
class SpriteShape : public ComponentBase<SpriteShape, Sprite, SpriteShapeKey>
{
public:
    // Default properties and a new source; the prototype has no owner.
    explicit SpriteShape(GameObject* owner = nullptr);
    // A copy whose new source shares the program and mesh.
    SpriteShape(const SpriteShape& other);
    SpriteShape(const SpriteShape& prototype, const nlohmann::json& object);
    // Deletes the source.
    ~SpriteShape() override;

    static const Hash_String& TypeName();
    // "Mesh" "Square".
    static const PropertyTable<SpriteShapeKey>& Table();

    bool IsInView(Transform* transformToTest) override;
    // "<index>. Shape Sprite" header, then the shared sprite block whether or not the header is open.
    void EditorWindow(unsigned index) override;
    void Render() override;
    // The program from "Shader", the mesh from "Mesh" (100 circle segments).
    void RebuildSource() override;

    // The source as its own kind (the constructors make it one).
    SourceShape* ShapeSource() const { return static_cast<SourceShape*>(source); }

    Bound<MeshTypeConversion> mesh = Bind<MeshTypeConversion>(SpriteShapeKey::Mesh);
};

} // namespace Vesk
