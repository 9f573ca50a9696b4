/*
 * Converts body treatments and collider shapes to and from their texts, for the two Conversion
 * aliases. Matching is case-sensitive and each function has a fallback: the resolution pair traces
 * before answering Static, the shape pair answers Rectangle silently.
 */
#include "physics/CollisionResolution.hpp"

#include "core/MessageData.hpp"

namespace Vesk
{

CollisionResolution ResolutionTypeEnum(std::string text)
{
    if (text == "Dynamic")
        return CollisionResolution::Dynamic;
    if (text == "Kinematic")
        return CollisionResolution::Kinematic;
    if (text == "Static")
        return CollisionResolution::Static;
    if (text == "None")
        return CollisionResolution::None;
    Trace("No corresponding CollisionResolution found for: \"" + text + "\". Check spelling. Returning Static as default.",
          1);
    // A text such as "dynamic" ends here; the physics step then does not integrate the body and
    // files its collider like one without a body.
    return CollisionResolution::Static;
}

std::string ResolutionTypeString(CollisionResolution value)
{
    switch (value)
    {
    case CollisionResolution::Dynamic:
        return "Dynamic";
    case CollisionResolution::Kinematic:
        return "Kinematic";
    case CollisionResolution::Static:
        return "Static";
    case CollisionResolution::None:
        return "None";
    }
    Trace("No corresponding string found given CollisionResolution Enum. Returning Static as default.", 1);
    return "Static";
}

ColliderShape CollisionTypeEnum(std::string text)
{
    if (text == "Circle")
        return ColliderShape::Circle;
    if (text == "TileMap")
        return ColliderShape::TileMap;
    // Reached by "Rectangle" and by unknown text alike, so "circle" becomes a rectangle.
    return ColliderShape::Rectangle;
}

std::string CollisionTypeString(ColliderShape value)
{
    switch (value)
    {
    case ColliderShape::Circle:
        return "Circle";
    case ColliderShape::TileMap:
        return "TileMap";
    case ColliderShape::Rectangle:
        break;
    }
    // Also the answer for values outside the enum, such as 0.
    return "Rectangle";
}

} // namespace Vesk
