#pragma once

#include "triggers/CauseDistanceisGreater.hpp"

namespace Vesk
{

// "DistanceExit": fires when the object named "Name" in the owner's scene leaves the circle of radius
// "Distance" around the owner after having been inside it. An update that finds it strictly inside arms
// the cause; an update that finds it strictly outside while armed drives the firing rule (DistanceFiring)
// and disarms the cause when that activated (a pending countdown keeps it armed). A distance equal to
// "Distance" neither arms nor fires. The other object is looked up at every update. Keeps the base panel.
// Main thread only (built on the loading task).
class CauseExitDistance : public ComponentBase<CauseExitDistance, Cause, DistanceKey>
{
public:
    CauseExitDistance() : ComponentBase(TypeName()) {}
    // The countdown starts again at "Timer"; latch and armed clear.
    CauseExitDistance(const CauseExitDistance& other) : ComponentBase(other) {}
    CauseExitDistance(const CauseExitDistance& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Distance" 0, "Name" "".
    static const PropertyTable<DistanceKey>& Table();

    void Update(float dt) override;

    Bound<float> distance = Bind<float>(DistanceKey::Distance);
    Bound<Hash_String> targetName = Bind<Hash_String>(DistanceKey::Name);
    DistanceFiring firing{*timer};
    bool armed = false;
};

} // namespace Vesk
