/*
 * Polls the owner's animation components at intervals set by a countdown. Start must run first, as
 * it loads the countdown and finds the components.
 */
#include "triggers/CauseOnAnimationEnd.hpp"

#include "core/GameObject.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Cause, CauseOnAnimationEnd> animationEndPrototype;

} // namespace

const Hash_String& CauseOnAnimationEnd::TypeName()
{
    static const Hash_String type("OnAnimationEnd");
    return type;
}

void CauseOnAnimationEnd::Start()
{
    countdown = *timer;
    if (!owner)
        return;
    // Either pointer may stay null, and Update tests each before use.
    sequence = owner->GetComponent<AnimationSequence>();
    spine = owner->GetComponent<AnimationSpine>();
}

void CauseOnAnimationEnd::Update(float dt)
{
    if (countdown < 0.0f)
    {
        if (!*doOnce)
            countdown = *timer;
        if (sequence && sequence->IsAtLastFrame())
            ActivateTarget();
        if (spine && !spine->IsPlaying())
            ActivateTarget();
    }
    // Runs in the same update as a reload. With "Timer" 0.5 and dt 0.2, the countdown goes 0.3,
    // 0.1, -0.1, and the next update checks.
    if (countdown > 0.0f)
        countdown -= dt;
}

} // namespace Vesk
