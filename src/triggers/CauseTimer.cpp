/*
 * Alternates between counting down and firing, never both in one update.
 */
#include "triggers/CauseTimer.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseTimer> timerPrototype;

} // namespace

const Hash_String& CauseTimer::TypeName()
{
    static const Hash_String type("Timer");
    return type;
}

void CauseTimer::Update(float dt)
{
    if (countdown > 0.0f)
    {
        countdown -= dt;
        // With "Timer" 1 and dt 0.5, two updates bring the countdown to 0 and the third fires.
        return;
    }
    if (!*doOnce)
    {
        countdown = *timer;
        fired = false;
        ActivateTarget();
        fired = true;
        return;
    }
    // Reached only with "DoOnce", where `fired` blocks later activations.
    if (fired)
        return;
    ActivateTarget();
    fired = true;
}

} // namespace Vesk
