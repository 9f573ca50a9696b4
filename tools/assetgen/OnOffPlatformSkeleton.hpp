#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The on-off platform: a carved stone ledge whose two wings unfold level with its hub when the light
// opens it (runes and the hub's crystal glowing) and fold down, dim and ghostly, when it closes. World
// units at "Scalar" 1, origin at the centre of its 384 by 64 collider box. Table in
// OnOffPlatformSkeleton.cpp.
//   Art_Assets/OnOffPlatform.png, OnOffPlatform.txt, OnOffPlatform.json
Image MakeOnOffPlatformPage();
std::string MakeOnOffPlatformAtlas();
std::string MakeOnOffPlatformSkeleton();

} // namespace Vesk::AssetGen
