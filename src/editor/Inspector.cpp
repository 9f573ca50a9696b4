// The "Inspector" and "Selected Options" windows and picking in the scene.
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <imgui.h>

#include "behaviours/MovingPlatformBehavior.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/EditorInternals.hpp"
#include "editor/EditorPlacement.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/CamFollow.hpp"
#include "render/Emitter.hpp"
#include "render/Light.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

constexpr const char* DeletePopup = "deleteconfirm";
constexpr const char* DeleteAllPopup = "Delete All?";
constexpr std::size_t NameCapacity = 200; // the name field holds 199 characters

// The inspector's process-wide state.
struct InspectorState
{
    // Position and size are forced in one draw only; after that the user can move and resize the
    // window.
    bool firstDraw = true;
    float opacity = 1.0f;
    bool askBeforeDelete = true;
    // Set together with floating, but the reference can go empty on its own when the copy is
    // deleted, so readers check both.
    bool placing = false;
    ObjectRef floating; // the copy that follows the mouse
    // Index into AddNames, or -1 before the first choice; MakeComponent answers null for -1, so
    // Create then adds nothing.
    int addChoice = -1;
    // A position in the object's component list, which goes stale when that list changes: it is
    // dropped after Create and Remove and checked against the size before it is used as an index.
    std::optional<std::size_t> removeChoice;
    // The alive flag of the object the remove choice was reset for: it tells objects apart even when a
    // new one takes the memory of a deleted one.
    std::shared_ptr<bool> lastSeen;
    bool selectedOptionsPlaced = false;
    float shiftX = 0.0f;
    float shiftY = 0.0f;
};

// Allocated on the first call and never deleted, so no destructor of the state runs at program
// exit.
InspectorState& State()
{
    static auto* state = new InspectorState;
    return *state;
}

// The order matters: an entry's position is the choice number that the switch in MakeComponent
// turns into a component, so an entry inserted here must shift the cases there too.
const char* const AddNames[] = {"Transform",          "Sprite Sheet", "Spine",     "Rigid Body", "Rectangle Collider",
                                "CamFollow",          "Animation",    "Emitter",   "Light",      "Moving Platform"};
constexpr int AddCount = static_cast<int>(std::size(AddNames));

// The component "Create" adds for an entry.
Component* MakeComponent(int choice, GameObject* object)
{
    switch (choice)
    {
    case 0:
        return new Transform;
    case 1:
        return new SpriteSheet;
    case 2:
        // The skeleton's animation player, the partner of a Spine sprite as "Animation" is of a sheet.
        return new AnimationSpine;
    case 3:
        return new RigidBody;
    case 4:
        return new RectangleCollider;
    case 5:
        return new CamFollow(object);
    case 6:
        return new AnimationSequence;
    case 7:
        return new Emitter;
    case 8:
        return new Light;
    case 9:
        return new MovingPlatformBehavior;
    default:
        return nullptr;
    }
}

// Drops only the reference: the object stays in the scene unless the caller has marked it dead
// first.
void StopPlacing(InspectorState& state)
{
    state.placing = false;
    state.floating.Reset();
}

// The half alpha of the inspector's contents while the delete confirmation is shown.
void PushDimmed() { ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f); }

} // namespace

// Tests the copy as well as the flag, so a copy deleted elsewhere is not handed out in the time
// before the next draw ends the placement.
GameObject* InspectorFloatingCopy()
{
    InspectorState& state = State();
    GameObject* copy = state.floating.Get();
    return state.placing && Usable(copy) ? copy : nullptr;
}

// The copy under the mouse is only a preview, so ending the placement deletes it and what was
// stamped stays. The dead flag has to be set before StopPlacing, which lets go of the reference.
// With nothing being placed the call changes nothing.
void EndInspectorPlacement()
{
    InspectorState& state = State();
    if (GameObject* copy = state.floating.Get())
        copy->dead = true;
    StopPlacing(state);
}

// Also makes both windows take their starting place again in their next draw. A floating copy is
// forgotten here, not marked dead.
void ResetInspectorState() { State() = InspectorState{}; }

void SystemEditor::DrawInspector()
{
    InspectorState& state = State();
    if (state.firstDraw)
    {
        ImGui::SetNextWindowPos(ImVec2(1500, 100), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(400, 700), ImGuiCond_Always);
        state.firstDraw = false;
    }
    // Applies to the next window begun, so it must come before Begin; moving the opacity slider
    // therefore shows from the following draw on.
    ImGui::SetNextWindowBgAlpha(state.opacity);
    ImGui::Begin("Inspector");

    GameObject* object = Inspected();
    if (!object)
    {
        ImGui::Text("No Object Selected");
        ImGui::End();
        return;
    }

    // Read once and kept for the whole draw: the popup can open or close further down, and each
    // push of the style must still meet its own pop.
    const bool dimmed = ImGui::IsPopupOpen(DeletePopup);
    if (dimmed)
        PushDimmed();

    const ImVec2 wide(ImGui::GetContentRegionAvail().x, 30);
    if (ImGui::Button("Save", wide))
        SaveShownLevel();
    if (ImGui::Button("Copy", wide))
    {
        // A running placement ends first, so at most one copy follows the mouse. The inspected
        // object may be that very copy; it is only flagged dead here, and can still be read as the
        // source of the new one.
        if (state.placing)
            EndInspectorPlacement();
        SceneBuffer* scene = ShownScene();
        if (GameObject* copy = scene ? AddCopy(*scene, *object) : nullptr)
        {
            copy->Start();
            Inspect(copy);
            // The rest of this draw then shows the copy, in step with what Inspect has just
            // chosen.
            object = copy;
            state.floating.Reset(copy);
            state.placing = true;
        }
    }

    if (state.placing)
    {
        GameObject* copy = state.floating.Get();
        SceneBuffer* scene = ShownScene();
        if (!Usable(copy) || !scene)
        {
            // Deleted, or gone with its scene: there is nothing left to place.
            StopPlacing(state);
        }
        else if (auto* transform = copy->GetComponent<Transform>(); !transform)
        {
            // This return leaves from the middle of the window, so the dimming and the window are
            // closed here; ImGui requires each push and Begin to be matched.
            if (dimmed)
                ImGui::PopStyleVar();
            ImGui::End();
            return;
        }
        else
        {
            // Computed anew in every draw, so the copy follows the cursor. StampCopy gets the same
            // target, which puts the stamp where the preview stands.
            const glm::vec2 target = PlacementTarget(*copy);
            PlaceTransform(*transform, target);
            // A left double click ends the placement and removes the preview. A right click leaves
            // a stamp and goes on placing, so several can be set in a row.
            if (ImGui::IsMouseDoubleClicked(0))
                EndInspectorPlacement();
            else if (ImGui::IsMouseClicked(1))
                StampCopy(*scene, *copy, target);
        }
    }

    ImGui::TextColored(EditorColours::Yellow, "ID:");
    ImGui::SameLine();
    // Padded to at least four digits: id 7 reads 0007, and 12345 is shown in full. The cast makes
    // the argument fit the 64-bit format.
    ImGui::Text("%04" PRIu64, static_cast<std::uint64_t>(object->id));

    ImGui::TextColored(EditorColours::Yellow, "Name:");
    ImGui::SameLine();
    // The buffer starts zeroed and strncpy may fill all but its last byte, so the text stays
    // terminated even when the name is longer: of a name of 250 characters, the first 199 are
    // shown.
    char name[NameCapacity] = {};
    std::strncpy(name, object->Name().str().c_str(), NameCapacity - 1);
    if (ImGui::InputText("##Name", name, NameCapacity, ImGuiInputTextFlags_EnterReturnsTrue))
    {
        // A level object without a name is dropped when its level is loaded, so saving one would lose it.
        if (name[0] == '\0')
            Trace("Editor: an object needs a name; the name was kept.", 2);
        else
            object->SetName(Hash_String(name));
    }

    ImGui::Checkbox("Select", &object->selected);

    // By index: a panel may replace a component of its object while it draws.
    for (std::size_t i = 0; i < object->components.size(); ++i)
    {
        Component* component = object->components[i];
        // ImGui hides the text after ## but makes the ID from it, so the index keeps the
        // checkboxes of the rows apart.
        ImGui::Checkbox(("##" + std::to_string(i)).c_str(), component->enabled);
        ImGui::SameLine();
        component->EditorWindow(static_cast<unsigned>(i));
    }

    ImGui::Separator();
    // Comes after the loop above because Create and Remove change the list of components that loop
    // walks.
    DrawAddRemoveComponent();

    if (ImGui::Button("Delete Object", ImVec2(100, 50)) && !ImGui::IsPopupOpen(DeletePopup))
    {
        if (state.askBeforeDelete)
        {
            ImGui::OpenPopup(DeletePopup);
        }
        else
        {
            // The reference is dropped along with setting the flag, so the inspector does not go
            // on showing an object marked for deletion.
            object->dead = true;
            inspected.Reset();
        }
    }
    ImGui::Text("Ask for confirmation on delete?");
    ImGui::SameLine();
    ImGui::Checkbox("##ASK", &state.askBeforeDelete);

    if (ImGui::BeginPopup(DeletePopup))
    {
        // The popup itself is drawn at full alpha. The dimming is lifted for its contents and
        // pushed again after EndPopup, so that the pop at the end of the window still has a
        // partner.
        if (dimmed)
            ImGui::PopStyleVar();
        ImGui::Text("Are you sure you want to delete this object?");
        ImGui::Text("  ");
        ImGui::SameLine();
        if (ImGui::Button("Yes", ImVec2(100, 20)))
        {
            object->dead = true;
            inspected.Reset();
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        ImGui::Text("      ");
        ImGui::SameLine();
        if (ImGui::Button("No", ImVec2(100, 20)))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        if (dimmed)
            PushDimmed();
    }

    ImGui::Separator();
    ImGui::TextColored(EditorColours::Yellow, "Window Opacity:");
    ImGui::SameLine();
    ImGui::SliderFloat("##Opacity", &state.opacity, 0.0f, 1.0f, "%.3f");

    if (dimmed)
        ImGui::PopStyleVar();
    ImGui::End();
}

void SystemEditor::DrawAddRemoveComponent()
{
    InspectorState& state = State();
    GameObject* object = Inspected();
    if (!object)
        return;
    // A choice must not carry over to another object: position 2 may have been a light there and
    // be a rigid body here.
    if (state.lastSeen != object->alive)
    {
        state.removeChoice.reset();
        state.lastSeen = object->alive;
    }

    ImGui::TextColored(EditorColours::Teal, "Add Component:");
    // Tall enough for every entry without scrolling.
    if (ImGui::BeginCombo("##AddComp", state.addChoice >= 0 ? AddNames[state.addChoice] : "None Selected",
                          ImGuiComboFlags_HeightLarge))
    {
        for (int i = 0; i < AddCount; ++i)
        {
            if (ImGui::Selectable(AddNames[i], state.addChoice == i))
                state.addChoice = i;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("Create", ImVec2(80, 20)))
    {
        if (Component* component = MakeComponent(state.addChoice, object))
            object->AddComponent(component);
        state.removeChoice.reset();
    }

    ImGui::Text(" ");
    ImGui::TextColored(EditorColours::Teal, "Remove Component:");
    // The panels drawn earlier may have shortened the list since the choice was made. With three
    // components left, a kept index of 3 would read past the end in the preview below.
    if (state.removeChoice && *state.removeChoice >= object->components.size())
        state.removeChoice.reset();
    const std::string preview =
        state.removeChoice ? object->components[*state.removeChoice]->GetName().str() : "None Selected";
    if (ImGui::BeginCombo("##RemoveComp", preview.c_str()))
    {
        for (std::size_t i = 0; i < object->components.size(); ++i)
        {
            // The number keeps the labels, and with them the ImGui IDs, distinct when two
            // components share a name, as in "1. Light" and "2. Light".
            const std::string label = std::to_string(i) + ". " + object->components[i]->GetName().str();
            // An empty choice compares unequal to every index, so no entry is highlighted before
            // one is picked.
            if (ImGui::Selectable(label.c_str(), state.removeChoice == i))
                state.removeChoice = i;
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (ImGui::Button("Remove", ImVec2(80, 20)))
    {
        if (state.removeChoice)
            RemoveComponent(*object, *state.removeChoice);
        // After a removal the same position may name a different component, so a second press
        // needs a new choice.
        state.removeChoice.reset();
    }
    ImGui::Text(" ");
}

void SystemEditor::DrawSelectedOptions()
{
    InspectorState& state = State();
    // Has its own flag, apart from the inspector's, because either window may be drawn first.
    if (!state.selectedOptionsPlaced)
    {
        ImGui::SetNextWindowPos(ImVec2(260, 20), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(280, 120), ImGuiCond_Always);
        state.selectedOptionsPlaced = true;
    }
    ImGui::Begin("Selected Options", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (shownObjects.empty())
    {
        ImGui::TextDisabled("No objects currently selected!");
        ImGui::End();
        return;
    }

    ImGui::TextColored(EditorColours::Yellow, "Translation: ");
    ImGui::TextColored(EditorColours::LightBlue, "Shift X: ");
    ImGui::SameLine();
    ImGui::InputFloat("##ShiftXBy", &state.shiftX, 1.0f, 100.0f, "%.2f");
    ImGui::TextColored(EditorColours::LightBlue, "Shift Y: ");
    ImGui::SameLine();
    ImGui::InputFloat("##ShiftYBy", &state.shiftY, 1.0f, 100.0f, "%.2f");
    if (ImGui::Button("Shift", ImVec2(80, 20)))
    {
        for (GameObject* object : shownObjects)
        {
            // Objects without a Transform are passed over. The shift stays in its fields, so each
            // press adds it once more to the position reached so far.
            if (auto* transform = object->GetComponent<Transform>())
            {
                // The live position: relative to a parent when there is one, so a child keeps its place on
                // the parent and moves by the shift like every other object.
                PlaceTransform(*transform, transform->position + glm::vec2(state.shiftX, state.shiftY));
            }
        }
    }
    ImGui::SameLine();
    HelpMarker("Will shift all the objects selected.");

    ImGui::Separator();
    ImGui::Checkbox("Show Selected On Screen", &showSelected);
    ImGui::Separator();

    ImGui::Text(" ");
    ImGui::SameLine(175);
    // This only opens the modal; BeginPopupModal below draws it, in this draw and later ones, and
    // has to use the same name.
    if (ImGui::Button("Delete All", ImVec2(80, 20)))
        ImGui::OpenPopup(DeleteAllPopup);
    ImGui::SameLine();
    HelpMarker("Will delete all the objects selected.");

    if (ImGui::BeginPopupModal(DeleteAllPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize))
    {
        ImGui::TextColored(ImVec4(0.9f, 0.1f, 0.1f, 1.0f), "Are you sure you want to delete all?");
        ImGui::Text(" ");
        ImGui::SameLine(40);
        if (ImGui::Button("Yes", ImVec2(80, 20)))
        {
            // The inspector lets go of its object only when that object is selected too; an
            // unselected one stays inspected.
            if (GameObject* shown = Inspected(); shown && shown->selected)
                inspected.Reset();
            for (GameObject* object : shownObjects)
                object->dead = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine(150);
        if (ImGui::Button("No", ImVec2(80, 20)))
            ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    ImGui::End();
}

// Acts only with Ctrl or Shift held. A left click inspects the first object hit, in the scene's
// order, and stops there; a right click or drag goes through all objects and sets the selected
// flag of each one under the cursor.
void SystemEditor::PickObjects()
{
    const ImGuiIO& io = ImGui::GetIO();
    const bool leftClick = ImGui::IsMouseClicked(0);
    if (!(leftClick || ImGui::IsMouseClicked(1) || ImGui::IsMouseDragging(1)) || !(io.KeyCtrl || io.KeyShift))
        return;
    SceneBuffer* scene = ShownScene();
    if (!scene)
        return;

    const glm::vec2 cursor = CursorWorldPosition();
    // Walks a copy of the list, so the loop does not depend on the scene's own vector staying
    // unchanged.
    const std::vector<GameObject*> objects = scene->objects;
    for (GameObject* object : objects)
    {
        if (!MatchesEditorCategory(object))
            continue;
        auto* transform = object->GetComponent<Transform>();
        if (!transform)
            continue;
        // A changed transform is brought up to date before its world position is read.
        if (transform->dirty)
            transform->UpdateMatrix();
        const glm::vec2 centre = transform->WorldPosition();
        const std::optional<glm::vec2> box = EditorBoxSize(*object, *transform);
        if (!box)
            continue;
        const glm::vec2 size = *box;
        // Half the size on either side of the centre, edges excluded: a box 40 wide at x 100 is
        // hit between 80 and 120, but not at 120. A box of zero width is never hit.
        const bool hit = std::fabs(cursor.x - centre.x) < size.x / 2 && std::fabs(cursor.y - centre.y) < size.y / 2;
        if (!hit)
            continue;
        if (leftClick)
        {
            Inspect(object);
            return;
        }
        // Ctrl selects and Shift alone deselects; with both held, Ctrl decides.
        object->selected = io.KeyCtrl;
    }
    // Reached by a left click that hits nothing and by every right click or drag that got this
    // far: each leaves no object inspected.
    inspected.Reset();
}

} // namespace Vesk
