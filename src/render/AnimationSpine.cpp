/*
 * Routes animation requests by name to the Spine source held by the owner's sprite, and answers
 * questions about playback from that same source. SetOwner finds and keeps the sprite pointer that
 * the other methods start from. A request goes straight to the source when the sprite is known;
 * otherwise it waits in the pending fields until Update hands it over and clears them. The queries
 * hold no playback state of their own: they read through the sprite and return a neutral value
 * when a link is missing.
 */
#include "render/AnimationSpine.hpp"

#include <algorithm>

#include "core/GameObject.hpp"
#include "core/PrototypeRegistry.hpp"
#include "platform/spine/Spine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, AnimationSpine> animationSpinePrototype;

} // namespace

const Hash_String& AnimationSpine::Family()
{
    // Built on the first call, so code running during static initialization also gets a finished
    // value.
    static const Hash_String family("Animation");
    return family;
}

const Hash_String& AnimationSpine::TypeName()
{
    static const Hash_String type("AnimationSpine");
    return type;
}

AnimationSpine::AnimationSpine() : ComponentBase(Family()) {}

// The sprite pointer is left out because it belongs to the other component's owner; the copy finds
// its own through SetOwner.
AnimationSpine::AnimationSpine(const AnimationSpine& other) : ComponentBase(other) {}

AnimationSpine::AnimationSpine(const AnimationSpine& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
}

void AnimationSpine::SetOwner(GameObject* newOwner)
{
    if (!newOwner)
        return;
    owner = newOwner;
    // The cast gives null for another kind of sprite, and requests then go to the pending fields.
    sprite = dynamic_cast<SpriteSpine*>(newOwner->FindComponent(Sprite::Family()));
    if (!sprite)
        Trace("Parent of Animation Component has no SpriteSpine.", 1);
}

void AnimationSpine::Update(float)
{
    if (pendingAnimation.empty() || !sprite)
        return;
    if (SourceSpine* source = sprite->SpineSource())
        source->SetAnimation(pendingAnimation, pendingLoop);
    // Cleared even when the sprite has no source, so a waiting request is tried once and not on
    // every update.
    pendingAnimation.clear();
    pendingLoop = false;
}

void AnimationSpine::SetAnimation(const std::string& name, bool loop)
{
    if (sprite)
    {
        if (SourceSpine* source = sprite->SpineSource())
            source->SetAnimation(name, loop);
    }
    else
    {
        pendingAnimation = name;
        pendingLoop = loop;
    }
    currentAnimation = Hash_String(name);
}

void AnimationSpine::SetAnimationAtTime(const std::string& name, float seconds)
{
    if (sprite)
    {
        SourceSpine* source = sprite->SpineSource();
        if (source && !source->failed && source->state && source->skeleton)
        {
            // An unknown name gives null here, and whatever track 0 is playing goes on
            // undisturbed.
            if (spAnimation* animation = spSkeletonData_findAnimation(source->skeleton->data, name.c_str()))
            {
                // This path calls the Spine runtime directly, so it sets the source's flags itself
                // instead of leaving them to the source's SetAnimation.
                source->justSet = true;
                spTrackEntry* entry = spAnimationState_setAnimation(source->state, 0, animation, 0);
                // A new entry starts at time 0, so the requested time can only be written once the
                // entry exists.
                if (entry)
                    entry->trackTime = seconds;
                source->hasAnimation = true;
                source->playing = true;
            }
        }
    }
    else
    {
        pendingAnimation = name;
        pendingLoop = false;
    }
    currentAnimation = Hash_String(name);
}

float AnimationSpine::GetAnimationTime() const
{
    const SourceSpine* source = sprite ? sprite->SpineSource() : nullptr;
    if (!source || !source->state)
        return 0.0f;
    const spTrackEntry* entry = spAnimationState_getCurrent(source->state, 0);
    if (!entry)
        return 0.0f;
    // With an end of 2, a track time of 5 gives 2 and -0.5 gives 0. A looping entry's track time
    // keeps growing, so after the first pass the result stays at the end.
    return std::min(std::max(entry->trackTime, 0.0f), entry->animationEnd);
}

spBone* AnimationSpine::FindBone(const std::string& name) const
{
    const SourceSpine* source = sprite ? sprite->SpineSource() : nullptr;
    if (!source || !source->skeleton)
        return nullptr;
    return spSkeleton_findBone(source->skeleton, name.c_str());
}

std::optional<BoneSource::Pose> AnimationSpine::FindBonePose(const std::string& name) const
{
    const spBone* bone = FindBone(name);
    if (!bone)
        return std::nullopt;
    // Flipping mirrors the position only: a bone at x 30 is reported at -30, with y and rotation
    // unchanged.
    const bool flip = sprite && sprite->GetFlipX();
    return Pose{{flip ? -bone->worldX : bone->worldX, bone->worldY}, bone->rotation};
}

bool AnimationSpine::IsPlaying() const
{
    const SourceSpine* source = sprite ? sprite->SpineSource() : nullptr;
    return source && source->playing;
}

std::vector<std::string> AnimationSpine::GetEvents() const
{
    const SourceSpine* source = sprite ? sprite->SpineSource() : nullptr;
    return source ? source->events : std::vector<std::string>{};
}

} // namespace Vesk
