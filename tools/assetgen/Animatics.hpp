#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The two animatics, drawn for the 1920 by 1080 view. Each opens from black and ends in black, with two
// lines of the story fading in and out.
// - "Opening_Animatic_01" (9 s): under a moon and its stars, a small hooded figure with a lantern walks
//   across the moonlit hills to the mouth of a cave and into the dark.
// - "Closing_Animatic_Anim_01" (11 s): the figure comes back out of the cave as the dawn rises, stops,
//   lifts the lantern, and the fires of the valley come alight one after another on the hills.
//
// Each ships as a skeleton of its own clip on a page of its own, so that the scene showing one never
// holds the other's pixels:
//   Art_Assets/Menu/Opening_Animatic.png, .txt, .json (the main menu's)
//   Art_Assets/Menu/Closing_Animatic.png, .txt, .json (the last level's)
// A page holds only the regions its skeleton refers to, and the skeleton only the slots its clip ever
// shows. Each region is cut down to its ink (its pixels that are not fully clear) and keeps its place
// through the atlas's offsets; a region whose ink is still mostly clear or of one colour (the stars, the
// hills, the cliff, the ground) is stored as blocks instead: its attachment becomes a mesh of the blocks
// that hold something, each copied onto the page or, when of one colour, drawn from a single texel of it.
// The pieces are packed tightly, a page being no power of two. Textures are sampled nearest, so the
// frames are the drawing board's (below) but where a pixel's centre falls on a texel's edge.
Image MakeOpeningAnimaticPage();
std::string MakeOpeningAnimaticAtlas();
std::string MakeOpeningAnimaticSkeleton();
Image MakeClosingAnimaticPage();
std::string MakeClosingAnimaticAtlas();
std::string MakeClosingAnimaticSkeleton();

// The drawing board the pages above are cut from: both animatics' regions at full size on one page, and
// one skeleton holding both clips. Not shipped; what it draws is the look the shipped files must keep,
// and tests render it beside them.
Image MakeAnimaticsPage();
std::string MakeAnimaticsAtlas();
std::string MakeAnimaticsSkeleton();

} // namespace Vesk::AssetGen
