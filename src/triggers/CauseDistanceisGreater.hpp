#pragma once

#include "core/Cause.hpp"
#include "triggers/DistanceRule.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{

enum class DistanceKey
{
    Distance,
    Name
};

// "DistanceGreater": fires while the object named "Name" in the owner's scene is farther from the owner
// than "Distance" (world units, strictly). The other object is looked up at every update; nothing happens
// in an update without it or when either object lacks a Transform. The updates in which the condition
// holds drive the firing rule (DistanceFiring): "Timer" exactly -1 (the default) fires at each of them,
// a positive "Timer" once every so many of them; "DoOnce" latches the cause after the first one. Keeps
// the base panel. Main thread only (built on the loading task).
class CauseDistanceisGreater : public ComponentBase<CauseDistanceisGreater, Cause, DistanceKey>
{
public:
    CauseDistanceisGreater() : ComponentBase(TypeName()) {}
    // The countdown starts again at "Timer", the latch clear.
    CauseDistanceisGreater(const CauseDistanceisGreater& other) : ComponentBase(other) {}
    CauseDistanceisGreater(const CauseDistanceisGreater& prototype, const nlohmann::json& object)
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
};

} // namespace Vesk
