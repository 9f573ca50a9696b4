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

} // namespace Vesk::AssetGen
