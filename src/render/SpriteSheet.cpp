#include "render/SpriteSheet.hpp"

#include "core/ComponentRegistry.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteSheet> spriteSheetPrototype;

PropertyVariables MakeSheetProperties()
{
    auto name = [](int key) { return SpriteSheet::PropertyNames(key); };
    const Property<MeshTypeConversion> mesh(name(0), MeshTypeConversion(SpriteMeshType::None, ""));
    const Property<Hash_String> texture(name(1), Hash_String(""));
    const Property<unsigned> rows(name(2), 0u);
    const Property<unsigned> columns(name(3), 0u);
    const Property<unsigned> frame(name(4), 0u);
    return PropertyVariables{{0, &mesh}, {1, &texture}, {2, &rows}, {3, &columns}, {4, &frame}};
}

} // namespace

const std::string* SpriteSheet::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Mesh"}, {1, "Texture"}, {2, "Rows"}, {3, "Columns"}, {4, "Frame"}};
    return table.Get(key);
}

void SpriteSheet::BindValues()
{
    mesh = &properties.Get<Property<MeshTypeConversion>>(0)->value;
    texture = &properties.Get<Property<Hash_String>>(1)->value;
    rows = &properties.Get<Property<unsigned>>(2)->value;
    columns = &properties.Get<Property<unsigned>>(3)->value;
    frameProperty = &properties.Get<Property<unsigned>>(4)->value;
    frame = *frameProperty;
}

SpriteSheet::SpriteSheet() : properties(MakeSheetProperties()) { BindValues(); }

SpriteSheet::SpriteSheet(const SpriteSheet& other) : Sprite(other), properties(other.properties) { BindValues(); }

SpriteSheet::SpriteSheet(const SpriteSheet& prototype, const nlohmann::json& object)
    : Sprite(prototype, object), properties(prototype.properties, object)
{
    BindValues();
}

nlohmann::json SpriteSheet::SerializeDiff(const Component& other) const
{
    const auto* sheet = dynamic_cast<const SpriteSheet*>(&other);
    return sheet ? properties.SerializeDiff(sheet->properties) : properties.SerializeAll();
}

bool SpriteSheet::DrawImGui()
{
    const bool sprite = Sprite::DrawImGui();
    return properties.DrawAll() && sprite;
}

} // namespace Vesk
