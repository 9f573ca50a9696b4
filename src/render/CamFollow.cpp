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

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);

} // namespace

const Hash_String& CamFollow::Family()
{
    static const Hash_String family("CamFollow");
    return family;
}

const PropertyTable<CamFollowKey>& CamFollow::Table()
{
    static const PropertyTable<CamFollowKey> table{
        Field(CamFollowKey::Size, "Size", 100.0f),
        Field(CamFollowKey::Weight, "Weight", 1.0f),
    };
    return table;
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
