// The "GameObject List" window's contents: the sprite-layer switches, the category, the object list
// with its two tabs, and the selection buttons.
#include <cinttypes>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/EditorInternals.hpp"
#include "editor/SystemEditor.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Sprite.hpp"

namespace Vesk
{
namespace
{

// How long the confirmation stays, in the unit of the dt passed to DrawSelectLayer; also the
// divisor that turns the remaining time into opacity.
constexpr float FlashSeconds = 2.5f;

// "Select All"'s confirmation, which fades out.
struct ObjectListState
{
    bool flashing = false;
    float flashTimer = 0.0f;
};

// Made on first use and never destroyed, so the reference stays valid even while other static
// objects are torn down at exit.
ObjectListState& ListState()
{
    static auto* state = new ObjectListState;
    return *state;
}

// Indexed by the layer number given to GetLayer, so the order here must match the numbering of the
// layers.
const char* const LayerNames[] = {"Background", "Midground", "Foreground", "HUD"};

bool IsHudSprite(const GameObject& object)
{
    // The lookup goes by component family, so the cast confirms that a Sprite was found; an object
    // without one counts as not HUD.
    const auto* sprite = dynamic_cast<const Sprite*>(object.FindComponent(Sprite::Family()));
    return sprite && sprite->layer->value == DrawLayer::HUD;
}

// The list row's text: the id, at least four digits, then the name.
std::string RowLabel(const GameObject& object)
{
    char id[32];
    // Id 7 gives "(0007)  " and id 12345 gives "(12345)  ": the width is a minimum, and longer ids
    // are not cut.
    std::snprintf(id, sizeof id, "(%04" PRIu64 ")  ", static_cast<std::uint64_t>(object.id));
    return id + object.Name().str();
}

} // namespace

void ResetObjectListState() { ListState() = ObjectListState{}; }

// Draws a switch and a foldable header per layer, and under an open header one switch per order.
// The checkboxes write straight into the layer data, so a click needs no further step. Without a
// layer manager nothing is drawn.
void DrawSpriteLayerTrees(ManagerSpriteLayers* layers)
{
    if (!layers)
        return;
    for (int number = 0; number < 4; ++number)
    {
        const std::string name = LayerNames[number];
        SpriteLayer* layer = layers->GetLayer(number);
        // The "##" prefix hides the label beside the box and gives it an ID different from the
        // header's, which uses the bare name.
        ImGui::Checkbox(("##" + name).c_str(), &layer->enabled);
        ImGui::SameLine();
        // The header is called before the enabled test, so a disabled layer still shows its header
        // but never its orders.
        if (!ImGui::CollapsingHeader(name.c_str()) || !layer->enabled)
            continue;
        for (auto& [precedence, order] : layer->orders)
        {
            ImGui::TextColored(EditorColours::White, "    ");
            ImGui::SameLine();
            // The layer name is part of the label, so that the same precedence in two layers
            // yields two IDs, such as "3 - Midground" and "3 - Foreground".
            ImGui::Checkbox((std::to_string(precedence) + " - " + name).c_str(), &order.enabled);
        }
    }
}

// Sends the object's world position as a camera options message rather than moving a camera
// itself. Null, HUD sprites and objects without a Transform are ignored.
void FocusCameraOnObject(GameObject* object)
{
    if (!object || IsHudSprite(*object))
        return;
    auto* transform = object->GetComponent<Transform>();
    if (!transform)
        return;
    // A transform marked dirty is updated before its world position is read for the message.
    if (transform->dirty)
        transform->UpdateMatrix();
    auto* options = new CamOptionsMessageData;
    options->usePosition = true;
    options->positionX = transform->WorldPosition().x;
    options->positionY = transform->WorldPosition().y;
    options->Send();
}

// Draws the category combo, the list and the buttons, in that order: DrawObjectListTabs sets
// selectedTab and fills shownObjects, which the buttons below then act on.
void SystemEditor::DrawSelectLayer(float dt)
{
    ImGui::TextColored(EditorColours::Yellow, "Select Layer:");
    ImGui::SameLine();
    HelpMarker("Change what type of object you can select!");

    ImGui::PushItemWidth(ImGui::CalcItemWidth() - 2 * ImGui::GetFrameHeight());
    const char* preview = EditorCategoryName(EditorCategory());
    if (ImGui::BeginCombo("##SelectLayer", preview ? preview : ""))
    {
        for (int category = 0; category < EditorCategoryCount; ++category)
        {
            if (ImGui::Selectable(EditorCategoryName(category), category == EditorCategory()))
                EditorCategory() = category;
        }
        ImGui::EndCombo();
    }
    ImGui::PopItemWidth();

    DrawObjectListTabs();

    ImGui::Separator();
    const ImVec2 button(100, 20);
    ObjectListState& state = ListState();
    if (!selectedTab)
    {
        if (ImGui::Button("Select All", button))
        {
            // On this tab shownObjects holds just the objects of the current category, so objects
            // of other categories keep their selection state.
            for (GameObject* object : shownObjects)
                object->selected = true;
            state.flashing = true;
            state.flashTimer = FlashSeconds;
        }
        ImGui::SameLine();
        if (state.flashing)
        {
            // The remaining time is the opacity: with 1.25 of 2.5 seconds left the text is half
            // transparent. The timer runs down only here, so it pauses while the Selected tab is
            // shown.
            ImGui::TextColored(ImVec4(0.0f, 0.9f, 0.0f, state.flashTimer / FlashSeconds), "SELECTED!");
            state.flashTimer -= dt;
            if (state.flashTimer <= 0.0f)
                state.flashing = false;
        }
        else
        {
            HelpMarker("Marks all objects above as selected.\nBasically adds them all to the Selected tab.");
        }
    }
    else
    {
        if (ImGui::Button("Deselect All", button))
        {
            // The rows of this frame are already drawn; the objects leave the list when it is
            // built again in the next frame.
            for (GameObject* object : shownObjects)
                object->selected = false;
        }
        ImGui::SameLine();
        HelpMarker("Marks all objects above as deselected.\nBasically removes all objects in the Selected tab.");
    }

    ImGui::Separator();
    ImGui::TextColored(EditorColours::Yellow, "TIPS:");
    HelpMarker("Double click an object on the list to move the camera towards it!", "(?) Object Focus");
    HelpMarker("Hold down Ctrl and Left Click an object to see it in the inspector!", "(?) Inspect an Object");
    HelpMarker("Hold down Ctrl and Right Click objects to add them to the Selected tab!",
               "(?) Select Multiple Objects");
    HelpMarker("Hold down Shift and Right Click objects to remove them from the Selected tab!",
               "(?) Deselect Multiple Objects");
}

// Notes which tab is active, then lists the matching objects of the shown scene and collects them
// in shownObjects for the rest of the frame.
void SystemEditor::DrawObjectListTabs()
{
    if (ImGui::BeginTabBar("ObjectListTabs"))
    {
        if (ImGui::BeginTabItem("Layer"))
        {
            selectedTab = false;
            ImGui::EndTabItem();
        }
        if (ImGui::BeginTabItem("Selected"))
        {
            selectedTab = true;
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::Separator();
    ImGui::TextColored(EditorColours::Yellow, "Name");
    ImGui::Separator();

    ImGui::BeginChild("##ObjectList", ImVec2(200, 725), false);
    if (SceneBuffer* scene = ShownScene())
    {
        for (GameObject* object : scene->objects)
        {
            // The Selected tab ignores the category and shows selected objects of any kind; the
            // Layer tab ignores selection and goes by category.
            if (selectedTab ? !object->selected : !MatchesEditorCategory(object))
                continue;
            shownObjects.push_back(object);
            DrawObjectRow(object);
        }
    }
    // Read before EndChild, because the scroll functions answer for the current window, which
    // afterwards is the parent.
    const float scroll = ImGui::GetScrollY(), scrollMax = ImGui::GetScrollMaxY();
    ImGui::EndChild();
    ImGui::Text("%.0f/%.0f", scroll, scrollMax);
}

void SystemEditor::DrawObjectRow(GameObject* object)
{
    // Taken before the click is handled, so it tells whether the row was already inspected. A
    // first click therefore only inspects the object, and a further click on the same row also
    // moves the camera.
    const bool highlighted = object == Inspected();
    // While Ctrl is held, the inspected object's row is scrolled to the top of the list (ratio 0).
    if (highlighted && ImGui::GetIO().KeyCtrl)
        ImGui::SetScrollHereY(0.0f);
    if (ImGui::Selectable(RowLabel(*object).c_str(), highlighted, ImGuiSelectableFlags_SpanAllColumns))
    {
        Inspect(object);
        if (highlighted)
            FocusCameraOnObject(object);
    }
}

} // namespace Vesk
