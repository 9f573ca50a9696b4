/*
 * Keeps the hide request and the attached window in two file-level variables and sends the
 * resulting mode to GLFW through one helper, so the two may arrive in either order.
 */
#include "platform/cursor/SystemCursor.hpp"

#include <GLFW/glfw3.h>

namespace Vesk::Platform
{
namespace
{
bool hidden = false;
GLFWwindow* cursorWindow = nullptr;

void Apply()
{
    if (cursorWindow)
        glfwSetInputMode(cursorWindow, GLFW_CURSOR, hidden ? GLFW_CURSOR_HIDDEN : GLFW_CURSOR_NORMAL);
}
} // namespace

void HideSystemCursor()
{
    hidden = true;
    Apply();
}

bool SystemCursorHidden() { return hidden; }

void AttachCursorWindow(GLFWwindow* window)
{
    cursorWindow = window;
    if (hidden)
        Apply();
}

void SetCursorModeNormal() { Apply(); }

} // namespace Vesk::Platform
