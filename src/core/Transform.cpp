/*
 * Turns a live position, a rotation and a size into a model matrix, optionally relative to a
 * parent object and one of its bones. The constructors take the live position from "X" and "Y",
 * and Start resolves the parent name through SetParent, which turns that position into an offset
 * from the parent. Update only stores the bone's offset and rotation, so it has to run before
 * UpdateMatrix for the current pose to reach the matrix.
 */
#include "core/Transform.hpp"

#include <cmath>

#include "core/BoneSource.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, Transform> transformPrototype;

} // namespace

float Transform::WrapDegrees(float degrees)
{
    // NaN and infinity are answered as 0 first, because adding or subtracting 360 would never
    // bring an infinity into range and end the loops.
    if (!std::isfinite(degrees))
        return 0.0f;
    // Whole turns are added or removed: -90 becomes 270, and 725 becomes 365, then 5.
    while (degrees < 0.0f)
        degrees += 360.0f;
    while (degrees > 359.9f)
        degrees -= 360.0f;
    return degrees;
}

const Hash_String& Transform::Family()
{
    static const Hash_String family("Transform");
    return family;
}

const PropertyTable<TransformKey>& Transform::Table()
{
    static const PropertyTable<TransformKey> table{
        Field(TransformKey::X, "X", 0.0f),
        Field(TransformKey::Y, "Y", 0.0f),
        Field(TransformKey::Rotation, "Rotation", 0.0f),
        Field(TransformKey::Width, "Width", 1.0f),
        Field(TransformKey::Height, "Height", 1.0f),
        Field<Hash_String>(TransformKey::Parent, "Parent"),
        Field(TransformKey::Bone, "Bone", Hash_String("")),
    };
    return table;
}

Transform::Transform() : ComponentBase(Family())
{
    ComputeBoundingRadius();
    position = {*x, *y};
}

Transform::Transform(const nlohmann::json& object) : Transform()
{
    baseProperties.DeserializeAll(object);
    properties.DeserializeAll(object);
    // The delegated constructor set the live position from the table defaults, so it is taken
    // again once the object's values are read.
    position = {*x, *y};
}

Transform::Transform(const Transform& other)
    : ComponentBase(other), parentAlive(other.parentAlive), parent(other.parent)
{
    ComputeBoundingRadius();
    position = {*x, *y};
}

Transform::Transform(const Transform& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object), parentAlive(prototype.parentAlive), parent(prototype.parent)
{
    ComputeBoundingRadius();
    position = {*x, *y};
}

void Transform::ComputeBoundingRadius()
{
    // Half the diagonal of the box: a width of 6 and a height of 8 give sqrt(9 + 16) = 5.
    boundingRadius = std::sqrt((*width / 2.0f) * (*width / 2.0f) + (*height / 2.0f) * (*height / 2.0f));
}

void Transform::SetParent(GameObject* parentObject)
{
    // An earlier parent stays in place on null, so a failed lookup does not detach the object.
    if (!parentObject)
        return;
    // The flag is held through a shared_ptr and can be read without touching the parent;
    // LiveParent tests it before it hands out the raw pointer.
    parentAlive = parentObject->alive;
    parent = parentObject;
    position = {0.0f, 0.0f};
    dirty = true;
    *parentName = parentObject->Name();
}

void Transform::Start()
{
    if (owner && owner->sceneBuffer)
    {
        // A transform without a parent name has no parent (unnamed objects must not adopt it).
        if (!parentName->empty())
            SetParent(owner->sceneBuffer->FindByName(*parentName));
    }
    else
    {
        position = {*x, *y};
    }
    ComputeBoundingRadius();
}

void Transform::Update(float)
{
    if (bone->Hash() == EmptyTextHash || !LiveParent())
        return;
    // The bone's offset comes from the parent's skeleton; without one the transform sits on the parent.
    const auto* skeleton = LiveParent()->GetComponent<BoneSource>();
    const std::optional<BoneSource::Pose> followed =
        skeleton ? skeleton->FindBonePose(bone->str()) : std::nullopt;
    if (!followed)
    {
        // Clearing the offset keeps the last found bone's offset from lingering; the rotation
        // keeps its last value.
        boneOffset = {0.0f, 0.0f};
        return;
    }
    boneOffset = followed->offset;
    *rotation = followed->rotationDegrees * (3.14159265358979f / 180.0f);
}

const float* Transform::UpdateMatrix()
{
    if (dirty)
    {
        const float c = std::cos(*rotation), s = std::sin(*rotation);
        const glm::vec2 p = position + boneOffset;
        // glm takes the values column by column: the scaled x axis, the scaled y axis, z, then the
        // translation that WorldPosition reads from matrix[3].
        matrix = glm::mat4(*width * c, *width * s, 0.0f, 0.0f, -*height * s, *height * c, 0.0f, 0.0f, 0.0f, 0.0f,
                           1.0f, 0.0f, p.x, p.y, 0.0f, 1.0f);
        if (GameObject* parentObject = LiveParent())
        {
            const auto* parentTransform = parentObject->GetComponent<Transform>();
            if (!parentTransform)
                return &matrix[0][0];
            const float pc = std::cos(*parentTransform->rotation), ps = std::sin(*parentTransform->rotation);
            // The parent adds its rotation and position but not its width and height, so its size
            // does not stretch the child. With the parent at (100, 50) turned by 90 degrees, a
            // child offset of (10, 0) lands at (100, 60).
            const glm::mat4 parentMatrix(pc, ps, 0.0f, 0.0f, -ps, pc, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                         parentTransform->position.x, parentTransform->position.y, 0.0f, 1.0f);
            matrix = parentMatrix * matrix;
        }
    }
    if (moved && position.x == previousPosition.x && position.y == previousPosition.y && previousPosition.z == 0.0f)
    {
        moved = false;
        step = glm::vec3(0.0f);
    }
    return &matrix[0][0];
}

} // namespace Vesk
