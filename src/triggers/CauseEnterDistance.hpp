#pragma once

#include "behaviours/ObjectRef.hpp"
#include "core/Cause.hpp"
#include "triggers/DistanceRule.hpp"
#include "triggers/PanelIdentity.hpp"
#include "triggers/PanelIdentity.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{

class FlameBehavior;

enum class EnterDistanceKey
{
    Distance,
    Name,
    FuelNeeded
};

// "DistanceEnter": fires while the object named "Name" in the owner's scene is nearer to the owner than
// "Distance" (world units, strictly), through the firing rule (DistanceFiring) as the other distance
// causes. It keeps the other object (with its alive flag) from one update to the next and looks it up
// again only when it has none or the one it kept is gone; an update that looks it up measures nothing.
//
// With "FuelNeeded" it first asks the lantern: the object "Flame" of the owner's scene and its first
// "Behavior" component, a FlameBehavior, kept with the flame's alive flag and looked up again once the
// flame is gone (an update that looks them up does nothing else). While the lantern is not lit the cause
// hides the owner's first "Sprite" component ("Enabled" false, never set back by the cause) and does not
// measure. Has its own panel. Main thread only (built on the loading task).
class CauseEnterDistance : public ComponentBase<CauseEnterDistance, Cause, EnterDistanceKey>
{
public:
    CauseEnterDistance() : ComponentBase(TypeName()) {}
    // The countdown starts again at "Timer", the latch clear, nothing kept.
    CauseEnterDistance(const CauseEnterDistance& other) : ComponentBase(other) {}
    CauseEnterDistance(const CauseEnterDistance& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    static const Hash_String& TypeName();
    // "Distance" 0, "Name" "", "FuelNeeded" false.
    static const PropertyTable<EnterDistanceKey>& Table();

    // Finds the other object when none is kept (or it is gone), and with "FuelNeeded" the lantern.
    void Start() override;
    void Update(float dt) override;
    // A collapsing header "<index>. DistanceEnter" holding "Distance: " (committed on Enter or a step
    // button), "Check distance with object:" (at most 31 characters, committed on Enter) and the checkbox
    // "Light Must be on:" ("FuelNeeded"). Needs a Dear ImGui frame.
    void EditorWindow(unsigned index) override;

    // The lantern's behaviour while its object lives, else null.
    FlameBehavior* Flame() const { return flame ? flameBehavior : nullptr; }

    Bound<float> distance = Bind<float>(EnterDistanceKey::Distance);
    Bound<Hash_String> targetName = Bind<Hash_String>(EnterDistanceKey::Name);
    Bound<bool> fuelNeeded = Bind<bool>(EnterDistanceKey::FuelNeeded);
    DistanceFiring firing{*timer};
    ObjectRef target;
    ObjectRef flame;
    FlameBehavior* flameBehavior = nullptr; // on `flame`; used only while `flame` lives
    PanelIdentity panelIdentity;

private:
    void FindTarget();
    void FindFlame();
};

} // namespace Vesk
