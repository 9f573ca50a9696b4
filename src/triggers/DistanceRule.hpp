#pragma once

namespace Vesk
{

class Cause;
class GameObject;

// What the three distance causes share: measuring the distance between two objects, and the firing rule
// that turns the updates in which a cause's condition holds into activations. Main thread only.

// The distance between the world positions of the two objects (their first "Transform" components,
// matrices brought up to date); false, with distance untouched, when either has no Transform.
bool MeasureDistance(GameObject& from, GameObject& to, float& distance);

// The countdown and latch of a distance cause. The countdown starts at the cause's "Timer" when the cause
// is made (from JSON or by copying), the latch clear; only Fire changes them.
struct DistanceFiring
{
    explicit DistanceFiring(float timer) : countdown(timer) {}

    // One update in which the condition holds (the caller checks that the latch is clear): a countdown of
    // exactly -1 activates at once and stays -1; any other countdown loses the step and activates, and is
    // reloaded from "Timer", once it is at or below 0. With "DoOnce" the latch is set afterwards, whether
    // or not this update activated. Answers whether it activated.
    bool Fire(Cause& cause, float dt);

    float countdown;
    bool latch = false;
};

} // namespace Vesk
