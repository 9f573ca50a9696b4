#pragma once

#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/Component.hpp"
#include "core/Property.hpp"

namespace Vesk
{

// Places an object in the world: a position, a rotation (radians), a width and a height, and optionally a
// parent object (and a bone of the parent's skeleton) to ride on. Physics and behaviours move the object
// by writing the live position; saving writes "X" and "Y". Every writer sets dirty, and nothing clears
// it, so the model matrix is rebuilt at every UpdateMatrix: a child follows a moving parent unasked.
class Transform : public Component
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
    // 0 "X", 1 "Y", 2 "Rotation", 3 "Width", 4 "Height", 5 "Parent", 6 "Bone".
    static const std::string* PropertyNames(int key);

    nlohmann::json SerializeDiff(const Component& other) const override;
    Component* CreateFromJson(const nlohmann::json& object) const override;
    Component* Clone() const override { return new Transform(*this); }
    bool DrawImGui() override;
    NamedJson SerializeRelative(const Component& archetype) const override
    {
        return SerializeRelativeWith(archetype, SerializeDiff(archetype));
    }
    NamedJson Serialize() const override { return SerializeWith(properties); }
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

    PropertyVariables properties;
    float* x;
    float* y;
    glm::vec2 position{0.0f};   // live position
    glm::vec2 boneOffset{0.0f}; // added to the live position in the matrix
    float* rotation;
    float* width;
    float* height;
    float boundingRadius = 0.0f;
    bool dirty = true;
    glm::vec3 previousPosition{0.0f};
    bool moved = false;
    glm::vec3 step{0.0f};
    glm::mat4 matrix{1.0f};
    Hash_String* parentName;
    std::shared_ptr<bool> parentAlive;
    GameObject* parent = nullptr;
    Hash_String* bone;

private:
    void BindValues();
};

} // namespace Vesk
