#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The torch's fire as a frame sheet (Art_Assets/VFX/Torch_Flame.png): 4 columns by 4 rows of 64 by 128
// cells (256 by 512), the flame's base near the bottom middle of each cell, transparent around it.
//   frames 0-3    "Alight": the flame catching, growing from a bud to full height (12 fps, once)
//   frames 4-11   "Flicker": the burning flame (12 fps, looping)
//   frames 12-15  "Extinguish": shrinking to an ember and a wisp of smoke; 15 is empty (10 fps, once)
// Drawn at 80 by 160 its base sits 70 below the object's centre (place it 140 above the torch's origin).
Image MakeTorchFlameSheet();

} // namespace Vesk::AssetGen
