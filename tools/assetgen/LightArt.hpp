#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// Light textures: white, with an alpha that falls off from the centre; lights and glow sprites tint them.
// A broad soft pool of light (256 by 256).
Image MakeSoftLight();
// A light with a hot core and a short falloff, for flames and sparks (128 by 128).
Image MakeCoreLight();
// A 2 by 2 sheet of 32-pixel embers (round, streak, speck, flare), white-gold on transparent.
Image MakeEmbers();

} // namespace Vesk::AssetGen
