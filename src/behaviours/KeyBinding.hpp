#pragma once

#include <string>

namespace Vesk
{

// The name the player's panel shows for a key code: 16 "Up", 17 "Down", 18 "Left", 19 "Right", 32
// "Space", 33 to 122 the one character with that code, anything else "None".
std::string KeyCodeName(int code);

// One key binding of the player's panel: its label and the code its combo box shows. The panel's codes
// are the printable keys 32 to 122 and 16 to 19 for the arrow keys, which the bindings themselves hold as
// GLFW codes (265 Up, 264 Down, 263 Left, 262 Right).
struct KeyBinding
{
    const char* label;
    int code = 0;

    // Takes the binding's key: the GLFW arrow codes as 16 to 19, any other code as it is.
    void Load(int key);
    // Writes the code back into the binding's key: 32 to 122 as they are, 16 to 19 as the GLFW arrow
    // codes; any other code leaves the key unchanged.
    void Store(int& key) const;
    // The combo box: the label, previewing KeyCodeName(code); its list holds 32 to 122, the current
    // code marked; choosing an entry sets the code. Needs a Dear ImGui frame. Answers whether a code was
    // chosen.
    bool DrawCombo();
};

} // namespace Vesk
