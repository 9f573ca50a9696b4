#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The checkpoint flower: a bud on a curved stalk that opens into a bloom of ember-red petals around a
// glowing heart, on one atlas page. World units at "Scalar" 1, origin at the centre of its 100 by 180
// collider box, the stalk's foot at y = -90. Table in FlowerSkeleton.cpp.
//   Art_Assets/Flower.png, Flower.txt, Flower.json
Image MakeFlowerPage();
std::string MakeFlowerAtlas();
std::string MakeFlowerSkeleton();

} // namespace Vesk::AssetGen
