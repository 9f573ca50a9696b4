#include "physics/Collider.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

PropertyVariables MakeColliderProperties()
{
    const Property<unsigned> layer(Collider::PropertyNames(0), 0u);
    return PropertyVariables{{0, &layer}};
}

} // namespace

const Hash_String& Collider::Family()
{
    static const Hash_String family("Collider");
    return family;
}

const std::string* Collider::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Layer"}};
    return table.Get(key);
}

Collider::Collider(ColliderShape shapeValue)
    : Component(Family()), properties(MakeColliderProperties()), layer(&properties.Get<Property<unsigned>>(0)->value),
      shape(shapeValue), shapeName(shape.text)
{
}

Collider::Collider(const Collider& other)
    : Component(other), properties(other.properties), layer(&properties.Get<Property<unsigned>>(0)->value),
      shape(other.shape), shapeName(other.shapeName)
{
}

Collider::Collider(const Collider& prototype, const nlohmann::json& object)
    : Component(prototype, object), properties(prototype.properties, object),
      layer(&properties.Get<Property<unsigned>>(0)->value), shape(prototype.shape), shapeName(prototype.shapeName)
{
}

nlohmann::json Collider::SerializeDiff(const Component& other) const
{
    const auto* collider = dynamic_cast<const Collider*>(&other);
    return collider ? properties.SerializeDiff(collider->properties) : properties.SerializeAll();
}

bool Collider::DrawImGui()
{
    const bool base = Component::DrawImGui();
    return properties.DrawAll() && base;
}

void Collider::Update(float)
{
    if (owner && owner->visible)
        (new ComponentHandleMessageData(this))->Post();
}

} // namespace Vesk
