/*
 * Two-step detector: being inside sets `armed`, and being outside afterwards spends it. An object
 * that starts outside therefore fires nothing until it has come in once.
 */
#include "triggers/CauseExitDistance.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseExitDistance> distanceExitPrototype;

} // namespace

const Hash_String& CauseExitDistance::TypeName()
{
    static const Hash_String type("DistanceExit");
    return type;
}

const PropertyTable<DistanceKey>& CauseExitDistance::Table() { return CauseDistanceisGreater::Table(); }

void CauseExitDistance::Update(float dt)
{
    GameObject* other = FindInOwnerScene(*this, *targetName);
    float d = 0.0f;
    if (!other || !MeasureDistance(*owner, *other, d))
        return;
    if (d < *distance && !firing.latch)
        armed = true;
    // Fire comes last, so it is called only while armed and outside. With "Distance" 5, a d of 4
    // arms, 5 does nothing and 6 calls Fire.
    if (d > *distance && !firing.latch && armed && firing.Fire(*this, dt))
        armed = false;
}

} // namespace Vesk
