#pragma once

#include <string>

#include "core/Conversion.hpp"

namespace Vesk
{

// How the physics step treats a body.
enum class CollisionResolution
{
    Dynamic = 0,
    Kinematic = 1,
    Static = 2,
    None = 3
};

// "Dynamic", "Kinematic", "Static", "None" (exact); any other text traces at level 1 and answers Static.
CollisionResolution ResolutionTypeEnum(std::string text);
// The text of a value; a value outside the table traces at level 1 and answers "Static".
std::string ResolutionTypeString(CollisionResolution value);

using CollisionResolutionConversion =
    Conversion<std::string, CollisionResolution, ResolutionTypeEnum, ResolutionTypeString>;

// The shape of a collider: Circle 1, Rectangle 2, TileMap 3 (0 unused).
enum class ColliderShape
{
    Circle = 1,
    Rectangle = 2,
    TileMap = 3
};

ColliderShape CollisionTypeEnum(std::string text);
std::string CollisionTypeString(ColliderShape value);

using ColliderShapeConversion = Conversion<std::string, ColliderShape, CollisionTypeEnum, CollisionTypeString>;

} // namespace Vesk
