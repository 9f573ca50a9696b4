#include "editor/SystemEditor.hpp"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/WindowSystem.hpp"
#include "platform/cursor/SystemCursor.hpp"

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

void OnEditorSceneMessage(MessageData* message, void*)
{
    if (message->type != MessageType::Scene)
        return; // key messages are the editor interface's, which is closed
    static const Hash_String loadingEnd("LOADING_END");
    if (static_cast<SceneMessageData*>(message)->hash == loadingEnd.Hash())
        return;
    // Any other scene closes the editor: its panels would show objects that are about to go.
    EditorOpen() = false;
    Platform::HideSystemCursor();
}

void SystemEditor::Init()
{
    EditorOpen() = false;
    listeners.Listen(MessageType::Input, &OnEditorSceneMessage);
    listeners.Listen(MessageType::Scene, &OnEditorSceneMessage);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    InitImGuiBackends(WindowHandle());

    PostTrace("ImGui Initialized", 3);
}

void SystemEditor::Update(float)
{
    ImGuiIO& io = ImGui::GetIO();
    // Without the flag the GLFW back-end shows the system cursor again in every frame.
    if (EditorOpen())
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();

    if (!EditorOpen())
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
