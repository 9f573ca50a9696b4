#include "core/Transform.hpp"

#include <cmath>

#include <imgui.h>

#include "core/BoneSource.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, Transform> transformPrototype;

PropertyVariables MakeTransformProperties()
{
    const Property<float> x(Transform::PropertyNames(0), 0.0f);
    const Property<float> y(Transform::PropertyNames(1), 0.0f);
    const Property<float> rotation(Transform::PropertyNames(2), 0.0f);
    const Property<float> width(Transform::PropertyNames(3), 1.0f);
    const Property<float> height(Transform::PropertyNames(4), 1.0f);
    const Property<Hash_String> parent(Transform::PropertyNames(5));
    const Property<Hash_String> bone(Transform::PropertyNames(6), Hash_String(""));
    return PropertyVariables{{0, &x},     {1, &y},      {2, &rotation}, {3, &width},
                             {4, &height}, {5, &parent}, {6, &bone}};
}

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);

// The values the inspector shows, kept while the same transform stays shown.
struct ShownTransform
{
    const Transform* shown = nullptr;
    int x = 0, y = 0;
    float width = 1.0f, height = 1.0f, degrees = 0.0f;
};

ShownTransform& Shown()
{
    static ShownTransform shown;
    return shown;
}

float DegreesToRadians(float degrees) { return static_cast<float>(degrees * 2.0 * 3.14159 / 360.0); }

} // namespace

float Transform::WrapDegrees(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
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

const std::string* Transform::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "X"},      {1, "Y"},      {2, "Rotation"}, {3, "Width"},
                                         {4, "Height"}, {5, "Parent"}, {6, "Bone"}};
    return table.Get(key);
}

void Transform::BindValues()
{
    x = &properties.Get<Property<float>>(0)->value;
    y = &properties.Get<Property<float>>(1)->value;
    rotation = &properties.Get<Property<float>>(2)->value;
    width = &properties.Get<Property<float>>(3)->value;
    height = &properties.Get<Property<float>>(4)->value;
    parentName = &properties.Get<Property<Hash_String>>(5)->value;
    bone = &properties.Get<Property<Hash_String>>(6)->value;
}

Transform::Transform() : Component(Family()), properties(MakeTransformProperties())
{
    BindValues();
    ComputeBoundingRadius();
    position = {*x, *y};
}

Transform::Transform(const nlohmann::json& object) : Transform()
{
    baseProperties.DeserializeAll(object);
    properties.DeserializeAll(object);
    position = {*x, *y};
}

Transform::Transform(const Transform& other)
    : Component(other), properties(other.properties), parentAlive(other.parentAlive), parent(other.parent)
{
    BindValues();
    ComputeBoundingRadius();
    position = {*x, *y};
}

Transform::Transform(const Transform& prototype, const nlohmann::json& object)
    : Component(prototype, object), properties(prototype.properties, object), parentAlive(prototype.parentAlive),
      parent(prototype.parent)
{
    BindValues();
    ComputeBoundingRadius();
    position = {*x, *y};
}

nlohmann::json Transform::SerializeDiff(const Component& other) const
{
    return OwnPropertiesDiff(*this, other);
}

Component* Transform::CreateFromJson(const nlohmann::json& object) const { return new Transform(*this, object); }

bool Transform::DrawImGui()
{
    const bool base = Component::DrawImGui();
    return properties.DrawAll() && base;
}

void Transform::ComputeBoundingRadius()
{
    boundingRadius = std::sqrt((*width / 2.0f) * (*width / 2.0f) + (*height / 2.0f) * (*height / 2.0f));
}

void Transform::SetParent(GameObject* parentObject)
{
    if (!parentObject)
        return;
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
        matrix = glm::mat4(*width * c, *width * s, 0.0f, 0.0f, -*height * s, *height * c, 0.0f, 0.0f, 0.0f, 0.0f,
                           1.0f, 0.0f, p.x, p.y, 0.0f, 1.0f);
        if (GameObject* parentObject = LiveParent())
        {
            const auto* parentTransform = parentObject->GetComponent<Transform>();
            if (!parentTransform)
                return &matrix[0][0];
            const float pc = std::cos(*parentTransform->rotation), ps = std::sin(*parentTransform->rotation);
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

void Transform::EditorWindow(unsigned index)
{
    ShownTransform& shown = Shown();
    if (shown.shown != this)
    {
        if (dirty)
            UpdateMatrix();
        shown.shown = this;
        shown.x = static_cast<int>(matrix[3][0]);
        shown.y = static_cast<int>(matrix[3][1]);
        shown.width = *width;
        shown.height = *height;
        shown.degrees = *rotation * 360.0f / 6.28318f;
    }
    const std::string label = std::to_string(index) + ". " + name.str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;

    ImGui::TextColored(Yellow, "Translation: ");
    ImGui::TextColored(LightBlue, "X: ");
    ImGui::SameLine();
    if (ImGui::InputInt("##X: ", &shown.x, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        *x = static_cast<float>(shown.x);
        position.x = *x;
        dirty = true;
    }
    ImGui::TextColored(LightBlue, "Y: ");
    ImGui::SameLine();
    if (ImGui::InputInt("##Y: ", &shown.y, 1, 100, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        *y = static_cast<float>(shown.y);
        position.y = *y;
        dirty = true;
    }

    ImGui::TextColored(Yellow, "Scale: ");
    const ImGuiInputTextFlags floatFlags = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(LightBlue, "X: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Width", &shown.width, 1.0f, 10.0f, "%.2f", floatFlags))
    {
        *width = shown.width;
        ComputeBoundingRadius();
        dirty = true;
    }
    ImGui::TextColored(LightBlue, "Y: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Height", &shown.height, 1.0f, 10.0f, "%.2f", floatFlags))
    {
        *height = shown.height;
        ComputeBoundingRadius();
        dirty = true;
    }

    ImGui::TextColored(Yellow, "Rotation: ");
    if (ImGui::InputFloat("##InputRotation", &shown.degrees, 1.0f, 90.0f, "%.1f",
                          ImGuiInputTextFlags_EnterReturnsTrue))
    {
        shown.degrees = WrapDegrees(shown.degrees);
        *rotation = DegreesToRadians(shown.degrees);
        dirty = true;
    }
    if (ImGui::SliderFloat("##Rotation", &shown.degrees, 0.0f, 359.9f, "%.1f"))
    {
        *rotation = DegreesToRadians(shown.degrees);
        dirty = true;
    }

    if (owner)
    {
        ImGui::TextColored(Yellow, "Parent: ");
        ImGui::SameLine();
        char parentText[200];
        std::snprintf(parentText, sizeof parentText, "%s", parentName->c_str());
        if (ImGui::InputText("##Parent", parentText, sizeof parentText, ImGuiInputTextFlags_EnterReturnsTrue))
        {
            if (owner->sceneBuffer)
                SetParent(owner->sceneBuffer->FindByName(Hash_String(parentText)));
        }
        ImGui::TextColored(Yellow, "Bone:   ");
        ImGui::SameLine();
        char boneText[200];
        std::snprintf(boneText, sizeof boneText, "%s", bone->c_str());
        if (ImGui::InputText("##Bone", boneText, sizeof boneText, ImGuiInputTextFlags_EnterReturnsTrue))
            *bone = Hash_String(boneText);
    }
    ImGui::Separator();
}

} // namespace Vesk
