#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// Cave stone: a 2 by 2 sheet of 128-pixel tiles of rough cobbles; every tile edge runs along mortar,
// so any variants sit side by side without a seam.
Image MakeStoneTiles();
// The same cobbles with moss grown over the top edge (ground tiles).
Image MakeMossTiles();
// The rock wall behind the splash screen, lit warm by a lantern below the centre (960 by 540, drawn
// at twice the size).
Image MakeCaveBackdrop();
// Near-black rock silhouettes framing a 1920 by 1080 screen: stalactites, side walls and the cave floor,
// rim-lit from the same lantern; transparent elsewhere.
Image MakeCaveFrame();
// A black vignette, clear in the middle and dark at the corners (480 by 270, drawn at four times the size).
Image MakeVignette();

} // namespace Vesk::AssetGen
