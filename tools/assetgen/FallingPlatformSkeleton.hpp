#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The falling platform: a mossy ledge of crumbly rock in four chunks that shakes and sheds pebbles when
// stepped on, breaks apart and falls, and grows back, on one atlas page. World units at "Scalar" 1,
// origin at the centre of its 256 by 64 collider box (the mossy top at y = 32). Table in
// FallingPlatformSkeleton.cpp.
//   Art_Assets/FallingPlatform.png, FallingPlatform.txt, FallingPlatform.json
Image MakeFallingPlatformPage();
std::string MakeFallingPlatformAtlas();
std::string MakeFallingPlatformSkeleton();

} // namespace Vesk::AssetGen
