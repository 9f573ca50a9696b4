// A bare object for tests that build components by hand: a Transform first, then the given components,
// each given the object as its owner the way loading does. The caller owns the object (Destroy it).
#pragma once

#include <vector>

#include "core/GameObject.hpp"

namespace Vesk::Test
{

// The Transform is at (x, y), w by h, turned by rotation radians, with its bounding radius computed as
// its Start does.
GameObject* PlacedObject(float x, float y, float w, float h, std::vector<Component*> more, float rotation = 0.0f);

} // namespace Vesk::Test
