#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The shadow wall (also shown behind the credits): a column of living darkness with tendrils reaching
// left and two pale eyes, on one atlas page.
//   Art_Assets/DarkWall.png, DarkWall.txt, DarkWall.json (clip "Ene_DarkWall_Anim_Idle_01", 3 s, seamless)
Image MakeDarkWallPage();
std::string MakeDarkWallAtlas();
std::string MakeDarkWallSkeleton();

} // namespace Vesk::AssetGen
