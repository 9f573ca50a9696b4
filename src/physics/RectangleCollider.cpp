#include "physics/RectangleCollider.hpp"

#include <cmath>

#include <imgui.h>

#include "core/CameraView.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/ComponentLookup.hpp"
#include "physics/RigidBody.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, RectangleCollider> rectanglePrototype;

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);

// The world position of a transform, its matrix brought up to date first.
glm::vec2 WorldCentre(Transform& transform)
{
    if (transform.dirty)
        transform.UpdateMatrix();
    return transform.WorldPosition();
}

// The values the inspector edits, kept while the same rectangle stays shown.
struct ShownRectangle
{
    const RectangleCollider* shown = nullptr;
    float width = 0.0f, height = 0.0f;
    int layer = 0;
};

ShownRectangle& Shown()
{
    static ShownRectangle shown;
    return shown;
}

} // namespace

const Hash_String& RectangleCollider::TypeName()
{
    static const Hash_String type("Rectangle");
    return type;
}

const PropertyTable<RectangleKey>& RectangleCollider::Table()
{
    static const PropertyTable<RectangleKey> table{
        Field(RectangleKey::Width, "Width", 0.0f),
        Field(RectangleKey::Height, "Height", 0.0f),
    };
    return table;
}

RectangleCollider::RectangleCollider()
    : ComponentBase(ColliderShapeConversion(ColliderShape::Rectangle, TypeName().str()))
{
}

bool RectangleCollider::IsInView(Transform* transform)
{
    if (!transform)
        return false;
    const CameraView* camera = GetCameraView();
    if (!camera)
        return true;
    const glm::vec2 at = WorldCentre(*transform);
    const glm::vec3 position = camera->Position();
    const glm::vec2 shake = camera->ShakeOffset();
    const float dx = at.x - (position.x + shake.x), dy = at.y - (position.y + shake.y), dz = -position.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float halfDiagonal = std::sqrt((*width / 2.0f) * (*width / 2.0f) + (*height / 2.0f) * (*height / 2.0f));
    return !(distance > halfDiagonal + camera->CullingRadius());
}

void RectangleCollider::EditorWindow(unsigned index)
{
    ShownRectangle& shown = Shown();
    if (shown.shown != this)
    {
        shown.shown = this;
        shown.width = *width;
        shown.height = *height;
        shown.layer = static_cast<int>(*layer);
    }
    const std::string label = std::to_string(index) + ". " + GetTypeName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;

    ImGui::TextColored(Yellow, "Scale: ");
    ImGui::TextColored(LightBlue, "Width: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Width", &shown.width, 1.0f, 10.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
        *width = shown.width;
    ImGui::TextColored(LightBlue, "Height: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Height", &shown.height, 1.0f, 10.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
        *height = shown.height;
    ImGui::TextColored(LightBlue, "Collision Layer: ");
    ImGui::SameLine();
    if (ImGui::InputInt("##ColLayer", &shown.layer, 1, 2, ImGuiInputTextFlags_EnterReturnsTrue))
        *layer = static_cast<unsigned>(shown.layer);
}

CollisionData RectangleCollider::Collide(Collider* mover, RigidBody*, Transform* moverTransform)
{
    CollisionData data;
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    if (!mover || mover->GetShape().value != ColliderShape::Rectangle)
        return data;
    auto* moving = PhysicsLookup::As<RectangleCollider>(mover);
    Transform* targetTransform = PhysicsLookup::First<Transform>(owner);
    if (!moving || !moverTransform || !targetTransform)
        return data;

    const glm::vec2 targetCentre = WorldCentre(*targetTransform);
    const glm::vec2 moverCentre = WorldCentre(*moverTransform);
    if (!BoxesOverlap(targetCentre, Size(), moverCentre, moving->Size()))
        return data;
    data.result.hit = true;
    if (!owner->FindComponent(RigidBody::Family()))
        return data; // every fraction 1: the mover keeps its whole motion
    const glm::vec2 previous(moverTransform->previousPosition);
    SweptBoxFractions(Size(), moving->Size(), targetCentre, previous, glm::vec2(0.0f), moverCentre - previous,
                      data.result);
    return data;
}

CollisionData RectangleCollider::Detect(Collider* mover, RigidBody*)
{
    CollisionData data;
    data.self = owner;
    data.other = mover ? mover->GetOwner() : nullptr;
    auto* moving = dynamic_cast<RectangleCollider*>(mover);
    if (!moving || mover->GetShape().value != ColliderShape::Rectangle)
        return data;
    Transform* targetTransform = owner ? owner->GetComponent<Transform>() : nullptr;
    Transform* moverTransform = data.other ? data.other->GetComponent<Transform>() : nullptr;
    if (!targetTransform || !moverTransform)
        return data;
    data.result.hit =
        BoxesOverlap(WorldCentre(*targetTransform), Size(), WorldCentre(*moverTransform), moving->Size());
    return data;
}

} // namespace Vesk
