/*
 * A one-shot whose only state is the inherited `fired` flag, tested and set in Update.
 */
#include "triggers/CauseOnStart.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseOnStart> onStartPrototype;

} // namespace

const Hash_String& CauseOnStart::TypeName()
{
    static const Hash_String type("OnStart");
    return type;
}

void CauseOnStart::Update(float)
{
    if (fired)
        return;
    // Set before activating, so an effect that clears `fired` leaves the cause armed.
    fired = true;
    ActivateTarget();
}

} // namespace Vesk
