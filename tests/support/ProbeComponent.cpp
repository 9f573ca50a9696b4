/*
 * Gives probe components their shared family name and property table, each built once on first
 * use; Label is listed without a default value, unlike the other three fields.
 */
#include "support/ProbeComponent.hpp"

namespace Vesk::Test
{

const Hash_String& ProbeComponent::Family()
{
    static const Hash_String family("Probe");
    return family;
}

const PropertyTable<ProbeKey>& ProbeComponent::Table()
{
    static const PropertyTable<ProbeKey> table{
        Field(ProbeKey::Speed, "Speed", 1.5f),
        Field(ProbeKey::Count, "Count", 3),
        Field<Hash_String>(ProbeKey::Label, "Label"),
        FieldPair(ProbeKey::Velocity, "Velocity", "X", 0.0f, "Y", 0.0f),
    };
    return table;
}

} // namespace Vesk::Test
