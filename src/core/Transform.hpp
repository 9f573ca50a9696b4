#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/BlockPool.hpp"
#include "core/ComponentBase.hpp"

namespace Vesk
{

enum class TransformKey
{
    X,
    Y,
    Rotation,
    Width,
    Height,
    Parent,
    Bone
};

// Nearly every object of a level has a transform.
template <> inline constexpr std::size_t PropertyInlineBytes<TransformKey> = 296;

// Places an object in the world: a position, a rotation (radians), a width and a height, and optionally a
// parent object (and a bone of the parent's skeleton) to ride on. Physics and behaviours move the object
// by writing the live position; saving writes "X" and "Y". Every writer sets dirty, and nothing clears
// it, so the model matrix is rebuilt at every UpdateMatrix: a child follows a moving parent unasked.
// Transforms come from a block pool (BlockPool.hpp).
class Transform : public ComponentBase<Transform, Component, TransformKey>, public PooledNew<Transform>
{
public:
    // Default properties; live position ("X", "Y"); no parent.
    Transform();
    // As the default, then the base and own properties read from the object.
    explicit Transform(const nlohmann::json& object);
    // Properties cloned, the parent link copied, live position from the copied "X" and "Y", motion and
    // bone offset zero.
    Transform(const Transform& other);
    // As the copy, with the prototype's properties read from the object.
    Transform(const Transform& prototype, const nlohmann::json& object);

    static const Hash_String& Family();
    // "X" 0, "Y" 0, "Rotation" 0, "Width" 1, "Height" 1, "Parent" (no text), "Bone" "".
    static const PropertyTable<TransformKey>& Table();

    // Finds the parent named by "Parent" among the objects of the owner's scene buffer; outside a buffer
    // the live position is reset to ("X", "Y"). Recomputes the bounding radius.
    void Start() override;
    // Follows the bone named by "Bone" of the live parent's skeleton (its first "Animation" component as a
    // BoneSource): the bone offset becomes the bone's world position in the skeleton's space (x negated
    // while the parent's sprite is flipped horizontally) and "Rotation" the bone's local rotation in
    // radians. Without such a component, skeleton or bone the offset is (0, 0); without a bone name or a
    // live parent nothing changes.
    void Update(float dt) override;
    void Draw() override {}
    void SpareHook() override {}
    void EditorWindow(unsigned index) override;

    // Rebuilds the model matrix T(parent position) R(parent rotation) T(live position + bone offset)
    // R(rotation) S(width, height) when dirty (which it always is once set) and answers its 16 floats.
    // The parent counts only while its alive flag reads true and it has a Transform; only one level of
    // parenting applies. A move back onto the previous position clears the moved flag and the step.
    const float* UpdateMatrix();
    // Rides on the object from now on: the live position becomes (0, 0) and "Parent" its name. Null: nothing.
    void SetParent(GameObject* parentObject);
    // Degrees typed into the inspector's rotation field, wrapped into [0, 359.9].
    static float WrapDegrees(float degrees);
    // sqrt((Width/2)^2 + (Height/2)^2).
    void ComputeBoundingRadius();
    // The world position: the translation of the model matrix (call UpdateMatrix first).
    glm::vec2 WorldPosition() const { return {matrix[3][0], matrix[3][1]}; }
    // The parent object while it is alive, else null.
    GameObject* LiveParent() const { return parent && parentAlive && *parentAlive ? parent : nullptr; }

    Bound<float> x = Bind<float>(TransformKey::X);
    Bound<float> y = Bind<float>(TransformKey::Y);
    glm::vec2 position{0.0f};   // live position
    glm::vec2 boneOffset{0.0f}; // added to the live position in the matrix
    Bound<float> rotation = Bind<float>(TransformKey::Rotation);
    Bound<float> width = Bind<float>(TransformKey::Width);
    Bound<float> height = Bind<float>(TransformKey::Height);
    float boundingRadius = 0.0f;
    bool dirty = true;
    glm::vec3 previousPosition{0.0f};
    bool moved = false;
    glm::vec3 step{0.0f};
    glm::mat4 matrix{1.0f};
    Bound<Hash_String> parentName = Bind<Hash_String>(TransformKey::Parent);
    std::shared_ptr<bool> parentAlive;
    GameObject* parent = nullptr;
    Bound<Hash_String> bone = Bind<Hash_String>(TransformKey::Bone);
};

} // namespace Vesk
