#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The dirt of burrowing, as two frame sheets of 3 columns by 3 rows. Frame 0 of each is empty (the
// "Idle" sequence: the helpers are drawn all the time and show nothing until they burst); frames 1-8
// are the "Animation" sequence, played once. The dirt is pale earth so the worm's tints colour it.
// In every cell the ground line lies 83 % of the way down: drawn 512 high over a collider 340 high whose
// bottom is aligned with its parent's (as the game aligns the helpers), the parent's bottom is 170 below
// the helper's centre, 86 above the drawing's bottom edge. Give the "Unburrow" archetype such a collider.
//   Art_Assets/VFX/Burrow.png    384 by 384, cells 128 by 128, drawn 512 by 512: clods thrown up and out
//                                in arcs as the spider digs in, a heap of loose earth growing over the
//                                hole (12 fps; the dig clip runs 0.8 s at its 1.5 speed)
//   Art_Assets/VFX/Unburrow.png  288 by 432, cells 96 by 144, drawn 341 by 512: the ground bursting open,
//                                a spout of earth and stones shooting up and raining down (10 fps)
Image MakeBurrowSheet();
Image MakeUnburrowSheet();

} // namespace Vesk::AssetGen
