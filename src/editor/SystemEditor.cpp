/*
 * Runs the in-game editor on Dear ImGui: set-up, the toggle key, the per-frame drawing of the
 * panels, and saving the shown level. Update begins a Dear ImGui frame and hands over to
 * DrawEditorFrame, which draws while the editor is open. Components removed in a panel pass
 * through two lists, removed_ and then cutOff_, so that they are deleted only after the frame that
 * removed them. A scene message closes the editor, except for the end of loading, which marks the
 * windows for a refresh.
 */
#include "editor/SystemEditor.hpp"

#include <algorithm>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include "core/EventSystem.hpp"
#include "core/GameLogicSystem.hpp"
#include "core/GameObject.hpp"
#include "core/InputSystem.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "editor/DebugOverlay.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/EditorInternals.hpp"
#include "editor/Gui_Window.hpp"
#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "physics/RectangleCollider.hpp"
#include "platform/cursor/SystemCursor.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Sprite.hpp"
#include "triggers/ActionLogic.hpp"

namespace Vesk
{
namespace
{
bool backendsReady = false;

// The flag makes a repeated call harmless: the back-ends are shut down once per initialisation.
void ShutdownBackends()
{
    if (!backendsReady)
        return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    backendsReady = false;
}

// The "Windows" menu's own state.
struct WindowsMenuState
{
    bool placed = false;   // the menu has been put at its place
    bool showDemo = false; // "Show Demo Window"
};

WindowsMenuState& WindowsMenu()
{
    static auto* state = new WindowsMenuState;
    return *state;
}
} // namespace

// Off until something sets it; while it is off, HandleToggleKey ignores the toggle key.
bool& EditorSwitch()
{
    static bool given = false;
    return given;
}

GameLogicSystem* EditorLogicSystem()
{
    Engine* engine = EngineInstance();
    return engine ? dynamic_cast<GameLogicSystem*>(engine->At(SystemPlace::GameLogic)) : nullptr;
}

// A "SpriteSpine" sprite takes its size from the object's RectangleCollider, and has none without
// that collider. With another sprite, or no sprite, the transform's width and height are used.
std::optional<glm::vec2> EditorBoxSize(const GameObject& object, const Transform& transform)
{
    static const Hash_String spineType("SpriteSpine");
    const Component* sprite = object.FindComponent(Sprite::Family());
    if (!sprite || sprite->GetTypeName() != spineType)
        return glm::vec2(*transform.width, *transform.height);
    if (const auto* box = object.GetComponent<RectangleCollider>())
        return box->Size();
    return std::nullopt;
}

void HelpMarker(const char* tip, const char* text)
{
    // The text goes through "%s", so a percent sign in it is printed and not read as a format.
    ImGui::TextDisabled("%s", text);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", tip);
}

// Needs an existing Dear ImGui context. It can be called again for a new window, since back-ends
// still running are shut down first.
void InitImGuiBackends(GLFWwindow* window)
{
    ShutdownBackends();
    // Without a file name Dear ImGui neither loads nor saves window layouts, so positions come
    // from the code at each start.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init(ImGuiGlslVersion);
    ImGui::StyleColorsDark();
    backendsReady = true;
}

void OnEditorSceneMessage(MessageData* message, void*)
{
    if (message->type != MessageType::Scene)
        return; // key messages are heard and ignored
    static const Hash_String loadingEnd("LOADING_END");
    auto& registry = Gui_Window::GetRegistry();
    if (static_cast<SceneMessageData*>(message)->hash == loadingEnd.Hash())
    {
        for (auto& [name, window] : registry)
            window->refresh = true;
        return;
    }
    // Any other scene closes the editor: its panels would show objects that are about to go.
    for (auto& [name, window] : registry)
    {
        window->refresh = false;
        window->open = false;
        window->OnSceneChange();
    }
    EndInspectorPlacement();
    Platform::HideSystemCursor();
    EditorOpen() = false;
}

// Resets the editor without touching Dear ImGui, so it needs neither a context nor a window.
void SystemEditor::InitState()
{
    EditorOpen() = false;
    inspected.Reset();
    shownObjects.clear();
    selectedTab = false;
    showSelected = true;
    // Cleared before listening, so that a second initialisation does not register the same handler
    // twice.
    listeners.Clear();
    listeners.Listen(MessageType::Input, &OnEditorSceneMessage);
    listeners.Listen(MessageType::Scene, &OnEditorSceneMessage);
    // A snapshot of the registry: a window registered later appears in the menu only after the
    // next InitState.
    windows.clear();
    for (const auto& [name, window] : Gui_Window::GetRegistry())
        windows.push_back(window);
}

void SystemEditor::Init()
{
    InitState();
    IMGUI_CHECKVERSION();
    // The context must exist before the back-ends start, as they keep their state in it.
    ImGui::CreateContext();
    InitImGuiBackends(WindowHandle());
    PostTrace("ImGui Initialized", 3);
}

void SystemEditor::HandleToggleKey()
{
    if (!EditorSwitch() || !InputSystem::IsKeyTriggered(EditorToggleKey))
        return;
    EditorOpen() = !EditorOpen();
    // While open, Dear ImGui shows the system cursor; the game itself has none.
    if (!EditorOpen())
        Platform::HideSystemCursor();
}

// The Dear ImGui frame is begun even while the editor is closed. The cursor flag is set first
// because the GLFW back-end reads it in its NewFrame, and both back-ends go before
// ImGui::NewFrame, which uses the input and display size they supply.
void SystemEditor::Update(float dt)
{
    HandleToggleKey();
    ImGuiIO& io = ImGui::GetIO();
    // Without the flag the GLFW back-end shows the system cursor again in every frame.
    if (EditorOpen())
        io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    else
        io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    ImGui::NewFrame();

    DrawEditorFrame(dt);
}

// Starts by deleting what an earlier frame cut off, even when the editor is closed, and ends by
// cutting off what this frame's panels removed. A component removed in frame N is thus cut off at
// the end of N and handed over for deletion in N+1.
void SystemEditor::DrawEditorFrame(float dt)
{
    DeleteCutOff();
    if (!EditorOpen())
        return;
    if (ShownScene())
    {
        ImGui::SetNextWindowPos(ImVec2(6, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(220, 1200), ImGuiCond_Always);
        ImGui::Begin("GameObject List", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
        DrawSpriteLayerTrees(SpriteLayersManager());
        DrawSelectLayer(dt);
        PickObjects();
        ImGui::End();
    }
    DrawInspector();
    if (selectedTab)
        DrawSelectedOptions();
    DrawWindowsMenu(dt);
    DrawDebugOverlay(*this);
    // The raw pointers are kept for one frame only, as the next one fills the list anew from the
    // scene.
    shownObjects.clear();
    CutOffRemoved();
}

void SystemEditor::DrawWindowsMenu(float dt)
{
    // The menu is placed only once, so the user can drag it afterwards.
    WindowsMenuState& menu = WindowsMenu();
    if (!menu.placed)
    {
        ImGui::SetNextWindowPos(ImVec2(600, 0), ImGuiCond_Always);
        menu.placed = true;
    }
    ImGui::Begin("Windows", nullptr, ImGuiWindowFlags_NoResize);
    for (Gui_Window* window : windows)
    {
        ImGui::Checkbox(window->name.c_str(), &window->open);
        if (!window->open)
            continue;
        // Size and position are applied at the first showing; later the window stays where the
        // user put it, until the flag is cleared.
        if (!window->positioned)
        {
            ImGui::SetNextWindowSize(window->size, ImGuiCond_Always);
            ImGui::SetNextWindowPos(window->position, ImGuiCond_Always);
            window->positioned = true;
        }
        ImGui::Begin(window->name.c_str());
        window->Draw(dt);
        ImGui::End();
    }
    ImGui::Checkbox("Show Demo Window", &menu.showDemo);
    if (menu.showDemo)
    {
        // 575 is the width of 550 plus a margin of 25: on a screen 1920 wide the window spans 1345
        // to 1895. Set in every frame, so it cannot be dragged away.
        ImGui::SetNextWindowPos(ImVec2(static_cast<float>(ScreenWidth() - 575), 25), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(550, 680), ImGuiCond_Always);
        ImGui::ShowDemoWindow();
    }
    ImGui::End();
}

// Takes the component out of its object but does not delete it, so pointers to it held by the
// panel being drawn stay valid for this frame. An index past the end is ignored.
void SystemEditor::RemoveComponent(GameObject& object, std::size_t index)
{
    if (index >= object.components.size())
        return;
    Component* component = object.components[index];
    object.components.erase(object.components.begin() + static_cast<std::ptrdiff_t>(index));
    removed_.push_back(component);
    // Siblings that cached the removed one (a sprite its Transform) look again.
    for (Component* sibling : object.components)
        sibling->SetOwner(&object);
}

// Stops the removed components from hearing messages and moves them on to cutOff_, where
// DeleteCutOff finds them in the next frame.
void SystemEditor::CutOffRemoved()
{
    for (Component* component : removed_)
    {
        component->listeners.Clear();
        if (auto* logic = dynamic_cast<ActionLogic*>(component))
        {
            // The halves listen on their own (a key-press cause hears every key).
            if (logic->cause)
                logic->cause->listeners.Clear();
            if (logic->effect)
                logic->effect->listeners.Clear();
        }
        // Without an owner, the registrations still queued from this frame file nothing anywhere.
        component->owner = nullptr;
        cutOff_.push_back(component);
    }
    removed_.clear();
}

void SystemEditor::DeleteCutOff()
{
    for (Component* component : cutOff_)
    {
        // The bus may still hold deliveries naming the component, so the deletion is left to it
        // until after its next update.
        if (EventSystem::Instance())
            EventSystem::DeleteAfterNextUpdate(component, [](void* retired) { delete static_cast<Component*>(retired); });
        else
            delete component; // without a bus nothing is delivered that could name it
    }
    cutOff_.clear();
}

// Cuts off before deleting, so components removed but not yet cut off are included. The back-ends
// go before the context they live in. Both lists end up empty, so the destructor finds nothing to
// delete twice.
void SystemEditor::Shutdown()
{
    CutOffRemoved();
    DeleteCutOff();
    ShutdownBackends();
    if (ImGui::GetCurrentContext())
        ImGui::DestroyContext();
}

// Covers an editor destroyed without Shutdown; it releases the components but leaves Dear ImGui
// alone.
SystemEditor::~SystemEditor()
{
    CutOffRemoved();
    DeleteCutOff();
}

SceneBuffer* SystemEditor::ShownScene()
{
    GameLogicSystem* logic = EditorLogicSystem();
    return logic ? &logic->FrontBuffer() : nullptr;
}

// Gathers the inspector's copy and the objects being placed by the windows, which SaveShownLevel
// keeps out of the saved level.
std::vector<GameObject*> FloatingObjects()
{
    std::vector<GameObject*> floating;
    if (GameObject* copy = InspectorFloatingCopy())
        floating.push_back(copy);
    for (const auto& [name, window] : Gui_Window::GetRegistry())
    {
        if (GameObject* object = window->FloatingObject())
            floating.push_back(object);
    }
    return floating;
}

void SaveShownLevel()
{
    GameLogicSystem* logic = EditorLogicSystem();
    if (!logic)
        return;
    // The documents are built before SaveLevel returns, so the objects left out are out of the list only
    // while they are built. Objects deleted in this frame (marked dead, gone at the next update) are left
    // out as well: a save in the frame of a delete must not write them back.
    SceneBuffer& front = logic->FrontBuffer();
    const std::vector<GameObject*> floating = FloatingObjects();
    // Holds a full copy of the list, made before the erase below, and puts it back when the
    // function is left, even by an exception. With five objects, one dead and one floating, three
    // are saved and five are in the list again afterwards.
    struct Restore
    {
        std::vector<GameObject*>& list;
        std::vector<GameObject*> all;
        ~Restore() { list = std::move(all); }
    } restore{front.objects, front.objects};
    std::erase_if(front.objects, [&](GameObject* object) {
        return object->dead || std::find(floating.begin(), floating.end(), object) != floating.end();
    });
    logic->Serial().SaveLevel();
}

// Returns the editor's shared state to its defaults, including that of each registered window.
// EditorOpen is not touched here; InitState resets it.
void ResetEditorState()
{
    EditorSwitch() = false;
    EditorCategory() = 0;
    WindowsMenu() = WindowsMenuState{};
    ResetInspectorState();
    ResetObjectListState();
    for (const auto& [name, window] : Gui_Window::GetRegistry())
        window->ResetState();
}

} // namespace Vesk
