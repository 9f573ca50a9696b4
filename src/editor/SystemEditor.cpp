#include "editor/SystemEditor.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "core/MessageData.hpp"
#include "core/WindowSystem.hpp"

namespace Vesk
{
namespace
{
bool backendsReady = false;

void ShutdownBackends()
{
    if (!backendsReady)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    backendsReady = false;
}
} // namespace

void InitImGuiBackends(GLFWwindow* window)
{
    ShutdownBackends();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init(ImGuiGlslVersion);
    ImGui::StyleColorsDark();
    backendsReady = true;
}

void SystemEditor::Init()
{
    EditorOpen = false;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    InitImGuiBackends(WindowHandle);

    PostTrace("ImGui Initialized", 3);
}

void SystemEditor::Update(float)
{
    ImGuiIO& io = ImGui::GetIO();
    // Without the flag the GLFW back-end shows the system cursor again in every frame.
    if (EditorOpen)
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();

    if (!EditorOpen)
        return;
    // The editor interface draws here while it is open.
}

void SystemEditor::Shutdown()
{
    ShutdownBackends();
    if (ImGui::GetCurrentContext())
        ImGui::DestroyContext();
}

} // namespace Vesk
