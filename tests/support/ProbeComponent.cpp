#include "support/ProbeComponent.hpp"

namespace Vesk::Test
{
namespace
{

PropertyVariables MakeProbeProperties()
{
    const Property<float> speed(ProbeComponent::PropertyNames(0), 1.5f);
    const Property<int> count(ProbeComponent::PropertyNames(1), 3);
    const Property<Hash_String> label(ProbeComponent::PropertyNames(2));
    const PropertyPair<float, float> velocity(0.0f, ProbeComponent::PropertyNames(4), 0.0f,
                                              ProbeComponent::PropertyNames(5), ProbeComponent::PropertyNames(3));
    return PropertyVariables{{0, &speed}, {1, &count}, {2, &label}, {3, &velocity}};
}

} // namespace

const Hash_String& ProbeComponent::Family()
{
    static const Hash_String family("Probe");
    return family;
}

const std::string* ProbeComponent::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Speed"}, {1, "Count"}, {2, "Label"},
                                         {3, "Velocity"}, {4, "X"}, {5, "Y"}};
    return table.Get(key);
}

ProbeComponent::ProbeComponent(const Hash_String& family, const Hash_String& type)
    : Component(family), own(MakeProbeProperties()), typeName(type)
{
}

ProbeComponent::ProbeComponent(const ProbeComponent& other)
    : Component(other), own(other.own), typeName(other.typeName)
{
}

ProbeComponent::ProbeComponent(const ProbeComponent& prototype, const nlohmann::json& object)
    : Component(prototype, object), own(prototype.own, object), typeName(prototype.typeName)
{
}

nlohmann::json ProbeComponent::SerializeDiff(const Component& other) const
{
    const auto* probe = dynamic_cast<const ProbeComponent*>(&other);
    return probe ? own.SerializeDiff(probe->own) : own.SerializeAll();
}

} // namespace Vesk::Test
