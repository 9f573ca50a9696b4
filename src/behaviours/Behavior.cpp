/*
 * Gives behaviours their two lookups in the scene: how far away another object is, and which
 * object is the player.
 */
#include "behaviours/Behavior.hpp"

#include <glm/geometric.hpp>

#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"

namespace Vesk
{

float Behavior::DistanceTo(GameObject* other) const
{
    auto* mine = GetComponent<Transform>();
    auto* theirs = other ? other->GetComponent<Transform>() : nullptr;
    // -1 is smaller than any range, so callers must rule it out before a "closer than" test.
    if (!mine || !theirs)
        return -1.0f;
    mine->UpdateMatrix();
    theirs->UpdateMatrix();
    return glm::length(mine->WorldPosition() - theirs->WorldPosition());
}

GameObject* Behavior::FindPlayer() const
{
    if (!owner || !owner->sceneBuffer)
        return nullptr;
    return owner->sceneBuffer->FindByName(Hash_String("Olvi"));
}

} // namespace Vesk
