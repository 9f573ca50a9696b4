#pragma once

#include "core/System.hpp"

struct GLFWwindow;

namespace Vesk
{

class MessageData;

// The GLSL version line given to the Dear ImGui OpenGL 3 renderer, which adds the line break itself.
// GLSL 1.30 compiles on the engine's core-profile context (Mesa's 4.5 core accepts it).
inline constexpr const char* ImGuiGlslVersion = "#version 130";

// Place 9 of the engine's systems: hosts Dear ImGui for the whole program. Init creates the library's
// context with its GLFW and OpenGL 3 back-ends; Update starts a frame every step, which the main loop
// ends and renders after the game has drawn; Shutdown tears both back-ends and the context down. The
// library's settings file is off: nothing is read or written.
class SystemEditor final : public System
{
public:
    // Needs the window and its current context (place 2) and runs after InputSystem::Init, so the
    // GLFW back-end chains to the engine's callbacks and every event still reaches them.
    void Init() override;
    // Starts the Dear ImGui frame (creating the renderer's device objects in the first step).
    void Update(float dt) override;
    void Shutdown() override;
};

// The editor's scene-message handler (types 11 and 15): a scene other than "LOADING_END" closes the
// editor and hides the system cursor again; key messages are ignored.
void OnEditorSceneMessage(MessageData* message, void* owner);

// Sets the two Dear ImGui back-ends up on the window (tearing down an earlier set-up first), with the
// settings file off and the dark style. Needs a current Dear ImGui context and the window's GL context.
void InitImGuiBackends(GLFWwindow* window);

} // namespace Vesk
