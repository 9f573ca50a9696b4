#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The game's title, "EMBERLOW", in molten gold letters with a dark outline and an ember glow (1320 by 300).
Image MakeTitleLogo();
// The lantern: dark iron with a flame behind its glass and a warm glow around it (256 by 320).
Image MakeLanternMark();

} // namespace Vesk::AssetGen
