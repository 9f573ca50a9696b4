#include "physics/RigidBody.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RigidBody> rigidBodyPrototype;

PropertyVariables MakeBodyProperties()
{
    const Property<CollisionResolutionConversion> type(RigidBody::PropertyNames(0),
                                                       CollisionResolutionConversion(CollisionResolution::Static));
    const PropertyPair<float, float> velocity(0.0f, RigidBody::PropertyNames(2), 0.0f, RigidBody::PropertyNames(3),
                                              RigidBody::PropertyNames(1));
    const PropertyPair<float, float> acceleration(0.0f, RigidBody::PropertyNames(5), 0.0f,
                                                  RigidBody::PropertyNames(6), RigidBody::PropertyNames(4));
    const Property<float> rotation(RigidBody::PropertyNames(7), 0.0f);
    const Property<float> drag(RigidBody::PropertyNames(8), 0.0f);
    return PropertyVariables{{0, &type}, {1, &velocity}, {2, &acceleration}, {3, &rotation}, {4, &drag}};
}

} // namespace

const Hash_String& RigidBody::Family()
{
    static const Hash_String family("RigidBody");
    return family;
}

const std::string* RigidBody::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Type"}, {1, "Velocity"},     {2, "X"},        {3, "Y"},   {4, "Acceleration"},
                                         {5, "X"},    {6, "Y"},            {7, "Rotation"}, {8, "Drag"}};
    return table.Get(key);
}

void RigidBody::BindValues()
{
    type = &properties.Get<Property<CollisionResolutionConversion>>(0)->value;
    velocity = properties.Get<PropertyPair<float, float>>(1);
    acceleration = properties.Get<PropertyPair<float, float>>(2);
    angularSpeed = &properties.Get<Property<float>>(3)->value;
    drag = &properties.Get<Property<float>>(4)->value;
}

RigidBody::RigidBody() : Component(Family()), properties(MakeBodyProperties()) { BindValues(); }

RigidBody::RigidBody(const RigidBody& other) : Component(other), properties(other.properties) { BindValues(); }

RigidBody::RigidBody(const RigidBody& prototype, const nlohmann::json& object)
    : Component(prototype, object), properties(prototype.properties, object)
{
    BindValues();
}

nlohmann::json RigidBody::SerializeDiff(const Component& other) const
{
    const auto* body = dynamic_cast<const RigidBody*>(&other);
    return body ? properties.SerializeDiff(body->properties) : properties.SerializeAll();
}

bool RigidBody::DrawImGui()
{
    const bool base = Component::DrawImGui();
    return properties.DrawAll() && base;
}

void RigidBody::Update(float)
{
    if (owner && owner->visible)
        (new ComponentHandleMessageData(this))->Post();
}

} // namespace Vesk
