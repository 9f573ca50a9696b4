#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The stand-in the renderer draws for a missing image: a 64 by 64 magenta and black checker of 8-pixel
// cells inside a 2-pixel white border, so a missing texture is impossible to overlook.
Image MakeDefaultTexture();

} // namespace Vesk::AssetGen
