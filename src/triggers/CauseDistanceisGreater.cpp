/*
 * Each update runs through lookup, measurement, comparison and firing rule, and a failure at any
 * step ends it. No pointer to the other object outlives the update.
 */
#include "triggers/CauseDistanceisGreater.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseDistanceisGreater> distanceGreaterPrototype;

} // namespace

const Hash_String& CauseDistanceisGreater::TypeName()
{
    static const Hash_String type("DistanceGreater");
    return type;
}

const PropertyTable<DistanceKey>& CauseDistanceisGreater::Table()
{
    static const PropertyTable<DistanceKey> table{
        Field(DistanceKey::Distance, "Distance", 0.0f),
        Field(DistanceKey::Name, "Name", Hash_String("")),
    };
    return table;
}

void CauseDistanceisGreater::Update(float dt)
{
    GameObject* other = FindInOwnerScene(*this, *targetName);
    float d = 0.0f;
    if (!other || !MeasureDistance(*owner, *other, d))
        return;
    // Strict: with "Distance" 5, a d of 5 does not fire and 5.1 does. The latch is tested first,
    // so a latched cause no longer reaches Fire.
    if (d > *distance && !firing.latch)
        firing.Fire(*this, dt);
}

} // namespace Vesk
