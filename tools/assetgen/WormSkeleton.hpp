#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The worm: a great ringed cave worm in a mound of dirt, its head peeking out while idle; the attack
// bursts it up out of the mound and hooks it over to strike down to its left with glowing jaws. The bone
// "W1_Hitreg" sits at the tip of its jaws. World units at "Scalar" 1, origin at the centre of its 220 by
// 100 collider box (the mound on y = -50). Table in WormSkeleton.cpp.
//   Art_Assets/Worm.png, Worm.txt, Worm.json
Image MakeWormPage();
std::string MakeWormAtlas();
std::string MakeWormSkeleton();

} // namespace Vesk::AssetGen
