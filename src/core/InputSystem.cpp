/*
 * Keeps a map of the keys held now and a copy from before the last polling, and passes key and
 * cursor events on as messages. GLFW's callbacks change only the current map, so comparing the two
 * maps shows what a frame brought. Init must run before events can arrive.
 */
#include "core/InputSystem.hpp"

#include <map>
#include <utility>
#include <vector>

#include <GLFW/glfw3.h>

#include "core/MessageData.hpp"
#include "core/WindowSystem.hpp"
#include "platform/cursor/SystemCursor.hpp"

namespace Vesk
{
namespace
{
// Key code to the modifier bits seen when the key went down.
using KeyMap = std::map<int, int>;

KeyMap& CurrentKeys()
{
    static KeyMap* keys = new KeyMap;
    return *keys;
}

KeyMap& PreviousKeys()
{
    static KeyMap* keys = new KeyMap;
    return *keys;
}

using PollingHooks = std::vector<std::pair<void*, InputSystem::PollingHook>>;

PollingHooks& Hooks()
{
    static PollingHooks* hooks = new PollingHooks;
    return *hooks;
}

void IgnoreFramebufferSize(GLFWwindow*, int, int) {}
void IgnoreMouseButton(GLFWwindow*, int, int, int) {}
void IgnoreScroll(GLFWwindow*, double, double) {}
} // namespace

void InputSystem::Init()
{
    CurrentKeys().clear();
    PreviousKeys().clear();
    if (!WindowHandle())
        return;
    glfwSetKeyCallback(WindowHandle(), &InputSystem::OnKey);
    glfwSetCursorPosCallback(WindowHandle(), &InputSystem::OnCursor);
    glfwSetFramebufferSizeCallback(WindowHandle(), &IgnoreFramebufferSize);
    glfwSetMouseButtonCallback(WindowHandle(), &IgnoreMouseButton);
    glfwSetScrollCallback(WindowHandle(), &IgnoreScroll);
    Platform::SetCursorModeNormal();
}

void InputSystem::Update(float)
{
    // The copy has to precede polling and hooks: a key they press is then in the current map only,
    // which IsKeyTriggered looks for. Copied afterwards, the maps would match and no key would
    // count as triggered.
    PreviousKeys() = CurrentKeys();
    if (WindowHandle())
        glfwPollEvents();
    // The loop walks the vector itself, so a hook that added or removed entries could invalidate
    // its iterators.
    for (const auto& [owner, hook] : Hooks())
        hook(owner);
}

void InputSystem::OnKey(GLFWwindow* window, int key, int, int action, int mods)
{
    if (action == GLFW_PRESS)
        CurrentKeys()[key] = mods;
    else if (action == GLFW_RELEASE)
        CurrentKeys().erase(key);

    (new InputMessageData(key, action, mods))->Post();

    // The modifiers are compared as a whole: Shift with Control gives 3, not 1, and does not close
    // the window.
    if (mods == GLFW_MOD_SHIFT && key == GLFW_KEY_ESCAPE && action == GLFW_PRESS && window)
        glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void InputSystem::OnCursor(GLFWwindow*, double x, double y)
{
    (new MouseMessageData(static_cast<float>(x), static_cast<float>(y)))->Send();
}

bool InputSystem::IsKeyDown(int key) { return CurrentKeys().count(key) != 0; }

bool InputSystem::IsKeyTriggered(int key) { return CurrentKeys().count(key) != 0 && PreviousKeys().count(key) == 0; }

void InputSystem::AddPollingHook(void* owner, PollingHook hook)
{
    if (hook)
        Hooks().emplace_back(owner, hook);
}

void InputSystem::RemovePollingHooks(void* owner)
{
    std::erase_if(Hooks(), [owner](const auto& entry) { return entry.first == owner; });
}

int InputSystem::KeyMods(int key)
{
    const KeyMap& keys = CurrentKeys();
    // Uses find because operator[] would insert a missing key and make it count as held.
    auto it = keys.find(key);
    return it == keys.end() ? 0 : it->second;
}

} // namespace Vesk
