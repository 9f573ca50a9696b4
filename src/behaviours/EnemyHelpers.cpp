/*
 * Building blocks for enemies and their helper objects: a helper is copied from an archetype of
 * the shown scene, started, given its enemy's draw layer, stood on its parent's bottom line and
 * animated. No state is kept here; what changes is written to the components passed in or found on
 * the objects. A missing scene, object or looked-up component gives null, false, an empty result
 * or no action, so a caller can try again in a later update.
 */
#include "behaviours/EnemyHelpers.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "core/CurrentScene.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{

bool HasSpineEvent(const AnimationSpine& animation, const Hash_String& name)
{
    if (!animation.sprite)
        return false;
    // Kept in a local so that begin and end below belong to one list, even if the call returns a
    // fresh one.
    const std::vector<std::string> events = animation.GetEvents();
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& event) { return Hash_String(event) == name; });
}

void AlignToParentBottom(GameObject* parent, GameObject* child)
{
    if (!parent || !child)
        return;
    auto* parentBox = parent->GetComponent<RectangleCollider>();
    auto* childBox = child->GetComponent<RectangleCollider>();
    auto* placed = child->GetComponent<Transform>();
    if (!parentBox || !childBox || !placed)
        return;
    // With a child 40 high and a parent 100 high the offset is (40 - 100) / 2 = -30; the child's
    // lower edge then lies at -30 - 20 = -50, which is the parent's lower edge. This counts on
    // boxes centred on their objects and y pointing up.
    placed->position = {0.0f, (*childBox->height - *parentBox->height) * 0.5f};
    placed->dirty = true;
}

GameObject* CopyShownArchetype(const Hash_String& name)
{
    const SceneBuffer* shown = ShownSceneBuffer();
    if (!shown)
        return nullptr;
    for (GameObject* archetype : shown->archetypes)
    {
        if (archetype->Name() == name)
            return new GameObject(*archetype);
    }
    return nullptr;
}

GameObject* FindShown(const Hash_String& name)
{
    const SceneBuffer* shown = ShownSceneBuffer();
    return shown ? shown->FindByName(name) : nullptr;
}

bool TakeSkeletonLayer(GameObject& helper, const GameObject& enemy)
{
    auto* sheet = helper.GetComponent<SpriteSheet>();
    auto* skeleton = enemy.GetComponent<SpriteSpine>();
    if (!sheet || !skeleton)
        return false;
    *sheet->precedence = *skeleton->precedence;
    *sheet->layer = *skeleton->layer;
    return true;
}

void StartHelper(GameObject& helper)
{
    helper.Start();
    helper.AttachComponents();
}

bool PlaySequence(GameObject* object, const char* name)
{
    auto* sequence = object ? object->GetComponent<AnimationSequence>() : nullptr;
    if (!sequence)
        return false;
    sequence->SetSequence(Hash_String(name));
    sequence->Play();
    return true;
}

bool SequenceAtLastFrame(GameObject* object)
{
    auto* sequence = object ? object->GetComponent<AnimationSequence>() : nullptr;
    return sequence && sequence->IsAtLastFrame();
}

SpriteSpine* SkeletonOf(const Component& component) { return component.GetComponent<SpriteSpine>(); }

void SetSkeletonSpeed(const Component& component, float timeScale)
{
    if (SpriteSpine* skeleton = SkeletonOf(component))
        skeleton->SpineSource()->timeScale = timeScale;
}


std::optional<float> DirectionX(const GameObject* from, const GameObject* to)
{
    auto* start = from ? from->GetComponent<Transform>() : nullptr;
    auto* end = to ? to->GetComponent<Transform>() : nullptr;
    if (!start || !end)
        return std::nullopt;
    // Both matrices are refreshed before the positions are read, so a move made earlier in the
    // frame counts.
    start->UpdateMatrix();
    end->UpdateMatrix();
    const glm::vec2 d = end->WorldPosition() - start->WorldPosition();
    const float length = glm::length(d);
    // A zero length would make the division below 0 / 0, and a NaN or infinite coordinate has no
    // usable direction either.
    if (length == 0.0f || !std::isfinite(length))
        return std::nullopt;
    // For d = (3, 4) the length is 5 and the answer 0.6; a target straight above gives 0, which is
    // still a direction, unlike the empty result.
    return d.x / length;
}

} // namespace Vesk
