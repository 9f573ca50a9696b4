#include "core/WindowSystem.hpp"

#include <cmath>
#include <cstdlib>
#include <iostream>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include "core/CurrentScene.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "platform/cursor/SystemCursor.hpp"

namespace Vesk
{
namespace
{
bool focused = true;
int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;
int framebufferWidth = 0, framebufferHeight = 0;

// Start-up cannot go on. The trace is sent before the bus exists, so nobody hears it: the text goes to
// the error stream as well, so the reason for the exit is seen.
[[noreturn]] void AbortStartup(const std::string& text)
{
    Trace(text, 1);
    std::cerr << text << std::endl;
    std::exit(1);
}
} // namespace

WindowSystem::WindowSystem()
{
    if (glfwInit() != GLFW_TRUE)
        AbortStartup("GLFW Initialization has failed - abort program!");
    glfwSetErrorCallback(&OnGlfwError);
    CreateWindow();
}

void WindowSystem::CreateWindow()
{
    if (WindowHandle)
    {
        Platform::AttachCursorWindow(nullptr);
        glfwDestroyWindow(WindowHandle);
        WindowHandle = nullptr;
    }
    fullscreen_ = false;
    focused = true;

    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DOUBLEBUFFER, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DECORATED, GLFW_TRUE);

    PrimaryMonitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = PrimaryMonitor ? glfwGetVideoMode(PrimaryMonitor) : nullptr;
    if (!mode)
        AbortStartup("Unable to create OpenGL context!");
    PrimaryVideoMode = {mode->width, mode->height, mode->redBits, mode->greenBits, mode->blueBits, mode->refreshRate};
    glfwWindowHint(GLFW_RED_BITS, mode->redBits);
    glfwWindowHint(GLFW_GREEN_BITS, mode->greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, mode->blueBits);
    glfwWindowHint(GLFW_REFRESH_RATE, mode->refreshRate);

    WindowHandle = glfwCreateWindow(mode->width, mode->height, "Emberlow", nullptr, nullptr);
    if (!WindowHandle)
        AbortStartup("Unable to create OpenGL context!");

    glfwMakeContextCurrent(WindowHandle);
    glewExperimental = GL_TRUE;
    const GLenum status = glewInit();
    if (status != GLEW_OK)
        AbortStartup(std::string("Unable to initialize GLEW - error: ") +
                     reinterpret_cast<const char*>(glewGetErrorString(status)) + " abort program!");
    // GLEW's extension probe may leave an error behind on a core context; it is not ours to report.
    while (glGetError() != GL_NO_ERROR)
    {
    }

    Platform::AttachCursorWindow(WindowHandle);
    ViewCullMargin = std::sqrt(2.0f);
    ToggleFullscreen();
    glfwSetWindowFocusCallback(WindowHandle, &WindowSystem::OnFocus);
}

void WindowSystem::ToggleFullscreen()
{
    if (!WindowHandle)
        return;
    if (fullscreen_)
    {
        glfwSetWindowMonitor(WindowHandle, nullptr, windowedX, windowedY, windowedWidth, windowedHeight, 0);
    }
    else
    {
        glfwGetWindowPos(WindowHandle, &windowedX, &windowedY);
        glfwGetWindowSize(WindowHandle, &windowedWidth, &windowedHeight);
        const GLFWvidmode* mode = glfwGetVideoMode(PrimaryMonitor);
        const int width = mode ? mode->width : PrimaryVideoMode.width;
        const int height = mode ? mode->height : PrimaryVideoMode.height;
        glfwSetWindowMonitor(WindowHandle, PrimaryMonitor, 0, 0, width, height, 0);
    }

    glfwGetWindowSize(WindowHandle, &ScreenWidth, &ScreenHeight);
    glfwGetFramebufferSize(WindowHandle, &framebufferWidth, &framebufferHeight);
    glViewport(0, 0, framebufferWidth, framebufferHeight);

    auto* options = new CamOptionsMessageData;
    options->useHeight = true;
    options->viewHeight = static_cast<float>(framebufferHeight);
    options->Send();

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
    if (WindowHandle)
        glfwSetWindowTitle(WindowHandle, WindowTitle.c_str());
}

void WindowSystem::Shutdown()
{
    Platform::AttachCursorWindow(nullptr);
    glfwTerminate();
    WindowHandle = nullptr;
    PrimaryMonitor = nullptr;
}

void WindowSystem::OnFocus(GLFWwindow*, int gained)
{
    if (gained)
    {
        focused = true;
        return;
    }
    focused = false;
    if (CurrentSceneName().find("Level") != std::string::npos)
        PauseRequested = true;
}

bool WindowSystem::HasFocus() { return focused; }

void WindowSystem::WaitForFocus()
{
    while (WindowHandle && !focused && !glfwWindowShouldClose(WindowHandle))
        glfwWaitEvents();
}

void OnGlfwError(int, const char* description)
{
    Trace(std::string("GLFW error: ") + (description ? description : ""), 1);
}

bool WindowShouldClose() { return WindowHandle && glfwWindowShouldClose(WindowHandle); }

} // namespace Vesk
