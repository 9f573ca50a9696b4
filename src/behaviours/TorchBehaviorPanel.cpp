// The inspector panel of TorchBehavior; the runtime part is in TorchBehavior.cpp.
#include <cstring>

#include "behaviours/PanelStyle.hpp"
#include "behaviours/TorchBehavior.hpp"

namespace Vesk
{

void TorchBehavior::EditorWindow(unsigned index)
{
    if (!PanelStyle::Header(index, GetName().str()) || !owner)
        return;
    ImGui::TextColored(PanelStyle::Yellow, "%s", "Flame Object Name: ");
    ImGui::SameLine();
    // A longer name shows its first 199 characters; only a name typed and entered replaces it.
    char text[200] = {};
    std::strncpy(text, flameName->c_str(), sizeof(text) - 1);
    if (ImGui::InputText("##Flame", text, sizeof(text), ImGuiInputTextFlags_EnterReturnsTrue))
    {
        *flameName = Hash_String(text);
        flame.Reset(FindFlame());
    }
    ImGui::Separator();
}

} // namespace Vesk
