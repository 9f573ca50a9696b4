/*
 * Activate arms the effect and sets the delay, Update counts it down and then starts the
 * animations, and SpineStep does the Spine half. The sign of the delay is the phase: zero or more
 * is waiting, below zero is started. A new Activate sets the phase again through the delay it
 * chooses.
 */
#include "triggers/PlayAnimation.hpp"

#include "core/GameObject.hpp"
#include "core/Utilities.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Effect, PlayAnimation> playAnimationPrototype;

} // namespace

const Hash_String& PlayAnimation::TypeName()
{
    static const Hash_String type("PlayAnimation");
    return type;
}

const PropertyTable<PlayAnimationKey>& PlayAnimation::Table()
{
    static const PropertyTable<PlayAnimationKey> table{
        Field(PlayAnimationKey::Animation, "Animation", Hash_String("")),
        Field(PlayAnimationKey::Loop, "Loop", true),
        Field(PlayAnimationKey::Speed, "Speed", 1.0f),
        FieldPair(PlayAnimationKey::RandomStartupDelay, "RandomStartupDelay", "Min", 0.0f, "Max", 0.0f),
    };
    return table;
}

void PlayAnimation::Activate()
{
    if (!owner)
        return;
    armed = true;
    // Min 2, Max 2 gives 2; Min 1, Max 3 draws between them; Min -2, Max -1 fits neither case and
    // keeps the old delay.
    if (*delayMin >= *delayMax)
        delay = *delayMin;
    else if (*delayMax > 0.0f)
        delay = RandomRange(*delayMin, *delayMax, true);
}

void PlayAnimation::Update(float dt)
{
    if (!owner || !armed)
        return;
    if (delay >= 0.0f)
    {
        delay -= dt;
        // A delay of 0.03 with steps of 0.016 waits at 0.014 and starts at -0.002; a delay of 0
        // starts at the first positive step.
        if (delay >= 0.0f)
            return;
        if (auto* sequence = owner->GetComponent<AnimationSequence>())
        {
            sequence->SetSequence(*animation);
            sequence->Play();
        }
        SpineStep();
    }
    else if (*loop)
    {
        SpineStep();
    }
}

void PlayAnimation::SpineStep()
{
    auto* spine = owner->GetComponent<AnimationSpine>();
    if (!spine)
        return;
    if (spine->sprite)
    {
        SourceSpine* source = spine->sprite->SpineSource();
        if (source)
        {
            // Returning here keeps the looping calls from Update from restarting an unfinished
            // pass, and leaves its time scale as it was.
            if (source->playing)
                return;
            source->timeScale = *speed;
        }
    }
    spine->SetAnimation(animation->str(), *loop);
}

} // namespace Vesk
