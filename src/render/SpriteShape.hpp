#pragma once

#include "render/SourceShape.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{

// Draws a mesh ("Mesh", default "Square") in the sprite's flat colour.
class SpriteShape : public Sprite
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
    // 0 "Mesh".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override { return new SpriteShape(*this, object); }
    Component* Clone() const override { return new SpriteShape(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeSpriteRelative(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeSprite(properties); }
    bool IsInView(Transform* transformToTest) override;
    const Hash_String& GetTypeName() const override { return TypeName(); }
    // "<index>. Shape Sprite" header, then the shared sprite block whether or not the header is open.
    void EditorWindow(unsigned index) override;
    void Render() override;
    // The program from "Shader", the mesh from "Mesh" (100 circle segments).
    void RebuildSource() override;

    // The source as its own kind (the constructors make it one).
    SourceShape* ShapeSource() const { return static_cast<SourceShape*>(source); }

    PropertyVariables properties;
    MeshTypeConversion* mesh;

private:
    void BindValues();
};

} // namespace Vesk
