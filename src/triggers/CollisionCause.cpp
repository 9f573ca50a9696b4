/*
 * Polls the contact list of the owner's collider and turns a match by name or tag into an
 * activation of the target.
 */
#include "triggers/CollisionCause.hpp"

#include "core/GameObject.hpp"
#include "physics/Collider.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CollisionCause> collisionPrototype;

} // namespace

const Hash_String& CollisionCause::TypeName()
{
    static const Hash_String type("Collision");
    return type;
}

const PropertyTable<CollisionKey>& CollisionCause::Table()
{
    static const PropertyTable<CollisionKey> table{
        Field(CollisionKey::Name, "Name", Hash_String("")),
        Field(CollisionKey::Tag, "Tag", Hash_String("")),
        Field(CollisionKey::OncePer, "OncePer", false),
    };
    return table;
}

void CollisionCause::Update(float)
{
    auto* collider = owner ? dynamic_cast<Collider*>(owner->FindComponent(Collider::Family())) : nullptr;
    if (!collider || (*doOnce && fired))
        return;
    // The latch is cleared only here. With "OncePer", sliding from a matching object to another
    // and back with no contact-free update in between fires once.
    if (collider->contacts.empty())
    {
        if (*oncePer)
            latch = false;
        return;
    }
    // These flags keep an empty property from matching an object whose own name or tag is empty.
    const bool byName = !otherName->str().empty();
    const bool byTag = !otherTag->str().empty();
    bool matched = false;
    for (const ContactInfo& contact : collider->contacts)
    {
        // Must come first: the tests below dereference the contact's other object.
        if (!contact.OtherAlive())
            continue;
        if ((byName && contact.other->Name() == *otherName) || (byTag && contact.other->Tag() == *otherTag))
        {
            matched = true;
            break;
        }
    }
    if (!matched)
        return;
    if (!latch)
        ActivateTarget();
    fired = true;
    if (*oncePer)
        latch = true;
}

} // namespace Vesk
