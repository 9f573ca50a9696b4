#pragma once

#include <memory>

namespace Vesk
{

class GameObject;

// The side of the receiving object at which the other object touched it. A resolved hit gives the two
// objects mirrored sides (a platform's Top is the lander's Bottom); detect-only contacts say None.
namespace ContactSide
{
enum : int
{
    None = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4
};
} // namespace ContactSide

// One contact of a physics step, kept in the receiving collider's contact list. The list outlives the
// step (it stays readable until the collider's next registered step), so the other object may have been
// destroyed since: every reader skips entries whose OtherAlive() is false before touching `other`.
struct ContactInfo
{
    GameObject* self = nullptr;  // the object that owns the list
    GameObject* other = nullptr; // the object that touched it
    int side = ContactSide::None;
    std::shared_ptr<bool> otherAlive; // a copy of the other object's alive flag

    // Whether `other` may still be used.
    bool OtherAlive() const { return other && otherAlive && *otherAlive; }
};

// The side seen from the other object: Left and Right swap, Top and Bottom swap, anything else is None.
inline int MirrorSide(int side)
{
    switch (side)
    {
    case ContactSide::Left:
        return ContactSide::Right;
    case ContactSide::Right:
        return ContactSide::Left;
    case ContactSide::Top:
        return ContactSide::Bottom;
    case ContactSide::Bottom:
        return ContactSide::Top;
    default:
        return ContactSide::None;
    }
}

} // namespace Vesk
