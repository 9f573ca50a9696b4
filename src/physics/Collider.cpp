#include "physics/Collider.hpp"

#include <ostream>

#include <imgui.h>

#include "core/ContactReceiver.hpp"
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

unsigned* LayerValue(const PropertyVariables& properties) { return &properties.Get<Property<unsigned>>(0)->value; }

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

Collider::Collider(const ColliderShapeConversion& shapeValue)
    : Component(Family()), properties(MakeColliderProperties()), layer(LayerValue(properties)), shape(shapeValue),
      shapeName(shape.text)
{
}

Collider::Collider(const Collider& other)
    : Component(other), properties(other.properties), layer(LayerValue(properties)), shape(other.shape),
      shapeName(other.shapeName), contacts(other.contacts)
{
}

Collider::Collider(const Collider& prototype, const nlohmann::json& object)
    : Component(prototype, object), properties(prototype.properties, object), layer(LayerValue(properties)),
      shape(prototype.shape), shapeName(prototype.shapeName), contacts(prototype.contacts)
{
}

nlohmann::json Collider::SerializeDiff(const Component& other) const
{
    return OwnPropertiesDiff(*this, other);
}

bool Collider::DrawImGui()
{
    const bool base = Component::DrawImGui();
    const bool own = properties.DrawAll();
    return base && own;
}

NamedJson Collider::SerializeRelative(const Component& archetype) const
{
    return SerializeShapeRelative(archetype, nullptr);
}

NamedJson Collider::Serialize() const { return SerializeShape(nullptr); }

NamedJson Collider::SerializeShape(const PropertyVariables* own) const
{
    nlohmann::json document = own ? own->SerializeAll() : nlohmann::json();
    document = MergeJson(document, properties.SerializeAll());
    return NamedJson(GetTypeName(), MergeJson(document, Component::Serialize().value));
}

NamedJson Collider::SerializeShapeRelative(const Component& archetype, const nlohmann::json& ownDiff) const
{
    nlohmann::json document = MergeJson(ownDiff, Collider::SerializeDiff(archetype));
    return NamedJson(GetTypeName(), MergeJson(document, Component::SerializeRelative(archetype).value));
}

void Collider::Update(float)
{
    if (owner && owner->visible)
        (new ComponentHandleMessageData(this))->Post();
}

void Collider::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". " + GetTypeName().str();
    if (ImGui::CollapsingHeader(label.c_str()))
        ImGui::TextDisabled("%s", "Sorry, this Component has no Editor functionality yet!");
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
            if (contact.OtherAlive() && hearing.component->IsEnabled())
                hearing.receiver->OnCollision(contact);
        }
    }
}

} // namespace Vesk
