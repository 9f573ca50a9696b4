/*
 * Starts a skeleton clip at normal speed, so that a speed set for an earlier clip does not carry
 * over, and tells whether playback has ended.
 */
#include "behaviours/SpineClip.hpp"

#include "render/AnimationSpine.hpp"
#include "render/SourceSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{

void PlayClip(AnimationSpine* animation, const char* clip, bool loop)
{
    if (!animation)
        return;
    if (animation->sprite)
    {
        if (SourceSpine* source = animation->sprite->SpineSource())
            source->timeScale = 1.0f;
    }
    animation->SetAnimation(clip, loop);
}

bool ClipFinished(const AnimationSpine* animation) { return !animation || !animation->IsPlaying(); }

} // namespace Vesk
