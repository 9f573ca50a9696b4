#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// Particle sheets.
// A 2 by 2 sheet of 32-pixel spark frames (a four-pointed star that flares, turns and fades), played in
// order as a looping sequence: white-hot core, orange rays, transparent ground.
Image MakeSparks();
// A single soft mote of dust (16 by 16): pale grey, alpha falling off from the centre.
Image MakeDustMote();
// A 2 by 2 sheet of 32-pixel puffs of cave dust kicked up by a landing: soft, lumpy, warm grey, each cell
// a different clump.
Image MakeLandingDust();

} // namespace Vesk::AssetGen
