/*
 * Tells whether an object is a burning torch by checking its first behaviour's type name, then
 * asking it through the TorchContact interface.
 */
#include "behaviours/TorchContact.hpp"

#include "behaviours/Behavior.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{

bool TorchIsOpen(const GameObject& torch)
{
    static const Hash_String torchType("TorchBehavior");
    Component* first = torch.FindComponent(Behavior::Family());
    if (!first || first->GetTypeName() != torchType)
        return false;
    const auto* contact = dynamic_cast<const TorchContact*>(first);
    return contact && contact->IsOpen();
}

} // namespace Vesk
