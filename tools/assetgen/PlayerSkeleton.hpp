#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The player character, Olvi: a small hooded figure carrying a lantern, as a skeleton of a few bones with
// one region attachment each, on one atlas page. Unflipped it faces right (the game flips it to face
// left) and its origin is the middle of its height, where the player's collider is centred. The bone
// "flame" marks the middle of the lantern's glass, for the lantern's flame to ride on. The page image,
// its atlas text and the skeleton JSON are made together from one layout, so the three always agree.
//   Art_Assets/Olvi.png   the page
//   Art_Assets/Olvi.txt   the atlas
//   Art_Assets/Olvi.json  the skeleton: clips G1_Anim_IdleL_01, RunL (with the event
//                         "G1_Event_Footstep_01" at each foot fall), JumpL, FallL, LandL, SwingL, DeathL
Image MakePlayerPage();
std::string MakePlayerAtlas();
std::string MakePlayerSkeleton();

} // namespace Vesk::AssetGen
