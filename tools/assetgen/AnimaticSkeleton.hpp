#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The two animatics as one skeleton on one atlas page: a small lantern-bearer under a pale moon walks
// into the cave mouth (the opening) or comes out of it into the moonlight (the closing), each fading
// in and out.
//   Art_Assets/Animatic.png, Animatic.txt, Animatic.json (clips "Opening_Animatic_01" and
//   "Closing_Animatic_Anim_01", 8 s each)
Image MakeAnimaticPage();
std::string MakeAnimaticAtlas();
std::string MakeAnimaticSkeleton();

} // namespace Vesk::AssetGen
