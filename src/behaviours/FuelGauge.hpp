#pragma once

#include "behaviours/ObjectRef.hpp"

namespace Vesk
{

class GameObject;

// The lantern's fuel and the two HUD bars that show it: "FuelBarTop" (the level) and "FuelBarBottom" (a
// trailing bar that shows fuel just lost, and carries the bar's particle emitter). A plain record owned by
// the lantern's FlameBehavior. The bars are plain objects whose Transform "Width" the gauge rewrites,
// keeping them left-aligned: a bar of width w sits at x = -(full width - w) / 2 of its parent position,
// so the full bar is centred there; its live y is never changed.
//
// Keeps 0 <= level <= maximum. A maximum of 0 or less gives a gauge without fuel: the level is held at 0
// by every cost and refuel, the bars are 0 wide and nothing drains (the lantern says so once at its start).
// Main thread only.
class FuelGauge
{
public:
    // Level and maximum maxFuel, drain drainRate (percent of the maximum per second), no bars.
    FuelGauge(float maxFuel, float drainRate);

    // Sets the level and sizes both bars to it; with an Emitter on the bottom bar its idle particles are
    // placed at the origin again and the bar's new width is written to the standard output.
    void SetLevel(float value);
    // Adds percent of the maximum (capped at the maximum), then SetLevel.
    void AddPercent(float percent);
    // Takes percent of the maximum away (not below 0) and starts the bottom bar's lag.
    void Pay(float percent);
    // One frame: while draining the top bar shows the level and the level burns down; the bottom bar
    // follows the level, or, after a loss (lag), waits lagDelay seconds and then shrinks 2 units a frame
    // until it meets the top bar. Needs both bars for the bottom bar's part.
    void Update(float dt);
    // Shows the top bar at the full width (the level is not changed).
    void Fill();

    // level / maximum of the full width; 0 for a maximum of 0 or less.
    float LevelWidth() const;
    // Whether the gauge can hold fuel at all.
    bool HoldsFuel() const { return maximum > 0.0f; }

    bool lag = false;
    float level;
    float maximum;
    float drain;
    float fullWidth = 0.0f;
    ObjectRef topBar;
    ObjectRef bottomBar;
    float lagDelay = 1.0f;
    float lagTimer = 1.0f;
    bool draining = true;

private:
    // Gives the bar (when it lives and has a Transform) the width, left-aligned, and its bounding radius.
    void SizeBar(GameObject* bar, float width) const;
    float Clamped(float value) const;
};

} // namespace Vesk
