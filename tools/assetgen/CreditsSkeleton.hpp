#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The credits screen as one skeleton on one atlas page: the dark wall of living shadow at the left (drawn
// large, with tendrils reaching right and two pale eyes), a warm glow, and the list of what the game is
// made of, which fades in. A dark backdrop covers the whole 1920 by 1080 view, so the screen hides the
// menu beneath it.
//   Art_Assets/Menu/Credits.png, Credits.txt, Credits.json (clip "Ene_DarkWall_Anim_Idle_01", 40 s, played
//   once: the list stays and the wall rests when it ends)
Image MakeCreditsPage();
std::string MakeCreditsAtlas();
std::string MakeCreditsSkeleton();

} // namespace Vesk::AssetGen
