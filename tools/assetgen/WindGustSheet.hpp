#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The wind gust as a frame sheet (Art_Assets/VFX/Wind_Gust.png): 2 columns by 6 rows of 256 by 64 cells
// (512 by 384): streaks of blown dust sweeping left to right across the cell (flip the sprite in X for a
// wind blowing left). 12 frames for one gust at 12 fps (1 s); frames 0 and 11 are empty, so the zone
// shows nothing between gusts (the wind rests on frame 0). Meant to be drawn over the whole wind zone,
// 4 wide to 1 high (for example 800 by 200).
Image MakeWindGustSheet();

} // namespace Vesk::AssetGen
