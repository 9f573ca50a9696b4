#pragma once

#include <glm/vec2.hpp>

namespace Vesk
{

class GameObject;
class SceneBuffer;
class Transform;

// What the inspector's copying and the level editor's creating share: the point a floating object
// follows, moving it there, and adding copies to the shown scene. Main thread only.

// The cursor in the object's own coordinates: for an object whose sprite is a SpriteSheet of the HUD
// layer, the window pixel position centred on the window with y upwards (halves of the window size in
// whole pixels); for any other object the cursor's world position.
glm::vec2 PlacementTarget(const GameObject& object);

// Puts the transform at the point: live position and its "X" and "Y", matrix marked stale.
void PlaceTransform(Transform& transform, glm::vec2 point);

// A copy of the template added to the scene with its components attached. A copy the scene refuses (its
// name is empty) is destroyed at once and the answer is null.
GameObject* AddCopy(SceneBuffer& scene, const GameObject& templateObject);

// Stamping: a copy of the template added to the scene, started and snapped at the point
// (SceneBuffer::SnapToTileMap: on the grid of a tile map of the copy's archetype, else exactly there).
// Null when the scene refuses the copy.
GameObject* StampCopy(SceneBuffer& scene, const GameObject& templateObject, glm::vec2 point);

// Whether the object is there to be used: alive (the caller holds it by its alive flag) and not marked
// dead.
bool Usable(const GameObject* object);

} // namespace Vesk
