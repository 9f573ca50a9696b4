#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The shadow: a creeping darkness around the player. Open, it waits beyond the edges of a 1920 by 1080
// view; closing, masses of dark crawl in from every side with tendrils reaching ahead of them and pale
// eyes opening, until the whole view is black. "Shdw_Anim_Close" closes it over exactly 30 s and
// "Shdw_Anim_Open" is exactly the same motion backwards, so time t of one shows the pose of 30 - t of the
// other. World units at "Scalar" 1, origin at the centre of the view it closes over. Table in
// ShadowSkeleton.cpp.
//   Art_Assets/Shadow.png, Shadow.txt, Shadow.json
Image MakeShadowPage();
std::string MakeShadowAtlas();
std::string MakeShadowSkeleton();

} // namespace Vesk::AssetGen
