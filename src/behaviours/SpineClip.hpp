#pragma once

namespace Vesk
{

class AnimationSpine;

// How the props (torches, flowers, platforms) play their skeleton's clips: the skeleton's playback speed
// back to 1, then the clip on the AnimationSpine. Nothing without an AnimationSpine.
void PlayClip(AnimationSpine* animation, const char* clip, bool loop);

// Whether the last non-looping clip has finished: true without an AnimationSpine, without its
// SpriteSpine, or once the skeleton's playing flag is clear.
bool ClipFinished(const AnimationSpine* animation);

} // namespace Vesk
