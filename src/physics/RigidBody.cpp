/*
 * Registers the RigidBody prototype, supplies its family name and property defaults, and posts a
 * message carrying the body from each Update whose owner is visible. Freeze clears linear motion
 * only; angular speed and drag keep their values.
 */
#include "physics/RigidBody.hpp"

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RigidBody> rigidBodyPrototype;

} // namespace

const Hash_String& RigidBody::Family()
{
    // A function-local static is built on first use, so a RigidBody constructed during static
    // initialisation finds it ready.
    static const Hash_String family("RigidBody");
    return family;
}

const PropertyTable<RigidBodyKey>& RigidBody::Table()
{
    static const PropertyTable<RigidBodyKey> table{
        Field(RigidBodyKey::Type, "Type", CollisionResolutionConversion(CollisionResolution::Static)),
        FieldPair(RigidBodyKey::Velocity, "Velocity", "X", 0.0f, "Y", 0.0f),
        FieldPair(RigidBodyKey::Acceleration, "Acceleration", "X", 0.0f, "Y", 0.0f),
        Field(RigidBodyKey::Rotation, "Rotation", 0.0f),
        Field(RigidBodyKey::Drag, "Drag", 0.0f),
    };
    return table;
}

void RigidBody::Update(float)
{
    if (owner && owner->visible)
        (new ComponentHandleMessageData(this))->Post();
}

void RigidBody::Freeze()
{
    *velocityX = *velocityY = 0.0f;
    *accelerationX = *accelerationY = 0.0f;
}

} // namespace Vesk
