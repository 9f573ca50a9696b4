#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The two animatics as one skeleton on one atlas page, drawn for the 1920 by 1080 view. Each opens from
// black and ends in black, with two lines of the story fading in and out.
// - "Opening_Animatic_01" (9 s): under a moon and its stars, a small hooded figure with a lantern walks
//   across the moonlit hills to the mouth of a cave and into the dark.
// - "Closing_Animatic_Anim_01" (11 s): the figure comes back out of the cave as the dawn rises, stops,
//   lifts the lantern, and the fires of the valley come alight one after another on the hills.
//   Art_Assets/Menu/Animatics.png, Animatics.txt, Animatics.json
Image MakeAnimaticsPage();
std::string MakeAnimaticsAtlas();
std::string MakeAnimaticsSkeleton();

} // namespace Vesk::AssetGen
