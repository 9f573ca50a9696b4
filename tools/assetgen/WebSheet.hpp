#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The spider web and its burning as a frame sheet (Art_Assets/VFX/Web_Burn.png): 4 columns by 4 rows of
// 128 by 128 cells (512 by 512). Frame 0 is the whole web (what an intact web shows); frames 1-14 burn it
// from a point low in the middle outwards, a ring of embers and small flames eating the threads; frame 15
// is empty. The "Web" sequence plays 0-15 once at 16 fps (1 s). Drawn square over the web's collider
// (for example 200 by 200).
Image MakeWebSheet();

} // namespace Vesk::AssetGen
