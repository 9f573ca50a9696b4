#pragma once

#include <string>

#include "core/System.hpp"

struct GLFWwindow;
struct GLFWmonitor;

namespace Vesk
{

// A monitor's video mode as the window was created against it.
struct VideoMode
{
    int width = 0;
    int height = 0;
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int refreshRate = 0; // 0 where the platform does not know it (Xvfb)
};

// Process-wide window state, each value behind its accessor (defined in WindowSystem.cpp, made on first
// use), written by WindowSystem and InitEngine, read everywhere. Main thread only.
GLFWwindow*& WindowHandle();     // the one window; null before creation and after shutdown
GLFWmonitor*& PrimaryMonitor();  // recorded by WindowSystem::CreateWindow
VideoMode& PrimaryVideoMode();   // the primary monitor's mode at window creation
int& ScreenWidth();              // window size in screen coordinates, 0 before the window exists
int& ScreenHeight();
std::string& WindowTitle();      // set as the window's title every frame
float& ViewCullMargin();         // 0 until the window exists, then the square root of 2

// Place 2 of the engine's systems: the window and its OpenGL context. Starts the game full screen,
// switches between full screen and a window on F11, keeps the title, records focus changes and turns
// GLFW's error reports into traces.
class WindowSystem final : public System
{
public:
    // Initialises GLFW, installs OnGlfwError and runs CreateWindow. When GLFW cannot be initialised, the
    // trace "GLFW Initialization has failed - abort program!" (level 1) is sent and the process exits
    // with code 1. Fatal start-up traces are sent before the bus exists, so their text is also written to
    // the error stream.
    WindowSystem();

    // Enables synchronous OpenGL debug output (no callback is installed).
    void Init() override;
    // F11 newly pressed toggles full screen; the title is set to WindowTitle.
    void Update(float dt) override;
    // Terminates GLFW, which destroys the window: every system that uses the window or the context has
    // shut down before (it sits at a higher place).
    void Shutdown() override;

    // Creates the window (destroying an earlier one) with a 4.2 core-profile, double-buffered context
    // sized to the primary monitor's mode, makes the context current, loads GL through GLEW, and enters
    // full screen. A window or GLEW failure sends its trace (level 1) and exits with code 1 (AbortStartup).
    void CreateWindow();
    // Switches between full screen on the primary monitor and the saved windowed geometry, then sets the
    // viewport to the framebuffer and sends the framebuffer height to the camera. Nothing without a window.
    void ToggleFullscreen();
    bool IsFullscreen() const { return fullscreen_; }

    // The window's focus callback. Losing the focus clears the focus flag and, in a scene whose name
    // contains "Level", requests the pause. It never processes events itself (GLFW forbids it inside a
    // callback): the main loop waits for the focus with WaitForFocus.
    static void OnFocus(GLFWwindow* window, int focused);
    // Whether the window has the focus (true at start and after every gain).
    static bool HasFocus();
    // Blocks, processing window events, while the window is without the focus. Returns at once when it
    // has the focus, when there is no window, and as soon as the window is asked to close.
    static void WaitForFocus();

private:
    bool fullscreen_ = false;
};

// The GLFW error callback: traces "GLFW error: " + description at level 1.
void OnGlfwError(int code, const char* description);

// Whether the window has been asked to close (false without a window).
bool WindowShouldClose();

} // namespace Vesk
