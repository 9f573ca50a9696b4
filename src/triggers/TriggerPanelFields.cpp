#include "triggers/TriggerPanelFields.hpp"

#include <cstring>

#include "core/Utilities.hpp"

namespace Vesk::TriggerPanel
{

std::string Header(unsigned index, const Hash_String& type)
{
    return PadText(2, std::to_string(index), false) + ". " + type.str();
}

void NameField::Fill(const Hash_String& value)
{
    std::strncpy(text, value.c_str(), sizeof text - 1);
    text[sizeof text - 1] = '\0';
}

bool NameField::Draw(const char* id, Hash_String& value)
{
    if (!ImGui::InputText(id, text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue))
        return false;
    value = Hash_String(text);
    return true;
}

bool DrawCommittedFloat(const char* id, float& shown, float& value, float step, float fastStep)
{
    // With Enter-returns-true the field answers true on Enter and on a step button, not while typing.
    if (!ImGui::InputFloat(id, &shown, step, fastStep, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue))
        return false;
    value = shown;
    return true;
}

} // namespace Vesk::TriggerPanel
