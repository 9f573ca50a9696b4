#pragma once

#include <optional>

#include "behaviours/Behavior.hpp"
#include "core/GameObject.hpp"
#include "core/Hash_String.hpp"

namespace Vesk
{

class AnimationSpine;
class SpriteSpine;

// What the enemies (spiders, worms, shadows, shadow walls) share: the skeleton they play on, their
// helper objects copied from archetypes of the shown scene, and a few look-ups. Main thread only.

// Whether the skeleton behind the animation fired an event of that name (compared by hash) in its last
// pose. A pose empties and refills the list, so an event posed while a frame is drawn is seen by the
// updates of the next frame. False without a SpriteSpine.
bool HasSpineEvent(const AnimationSpine& animation, const Hash_String& name);

// Stands a child parented to the parent on the parent's bottom line: its live position becomes
// (0, (child collider height - parent collider height) / 2), marked dirty. Nothing unless both are given,
// both have a RectangleCollider and the child has a Transform.
void AlignToParentBottom(GameObject* parent, GameObject* child);

// A copy of the first archetype named so among the archetypes of the shown scene buffer (not started, in
// no buffer, owned by the caller); null while no scene is shown or when it has no such archetype. While a
// level is being activated the shown buffer is still the loading scene, so callers retry in their updates.
GameObject* CopyShownArchetype(const Hash_String& name);

// The first object named so among the shown scene buffer's objects, or null.
GameObject* FindShown(const Hash_String& name);

// Gives the helper's SpriteSheet the draw layer (text and value) and the precedence of the enemy's
// SpriteSpine, so the helper is drawn with the enemy; answers whether both sprites were there.
bool TakeSkeletonLayer(GameObject& helper, const GameObject& enemy);

// Starts a helper made by CopyShownArchetype and attaches its components (its sprite gets its source).
void StartHelper(GameObject& helper);

// Makes the named sequence of the object's AnimationSequence current and plays it; false (nothing done)
// without the object or a sequence.
bool PlaySequence(GameObject* object, const char* name);
// Whether the object's AnimationSequence is on the last frame of its current sequence (false without).
bool SequenceAtLastFrame(GameObject* object);

// The skeleton the component's owner draws: its SpriteSpine, or null.
SpriteSpine* SkeletonOf(const Component& component);
// Sets the playback speed of that skeleton only (nothing without one).
void SetSkeletonSpeed(const Component& component, float timeScale);

// The x part of the unit vector from one object's world position to the other's; nothing when either
// object or Transform is missing or the two positions coincide (there is no direction then).
std::optional<float> DirectionX(const GameObject* from, const GameObject* to);

// The object's first "Behavior" component as a T, or null (also without the object, or when that
// component is of another class).
template <class T> T* FirstBehaviorAs(const GameObject* object)
{
    return object ? dynamic_cast<T*>(object->FindComponent(Behavior::Family())) : nullptr;
}

} // namespace Vesk
