/*
 * Implements the part that components share: the "Enabled" property, its written forms and lookups
 * by family. The constructors fill baseProperties from defaults, JSON or another component, and
 * the serializing functions write them out again. The two helpers ending in With join that output
 * to a concrete class's own properties under its type name.
 */
#include "core/Component.hpp"

#include "core/GameObject.hpp"

namespace Vesk
{

const PropertyTable<ComponentKey>& Component::Table()
{
    static const PropertyTable<ComponentKey> table{Field(ComponentKey::Enabled, "Enabled", true)};
    return table;
}

Component::Component(const Hash_String& family, GameObject* owner) : owner(owner), name(family) {}

Component::Component(const Hash_String& family, const nlohmann::json& object) : Component(family)
{
    baseProperties.DeserializeAll(object);
}

// The owner and listeners fall back to their member defaults, and enabled is bound to the copy's
// own baseProperties, so switching the copy off leaves the source alone.
Component::Component(const Component& other) : baseProperties(other.baseProperties), name(other.name) {}

Component::Component(const Component& prototype, const nlohmann::json& object)
    : baseProperties(prototype.baseProperties, object), name(prototype.name)
{
}

// The body runs before the members are destroyed, so the list is cleared while the component's
// fields still exist.
Component::~Component() { listeners.Clear(); }

nlohmann::json Component::SerializeDiff(const Component& other) const
{
    return baseProperties.SerializeDiff(other.baseProperties);
}

NamedJson Component::SerializeRelative(const Component& archetype) const
{
    return NamedJson(baseProperties.SerializeDiff(archetype.baseProperties));
}

NamedJson Component::Serialize() const { return NamedJson(baseProperties.SerializeAll()); }

bool Component::IsInView(Transform*) { return true; }

std::vector<Component*> Component::GetComponentsByName(const Hash_String& family) const
{
    if (!owner)
        return {};
    return owner->GetComponentsByName(family);
}

NamedJson Component::SerializeWith(const PropertyVariables& own) const
{
    // The qualified call bypasses virtual dispatch; an override of Serialize built on this helper
    // would otherwise call itself without end.
    return NameForm(MergeJson(own.SerializeAll(), Component::Serialize().value));
}

NamedJson Component::SerializeRelativeWith(const Component& archetype, const nlohmann::json& ownDiff) const
{
    return NameForm(MergeJson(ownDiff, Component::SerializeRelative(archetype).value));
}

Component* FindOfFamily(const ComponentList& components, const Hash_String& family)
{
    for (Component* component : components)
    {
        // Null entries are skipped, but a disabled component still counts as a match.
        if (component && component->GetName() == family)
            return component;
    }
    return nullptr;
}

std::vector<Component*> AllOfFamily(const ComponentList& components, const Hash_String& family)
{
    std::vector<Component*> found;
    for (Component* component : components)
    {
        if (component && component->GetName() == family)
            found.push_back(component);
    }
    return found;
}

} // namespace Vesk
