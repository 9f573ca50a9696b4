#pragma once

#include <cstddef>
#include <vector>

#include "behaviours/ObjectRef.hpp"
#include "core/System.hpp"

struct GLFWwindow;

namespace Vesk
{

class Component;
class GameObject;
class Gui_Window;
class MessageData;
class OverlayCanvas;
class SceneBuffer;

// The GLSL version line given to the Dear ImGui OpenGL 3 renderer, which adds the line break itself.
// GLSL 1.30 compiles on the engine's core-profile context (Mesa's 4.5 core accepts it).
inline constexpr const char* ImGuiGlslVersion = "#version 130";

// The key that opens and closes the editor in a game started with EditorSwitch (GLFW's F1).
inline constexpr int EditorToggleKey = 290;

// Whether the game was started with "--editor": only then does EditorToggleKey open and close the editor.
// False at start, so a normal run never shows it. Set by main before the engine starts.
bool& EditorSwitch();

// Place 9 of the engine's systems: hosts Dear ImGui for the whole program and draws the built-in editor
// over the game while EditorOpen is set. Init creates the library's context with its GLFW and OpenGL 3
// back-ends; Update starts a frame every step (which the main loop ends and renders after the game has
// drawn) and then draws the editor interface; Shutdown tears both back-ends and the context down. The
// library's settings file is off: nothing is read or written.
//
// The editor interface is the "GameObject List" window (sprite-layer switches, the category, the object
// list and picking in the scene), the "Inspector", "Selected Options", the "Windows" menu with the tool
// windows of the registry (Gui_Window) and the debug overlay. The interface only reads and changes the
// shown scene buffer (the game logic system's front buffer) between the game's updates; it keeps objects
// only through their alive flags. Main thread only.
class SystemEditor final : public System
{
public:
    // Needs the window and its current context (place 2) and runs after InputSystem::Init, so the
    // GLFW back-end chains to the engine's callbacks and every event still reaches them. InitState, then
    // the Dear ImGui context and back-ends.
    void Init() override;
    // The toggle key, the Dear ImGui frame (creating the renderer's device objects in the first step),
    // then DrawEditorFrame.
    void Update(float dt) override;
    void Shutdown() override;
    // Hands what is still removed or cut off to the bus for deletion.
    ~SystemEditor() override;

    // The editor state Init starts from, without Dear ImGui: the editor closed, nothing inspected, the
    // "Layer" tab, "Show Selected On Screen" on, OnEditorSceneMessage registered for types 11 and 15, and
    // the window list copied from the registry in name order.
    void InitState();
    // With EditorSwitch set, a press of EditorToggleKey in this frame opens or closes the editor (closing
    // hides the system cursor again).
    void HandleToggleKey();
    // The editor interface for this frame, drawn into the current Dear ImGui frame: nothing at all
    // while EditorOpen is false. Components removed in the frame before are handed on for deletion
    // first, whether the editor is open or not; those removed in this one are cut off at its end.
    void DrawEditorFrame(float dt);

    // The pieces of the interface, in the order DrawEditorFrame draws them (each needs a Dear ImGui frame).
    // Object list (ObjectList.cpp): the category combo, the tabs and the "Select All" buttons and tips.
    void DrawSelectLayer(float dt);
    void DrawObjectListTabs();
    void DrawObjectRow(GameObject* object);
    // Inspector (Inspector.cpp).
    void DrawInspector();
    void DrawAddRemoveComponent();
    void DrawSelectedOptions();
    // Ctrl or Shift with a click, or with a right drag, picks in the scene: a left click inspects the object
    // of the current category under the cursor (or clears the inspector), a right click or drag marks
    // (Ctrl) or unmarks (Shift) every such object. Needs the front buffer.
    void PickObjects();
    // The "Windows" menu: one check box per tool window, and the open windows drawn.
    void DrawWindowsMenu(float dt);
    // Debug overlay (DebugOverlay.cpp), for the inspected object: the stops of its moving platform and
    // the spawn area of its emitter.
    void DrawMovingPlatformPath(OverlayCanvas& canvas);
    void DrawParticleOrigins(OverlayCanvas& canvas);

    // The inspected object while it lives, else null.
    GameObject* Inspected() const { return inspected.Get(); }
    // Makes the object (null: none) the inspected one.
    void Inspect(GameObject* object) { inspected.Reset(object); }
    // Takes the component at the index out of the object's list (the components behind it move up) and
    // makes the object's other components find their siblings again. At the end of this editor frame the
    // component loses its owner and its bus registrations (an ActionLogic's halves' too), so it hears and
    // files nothing more; the next editor frame hands it to the bus, which deletes it after its next
    // update: by then the messages queued under it have been delivered and the camera, the physics step
    // and the sprite layers have dropped what they filed of it. Nothing for an index out of range.
    void RemoveComponent(GameObject& object, std::size_t index);

    // The game logic system's front buffer, or null without a game logic system.
    static SceneBuffer* ShownScene();

    ObjectRef inspected;
    std::vector<GameObject*> shownObjects; // listed in this frame; emptied at the end of every editor frame
    bool selectedTab = false;              // false: the "Layer" tab, true: the "Selected" tab
    bool showSelected = true;              // "Show Selected On Screen"
    std::vector<Gui_Window*> windows;

private:
    // The two stages of RemoveComponent.
    void CutOffRemoved();
    void DeleteCutOff();

    std::vector<Component*> removed_; // taken out in this editor frame
    std::vector<Component*> cutOff_;  // without owner and registrations, to be deleted
};

// The editor's scene-message handler (types 11 and 15). "LOADING_END" asks every registered window to
// refresh; any other scene closes every window and the editor, ends the inspector's placement and lets
// every window drop what belongs to the scene being left, and hides the system cursor again. Key
// messages are ignored.
void OnEditorSceneMessage(MessageData* message, void* owner);

// Saves the shown level and its archetypes (SerialSystem::SaveLevel) without the objects that are
// floating under the mouse (the inspector's copy, the level editor's object) and without those marked
// dead. Nothing without a game logic system.
void SaveShownLevel();

// The objects that follow the mouse in the editor right now (the inspector's floating copy and those of
// the registered windows), while they live.
std::vector<GameObject*> FloatingObjects();

// Puts every piece of process-wide editor state back as a fresh process has it (the switch, the category,
// the inspector's and the object list's state, every registered window). For tests.
void ResetEditorState();

// Sets the two Dear ImGui back-ends up on the window (tearing down an earlier set-up first), with the
// settings file off and the dark style. Needs a current Dear ImGui context and the window's GL context.
void InitImGuiBackends(GLFWwindow* window);

} // namespace Vesk
