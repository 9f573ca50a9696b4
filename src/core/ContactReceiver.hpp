#pragma once

#include "core/ContactInfo.hpp"

namespace Vesk
{

// What hears the contacts of an object's colliders: the behaviours implement it, and a collider hands
// every contact of a physics step to each enabled component of its owner that is a receiver, on the main
// thread, before the behaviours' own updates. The contact's other object is alive during the call.
class ContactReceiver
{
public:
    // One contact of this frame's physics step on the owner's collider.
    virtual void OnCollision(ContactInfo contact) = 0;

protected:
    ~ContactReceiver() = default;
};

} // namespace Vesk
