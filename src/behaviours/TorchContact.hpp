#pragma once

namespace Vesk
{

class GameObject;

// The torch's side of the lantern swing. TorchBehavior implements it: a torch whose current state is
// TorchStates::Open answers true, and a swing that touches it lights it (the player reports the torch in
// its PlayerEventData, which the torch and the lantern read).
class TorchContact
{
public:
    virtual ~TorchContact() = default;
    virtual bool IsOpen() const = 0;
};

// Whether the object's first "Behavior" component is a "TorchBehavior" that is open; false for any other
// first behaviour.
bool TorchIsOpen(const GameObject& torch);

} // namespace Vesk
