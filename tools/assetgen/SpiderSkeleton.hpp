#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The spider: a cave spider of dark chitin with ember-lit eyes and markings, eight legs of two bones each
// posed by two-bone inverse kinematics in the generator, on one atlas page. It faces right (the game flips
// it to face left). World units at "Scalar" 1, origin at the centre of its 240 by 160 collider box, the
// feet on y = -80. Table in SpiderSkeleton.cpp.
//   Art_Assets/Spider.png, Spider.txt, Spider.json
Image MakeSpiderPage();
std::string MakeSpiderAtlas();
std::string MakeSpiderSkeleton();

} // namespace Vesk::AssetGen
