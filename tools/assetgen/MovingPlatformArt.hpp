#pragma once

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The moving platform as a single image (Art_Assets/Moving_Platform.png, 256 by 64, one cell): a slab of
// dressed stone bound with two iron bands, moss along its top, a small iron ring hanging under each end.
// The slab fills the image's middle 248 by 40 (its mossy top 12 below the image's top edge), so drawn at
// 256 by 64 it matches a 248 by 40 collider centred on the object.
Image MakeMovingPlatform();

} // namespace Vesk::AssetGen
