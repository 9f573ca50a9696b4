#include "behaviours/KeyBinding.hpp"

namespace Vesk
{
namespace
{

// The panel's arrow codes 16 Up, 17 Down, 18 Left, 19 Right and the GLFW codes of those keys.
constexpr int ArrowCodes[4] = {16, 17, 18, 19};
constexpr int GlfwArrows[4] = {265, 264, 263, 262};

} // namespace

std::string KeyCodeName(int code)
{
    switch (code)
    {
    case 16:
        return "Up";
    case 17:
        return "Down";
    case 18:
        return "Left";
    case 19:
        return "Right";
    case 32:
        return "Space";
    default:
        break;
    }
    if (code >= 33 && code <= 122)
        return std::string(1, static_cast<char>(code));
    return "None";
}

void KeyBinding::Load(int key)
{
    code = key;
    // A binding the panel wrote back as a GLFW arrow reads as the arrow it chose, not as "None".
    for (int i = 0; i < 4; ++i)
    {
        if (key == GlfwArrows[i])
            code = ArrowCodes[i];
    }
}

void KeyBinding::Store(int& key) const
{
    if (code >= 32 && code <= 122)
    {
        key = code;
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        if (code == ArrowCodes[i])
            key = GlfwArrows[i];
    }
}

} // namespace Vesk
