#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The opening animatic as one skeleton on one atlas page, drawn for the 1920 by 1080 view: under a moon
// and its stars, a small hooded figure with a lantern walks across the moonlit hills to the mouth of a
// cave and into the dark, while two lines of the story fade in and out. It opens from black and ends in
// black.
//   Art_Assets/Menu/Opening.png, Opening.txt, Opening.json (clip "Opening_Animatic_01", 9 s)
Image MakeOpeningPage();
std::string MakeOpeningAtlas();
std::string MakeOpeningSkeleton();

} // namespace Vesk::AssetGen
