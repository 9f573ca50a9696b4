#include "render/CamFollow.hpp"

#include <imgui.h>

#include "core/ComponentRegistry.hpp"
#include "core/MessageData.hpp"
#include "core/Property.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, CamFollow> camFollowPrototype;

PropertyVariables MakeFollowProperties()
{
    const Property<float> size(CamFollow::PropertyNames(0), 100.0f);
    const Property<float> weight(CamFollow::PropertyNames(1), 1.0f);
    return PropertyVariables{{0, &size}, {1, &weight}};
}

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

const Hash_String& CamFollow::Family()
{
    static const Hash_String family("CamFollow");
    return family;
}

const std::string* CamFollow::PropertyNames(int key)
{
    static const PropertyNameTable table{{0, "Size"}, {1, "Weight"}};
    return table.Get(key);
}

void CamFollow::BindValues()
{
    size = &properties.Get<Property<float>>(0)->value;
    weight = &properties.Get<Property<float>>(1)->value;
}

CamFollow::CamFollow(GameObject* owner) : Component(Family(), owner), properties(MakeFollowProperties())
{
    BindValues();
}

CamFollow::CamFollow(const CamFollow& other) : Component(other), properties(other.properties) { BindValues(); }

CamFollow::CamFollow(const CamFollow& prototype, const nlohmann::json& object)
    : Component(prototype, object), properties(prototype.properties, object)
{
    BindValues();
}

nlohmann::json CamFollow::SerializeDiff(const Component& other) const
{
    return OwnPropertiesDiff(*this, other);
}

bool CamFollow::DrawImGui()
{
    const bool base = Component::DrawImGui();
    return properties.DrawAll() && base;
}

void CamFollow::Update(float)
{
    if (IsEnabled())
        (new ComponentHandleMessageData(this))->Send();
}

void CamFollow::EditorWindow(unsigned index)
{
    // The buffers keep what was typed between frames; the first panel drawn fills them.
    static float sizeBuffer = *size;
    static float weightBuffer = *weight;
    const std::string label = std::to_string(index) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;
    ImGui::TextColored(Yellow, "Size: ");
    if (ImGui::InputFloat("##CamSize", &sizeBuffer, 10.0f, 100.0f, "%.1f", ImGuiInputTextFlags_EnterReturnsTrue))
    {
        sizeBuffer = sizeBuffer < 0.0f ? 0.0f : sizeBuffer;
        *size = sizeBuffer;
    }
    ImGui::TextColored(Yellow, "Weight: ");
    if (ImGui::InputFloat("##CamWeight", &weightBuffer, 0.1f, 1.0f, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
    {
        weightBuffer = weightBuffer < 0.0f ? 0.0f : weightBuffer;
        *weight = weightBuffer;
    }
}

} // namespace Vesk
