#pragma once

#include <string>
#include <vector>

#include "core/BoneSource.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

class SpriteSpine;
struct spBone;

// Plays named animations of the owner's SpriteSpine on track 0: gameplay and triggers request them by
// name, read the track time, ask whether the animation still plays and read the Spine events of the last
// draw; a Transform following a bone finds it here. A request made before the sprite is found waits and
// is applied once, at the first update with a sprite. No properties besides "Enabled". Main thread only.
class AnimationSpine : public ComponentBase<AnimationSpine>, public BoneSource
{
public:
    AnimationSpine();
    // Base properties copied; no sprite, no current or pending animation.
    AnimationSpine(const AnimationSpine& other);
    AnimationSpine(const AnimationSpine& prototype, const nlohmann::json& object);

    // "Animation".
    static const Hash_String& Family();
    static const Hash_String& TypeName();

    void Start() override { SetOwner(owner); }
    // Applies a pending request once a sprite exists.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    // Stores the owner and finds its SpriteSpine ("Parent of Animation Component has no SpriteSpine." when
    // its first sprite is missing or another kind). A null owner changes nothing.
    void SetOwner(GameObject* newOwner) override;
    // "<index>. Animation": plays an animation typed by name (with "Loop"), for trying clips out.
    void EditorWindow(unsigned index) override;

    // Plays the named animation (looping or not) on track 0, or keeps the request until a sprite exists.
    // The name becomes the current animation's either way; requesting the playing one starts it again.
    void SetAnimation(const std::string& name, bool loop);
    // Plays the named animation once from the given track time. Without a sprite the request waits
    // without its time (the animation then starts at 0).
    void SetAnimationAtTime(const std::string& name, float seconds);
    // Track 0's time held within [0, the animation's end]; 0 without a sprite, state or entry.
    float GetAnimationTime() const;
    // The skeleton's bone of that name, or null (also without a sprite or skeleton).
    spBone* FindBone(const std::string& name) const;
    // The bone's world position (x negated while the sprite is flipped horizontally) and local rotation.
    std::optional<Pose> FindBonePose(const std::string& name) const override;
    const Hash_String& GetAnimationName() const { return currentAnimation; }
    // Whether the animation still plays: true from a request until its first complete (also for a
    // looping one); false without a sprite.
    bool IsPlaying() const;
    // The names of the Spine events the last draw fired, in order; empty without a sprite.
    std::vector<std::string> GetEvents() const;

    SpriteSpine* sprite = nullptr;
    Hash_String currentAnimation{""};
    std::string pendingAnimation;
    bool pendingLoop = false;
};

} // namespace Vesk
