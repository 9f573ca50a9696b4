/*
 * Joins a shape to the physics step: Update posts the collider for registration, and after the
 * sweep the step calls DispatchContacts on those that gained a contact. While the owner is
 * invisible nothing is posted, so the collider is not registered that frame.
 */
#include "physics/Collider.hpp"

#include <ostream>

#include "core/ContactReceiver.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{

const Hash_String& Collider::Family()
{
    static const Hash_String family("Collider");
    return family;
}

const PropertyTable<ColliderKey>& Collider::Table()
{
    static const PropertyTable<ColliderKey> table{Field(ColliderKey::Layer, "Layer", 0u)};
    return table;
}

// shape is declared before shapeName and so is built first, which lets the name be read from it.
Collider::Collider(const ColliderShapeConversion& shapeValue)
    : PropertyLevel(Family()), shape(shapeValue), shapeName(shape.text)
{
}

// physicsFiling is left at 0, which matches no filing because stamps count from 1, so a copy can
// register at once.
Collider::Collider(const Collider& other)
    : PropertyLevel(other), shape(other.shape), shapeName(other.shapeName), contacts(other.contacts)
{
}

Collider::Collider(const Collider& prototype, const nlohmann::json& object)
    : PropertyLevel(prototype, object), shape(prototype.shape), shapeName(prototype.shapeName),
      contacts(prototype.contacts)
{
}

void Collider::Update(float)
{
    if (owner && owner->visible)
        (new ComponentHandleMessageData(this))->Post();
}

void Collider::WriteName(std::ostream& out) const { out << shapeName.str(); }

void Collider::DispatchContacts()
{
    if (!owner || contacts.empty())
        return;
    struct Receiver
    {
        Component* component;
        ContactReceiver* receiver;
    };
    std::vector<Receiver> receivers;
    for (Component* component : owner->components)
    {
        if (auto* receiver = dynamic_cast<ContactReceiver*>(component))
            receivers.push_back({component, receiver});
    }
    // By index and with a copy: a behaviour may act on the world while it is told about a contact.
    for (std::size_t c = 0; c < contacts.size(); ++c)
    {
        const ContactInfo contact = contacts[c];
        for (const Receiver& hearing : receivers)
        {
            // Tested before each call, since an earlier OnCollision may have killed the other
            // object or disabled this component.
            if (contact.OtherAlive() && hearing.component->IsEnabled())
                hearing.receiver->OnCollision(contact);
        }
    }
}

} // namespace Vesk
