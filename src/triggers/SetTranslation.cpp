/*
 * Activate moves a named object in the owner's scene, which need not be the owner itself, to a
 * fixed position.
 */
#include "triggers/SetTranslation.hpp"

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, SetTranslation> setTranslationPrototype;

} // namespace

const Hash_String& SetTranslation::TypeName()
{
    static const Hash_String type("SetTranslation");
    return type;
}

const PropertyTable<SetTranslationKey>& SetTranslation::Table()
{
    static const PropertyTable<SetTranslationKey> table{
        Field(SetTranslationKey::Name, "Name", Hash_String("")),
        Field(SetTranslationKey::X, "X", 0.0f),
        Field(SetTranslationKey::Y, "Y", 0.0f),
    };
    return table;
}

void SetTranslation::Activate()
{
    // Searched at each activation rather than kept, so no pointer to a deleted object is held.
    GameObject* moved = FindInOwnerScene(*this, *objectName);
    auto* transform = moved ? dynamic_cast<Transform*>(moved->FindComponent(Transform::Family())) : nullptr;
    if (!transform)
        return;
    // The values replace the position and are not added: an object at (5, 5) with X 2 and Y 0
    // lands at (2, 0).
    transform->position = {*x, *y};
    transform->dirty = true;
}

} // namespace Vesk
