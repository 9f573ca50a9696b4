/*
 * Opens the game's window with its OpenGL context and keeps the process-wide window state in
 * function-local statics. The constructor starts GLFW and calls CreateWindow, which opens a plain
 * window and ends by switching it to full screen through ToggleFullscreen; Update calls the same
 * switch on F11. Focus events arrive in OnFocus, whose flag ends the wait in WaitForFocus. After
 * Shutdown the handles are null, which the functions that test them take as "no window".
 */
#include "core/WindowSystem.hpp"

#include <cmath>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "core/CurrentScene.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/StartupFailure.hpp"
#include "platform/cursor/SystemCursor.hpp"

namespace Vesk
{
namespace
{

// What the window system keeps between its calls and callbacks: the focus, and the windowed placement
// to return to from full screen.
struct WindowMemory
{
    bool focused = true;
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
};

WindowMemory& Memory()
{
    static WindowMemory memory;
    return memory;
}

} // namespace

GLFWwindow*& WindowHandle()
{
    static GLFWwindow* handle = nullptr;
    return handle;
}

GLFWmonitor*& PrimaryMonitor()
{
    static GLFWmonitor* monitor = nullptr;
    return monitor;
}

VideoMode& PrimaryVideoMode()
{
    static VideoMode mode;
    return mode;
}

int& ScreenWidth()
{
    static int width = 0;
    return width;
}

int& ScreenHeight()
{
    static int height = 0;
    return height;
}

std::string& WindowTitle()
{
    // Allocated and never deleted, so the title stays usable while other static objects are
    // destroyed at exit.
    static auto* title = new std::string;
    return *title;
}

float& ViewCullMargin()
{
    static float margin = 0.0f;
    return margin;
}

WindowSystem::WindowSystem()
{
    if (glfwInit() != GLFW_TRUE)
        AbortStartup({"GLFW Initialization has failed - abort program!"});
    // GLFW must be running before CreateWindow, and the callback is set in between so that errors
    // during window creation are traced.
    glfwSetErrorCallback(&OnGlfwError);
    CreateWindow();
}

void WindowSystem::CreateWindow()
{
    if (WindowHandle())
    {
        // The cursor code is detached first, so that it is not left with a handle to a destroyed
        // window.
        Platform::AttachCursorWindow(nullptr);
        glfwDestroyWindow(WindowHandle());
        WindowHandle() = nullptr;
    }
    // The new window starts out windowed, and the flag has to say so: ToggleFullscreen below picks
    // its branch by it.
    fullscreen_ = false;
    Memory().focused = true;

    // GLFW keeps hints from one window to the next, so they go back to their defaults before being
    // set.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);
    // Nothing the game draws tests depth or stencil: a window-sized buffer of them would only take memory.
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);

    PrimaryMonitor() = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = PrimaryMonitor() ? glfwGetVideoMode(PrimaryMonitor()) : nullptr;
    if (!mode)
        AbortStartup({"Unable to create OpenGL context!"});
    // The values are copied because the mode structure belongs to GLFW and may change or go away
    // later.
    PrimaryVideoMode() = {mode->width, mode->height, mode->redBits, mode->greenBits, mode->blueBits, mode->refreshRate};
    glfwWindowHint(GLFW_RED_BITS, mode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);

    WindowHandle() = glfwCreateWindow(mode->width, mode->height, "Emberlow", nullptr, nullptr);
    if (!WindowHandle())
        AbortStartup({"Unable to create OpenGL context!"});

    // GLEW loads its functions from the current context, so the context is made current before
    // glewInit. The experimental flag must also be set by then: it makes GLEW load entry points
    // that a core profile does not list in the old extension string.
    glfwMakeContextCurrent(WindowHandle());
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
        AbortStartup({std::string("Unable to initialize GLEW - error: ") +
                      reinterpret_cast<const char*>(glewGetErrorString(status)) + " abort program!"});
    // GLEW's extension probe may leave an error behind on a core context; it is not ours to report.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    Platform::AttachCursorWindow(WindowHandle());
    ViewCullMargin() = std::sqrt(2.0f);
    ToggleFullscreen();
    // Installed after the switch to full screen, so focus events raised during the switch do not
    // reach OnFocus and cannot request a pause.
    glfwSetWindowFocusCallback(WindowHandle(), &WindowSystem::OnFocus);
}

void WindowSystem::ToggleFullscreen()
{
    if (!WindowHandle())
        return;
    WindowMemory& memory = Memory();
    if (fullscreen_)
    {
        glfwSetWindowMonitor(WindowHandle(), nullptr, memory.windowedX, memory.windowedY, memory.windowedWidth,
                             memory.windowedHeight, 0);
    }
    else
    {
        // The placement is saved before the switch; afterwards these calls would return the
        // full-screen geometry and there would be nothing to go back to.
        glfwGetWindowPos(WindowHandle(), &memory.windowedX, &memory.windowedY);
        glfwGetWindowSize(WindowHandle(), &memory.windowedWidth, &memory.windowedHeight);
        // The mode is asked for again, since the desktop's may have changed since creation; the
        // recorded one serves when GLFW returns none.
        const GLFWvidmode* mode = glfwGetVideoMode(PrimaryMonitor());
        const int width = mode ? mode->width : PrimaryVideoMode().width;
        const int height = mode ? mode->height : PrimaryVideoMode().height;
        glfwSetWindowMonitor(WindowHandle(), PrimaryMonitor(), 0, 0, width, height, 0);
    }

    // The window size is in screen coordinates and the framebuffer size in pixels. On a display
    // scaled by 2 they can be 1920 and 3840 wide, and the viewport needs the pixels.
    glfwGetWindowSize(WindowHandle(), &ScreenWidth(), &ScreenHeight());
    glfwGetFramebufferSize(WindowHandle(), &memory.framebufferWidth, &memory.framebufferHeight);
    glViewport(0, 0, memory.framebufferWidth, memory.framebufferHeight);

    auto* options = new CamOptionsMessageData;
    options->useHeight = true;
    options->viewHeight = static_cast<float>(memory.framebufferHeight);
    options->Send();

    // Flipped last, as the branch above reads the flag as the state being left.
    fullscreen_ = !fullscreen_;
}

void WindowSystem::Init()
{
    glEnable(GL_DEBUG_OUTPUT);
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
}

void WindowSystem::Update(float)
{
    if (InputSystem::IsKeyTriggered(GLFW_KEY_F11))
        ToggleFullscreen();
    // Set on each update, so a caller changes the title just by writing to WindowTitle.
    if (WindowHandle())
        glfwSetWindowTitle(WindowHandle(), WindowTitle().c_str());
}

void WindowSystem::Shutdown()
{
    Platform::AttachCursorWindow(nullptr);
    glfwTerminate();
    // glfwTerminate has destroyed the window and freed the monitor, so both pointers are dropped
    // to keep later calls off them.
    WindowHandle() = nullptr;
    PrimaryMonitor() = nullptr;
}

void WindowSystem::OnFocus(GLFWwindow*, int gained)
{
    if (gained)
    {
        Memory().focused = true;
        return;
    }
    Memory().focused = false;
    // A case-sensitive substring test: "Level3" requests the pause, "MainMenu" does not. Regaining
    // the focus leaves the request standing.
    if (CurrentSceneName().find("Level") != std::string::npos)
        PauseRequested() = true;
}

bool WindowSystem::HasFocus() { return Memory().focused; }

void WindowSystem::WaitForFocus()
{
    // glfwWaitEvents sleeps until an event arrives and runs the callbacks, so OnFocus can change
    // the flag between two tests. Without the close test, closing an unfocused window would leave
    // the loop waiting.
    while (WindowHandle() && !Memory().focused && !glfwWindowShouldClose(WindowHandle()))
        glfwWaitEvents();
}

void OnGlfwError(int, const char* description)
{
    // A null description becomes an empty text, because a std::string must not be built from a
    // null pointer.
    Trace(std::string("GLFW error: ") + (description ? description : ""), 1);
}

bool WindowShouldClose() { return WindowHandle() && glfwWindowShouldClose(WindowHandle()); }

} // namespace Vesk
