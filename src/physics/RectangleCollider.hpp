#pragma once

#include <glm/vec2.hpp>

#include "physics/Collider.hpp"

namespace Vesk
{

enum class RectangleKey
{
    Width,
    Height
};

// An axis-aligned box of "Width" by "Height" world units centred on the owner's world position (not
// scaled by the Transform's size). The only shape that can be the moving side of a collision test.
class RectangleCollider : public ComponentBase<RectangleCollider, Collider, RectangleKey>
{
public:
    RectangleCollider();
    RectangleCollider(const RectangleCollider& other) : ComponentBase(other) {}
    RectangleCollider(const RectangleCollider& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object)
    {
    }

    // "Rectangle".
    static const Hash_String& TypeName();
    // "Width" 0, "Height" 0.
    static const PropertyTable<RectangleKey>& Table();

    // In view when the owner's world position lies within the box's half diagonal plus the camera's
    // culling radius of the camera centre (position plus shake); always without a camera.
    bool IsInView(Transform* transform) override;
    // "<index>. Rectangle": Width, Height and the collision layer, each applied on Enter.
    void EditorWindow(unsigned index) override;

    // A mover's box overlapping this one is a hit: swept against this box when its owner has a
    // RigidBody, else a hit with every fraction 1 (a trigger the mover sinks through).
    CollisionData Collide(Collider* mover, RigidBody* moverBody, Transform* moverTransform) override;
    // The overlap of a rectangular mover's box with this one.
    CollisionData Detect(Collider* mover, RigidBody* moverBody) override;

    glm::vec2 Size() const { return {*width, *height}; }

    Bound<float> width = Bind<float>(RectangleKey::Width);
    Bound<float> height = Bind<float>(RectangleKey::Height);
};

} // namespace Vesk
