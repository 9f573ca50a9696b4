#pragma once

#include "core/Component.hpp"
#include "core/ContactReceiver.hpp"

namespace Vesk
{

// The base of the gameplay behaviours: family "Behavior", with the concrete class name as the type name.
class Behavior : public Component, public ContactReceiver
{
public:
    explicit Behavior(const Hash_String& typeName) : Component(Family()), typeName(typeName) {}
    Behavior(const Behavior& other) : Component(other), typeName(other.typeName) {}
    Behavior(const Behavior& prototype, const nlohmann::json& object)
        : Component(prototype, object), typeName(prototype.typeName)
    {
    }

    static const Hash_String& Family()
    {
        static const Hash_String family("Behavior");
        return family;
    }

    const Hash_String& GetTypeName() const override { return typeName; }
    // One contact of this frame's physics step on the owner's collider, called by
    // Collider::DispatchContacts on the main thread for each enabled behaviour, before the behaviours'
    // own updates. The contact's other object is alive during the call; the default does nothing.
    void OnCollision(ContactInfo contact) override { (void)contact; }
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return NamedJson(typeName, Component::Serialize().value); }

    Hash_String typeName;
};

} // namespace Vesk
