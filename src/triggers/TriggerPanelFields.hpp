#pragma once

#include <cstdint>
#include <string>

#include <imgui.h>

#include "core/Hash_String.hpp"
#include "triggers/PanelIdentity.hpp"

namespace Vesk
{

// The pieces the causes' and effects' inspector panels are made of. A panel edits copies of its values
// that are shared by every instance of its class and refilled whenever it draws another instance than the
// last one (PanelCopies). Needs a Dear ImGui frame; included by panel sources only.
namespace TriggerPanel
{

inline const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
inline const ImVec4 LightBlue(0.04f, 0.9f, 1.0f, 1.0f);

// "<index, right-aligned in two characters>. <type>": the header of a trigger half's own panel.
std::string Header(unsigned index, const Hash_String& type);

// A name being edited: at most 31 characters (a longer name is shown cut).
struct NameField
{
    void Fill(const Hash_String& value);
    // A text input; on Enter its text becomes the value (text and hash). Answers whether it committed.
    bool Draw(const char* id, Hash_String& value);

    char text[32] = "";
};

// A number being edited with the format "%.2f": the value is written when Enter is pressed in the field or
// one of its step buttons is used. Answers whether it committed.
bool DrawCommittedFloat(const char* id, float& shown, float& value, float step, float fastStep);

// Which instance a class's panel drew last (by its PanelIdentity; 0 before the first).
class PanelCopies
{
public:
    // Whether this draw is of another instance than the last one (then it becomes the last one).
    bool Switch(const PanelIdentity& drawn)
    {
        if (drawn.Id() == last_)
            return false;
        last_ = drawn.Id();
        return true;
    }

private:
    std::uint64_t last_ = 0;
};

} // namespace TriggerPanel

} // namespace Vesk
