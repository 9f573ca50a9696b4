#pragma once

#include <string>

#include "Image.hpp"

namespace Vesk::AssetGen
{

// The torch: an iron brazier on a tripod stand whose coals glow and whose flame opens and closes, on one
// atlas page. Sizes in world units at "Scalar" 1 (Transform Width = Height = 1), origin at the centre of
// its 120 by 220 collider box, the feet at y = -110.
//   Art_Assets/Torch.png, Torch.txt, Torch.json
//   bones: root, stand, bowl (rim top at y = 68), coals, flame (base at y = 66), glow
//   clips: La1_Anim_IdleOpen_01 (1.2 s loop), La1_Anim_IdleClosed_01 (2.0 s loop),
//          La1_Anim_Open_1 (0.6 s), La1_Anim_Close_01 (0.6 s); no events
// The fire itself is the flame sheet (FlameSheets.hpp) on its own object, centred 140 above the torch's
// origin at 80 by 160, with the Light.
Image MakeTorchPage();
std::string MakeTorchAtlas();
std::string MakeTorchSkeleton();

} // namespace Vesk::AssetGen
