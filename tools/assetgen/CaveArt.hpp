#pragma once

#include <string>
#include <vector>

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
// rim-lit from the same lantern; transparent elsewhere. Its middle is empty, so it is shipped as pieces:
// rectangles that hold all of its rock, none overlapping another, each drawn at its own size (one texel a
// pixel) at its place in the frame.
struct CaveFramePiece
{
    const char* path;        // relative to the asset root
    int x, y, width, height; // in the frame, in pixels, top row 0
};
const std::vector<CaveFramePiece>& CaveFramePieces();
// The piece's rectangle of the frame.
Image MakeCaveFramePiece(const CaveFramePiece& piece);
// What is wrong with the pieces (a piece outside the frame, two overlapping, rock outside every piece),
// or nothing.
std::string CheckCaveFramePieces();
// A black vignette, clear in the middle and dark at the corners (480 by 270, drawn at four times the size).
Image MakeVignette();

} // namespace Vesk::AssetGen
