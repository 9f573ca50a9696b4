#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The player's lantern and its fuel gauge.

// The flame sheet: 4 by 4 cells of 32 by 48 pixels, frames numbered along rows from the top left, the
// flame's foot at (16, 40) of its cell. Frames 0-4 "Alight" (an ember catches and flares), 5-10
// "Flicker" (a looping dance), 11-15 "Extinguish" (the flame gutters to an ember under a curl of smoke,
// the last frame a dying glow). White-hot core, amber body, red edge, on transparent ground.
Image MakeLanternFlame();
// The two fuel bars (128 by 16, shaded top to bottom only, so they stretch to any width): the bright amber
// level bar and the deep ember-red bar that trails it.
Image MakeFuelBarTop();
Image MakeFuelBarBottom();
// The slot the bars sit in (256 by 32): a dark, half-transparent groove in a thin iron rim.
Image MakeFuelFrame();

} // namespace Vesk::AssetGen
