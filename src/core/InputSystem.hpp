#pragma once

#include "core/System.hpp"

struct GLFWwindow;

namespace Vesk
{

// Place 5 of the engine's systems: turns GLFW's key and cursor callbacks into two key maps (the keys
// down after this frame's event polling, and a copy taken just before it) and into bus messages. Every
// key action is posted as an InputMessageData; every cursor move is sent at once as a MouseMessageData.
// Shift+Escape asks the window to close. Mouse buttons, the wheel and framebuffer resizes are ignored.
// Everything here runs on the main thread; the callbacks run inside Update's event polling.
class InputSystem final : public System
{
public:
    // Installs OnKey, OnCursor and do-nothing framebuffer-size, mouse-button and scroll callbacks on the
    // window, puts the cursor in its normal mode (a hidden system cursor stays hidden) and empties the
    // key maps.
    void Init() override;
    // Copies the current key map into the previous one, polls the window's events (no polling without a
    // window), then runs the polling hooks.
    void Update(float dt) override;
    void Shutdown() override {}

    // The key callback. Press records the key with its modifier bits, release forgets it, repeat leaves
    // the maps alone; every action is posted. Shift (exactly) + Escape pressed asks the window it came
    // from to close.
    static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
    // The cursor-position callback: sends a MouseMessageData with the position in window pixels.
    static void OnCursor(GLFWwindow* window, double x, double y);

    // The key is down after this frame's polling.
    static bool IsKeyDown(int key);
    // The key is down after this frame's polling and was not before it.
    static bool IsKeyTriggered(int key);
    // The modifier bits recorded with the key's press (1 Shift, 2 Control, ...); 0 while it is up.
    static int KeyMods(int key);

    // Called at the end of every Update, in the order added, once the window's events of the polling
    // have been handled: a replay reports the keys of its frame here through OnKey, as the window would
    // have. A hook may not add or remove hooks. Main thread.
    using PollingHook = void (*)(void* owner);
    static void AddPollingHook(void* owner, PollingHook hook);
    // Removes every hook the owner added.
    static void RemovePollingHooks(void* owner);
};

} // namespace Vesk
