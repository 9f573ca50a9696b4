/*
 * Draws the two apply buttons of a behaviour's inspector panel and carries out the change once it
 * is confirmed. A press only opens a popup; Confirm draws that popup while it is open and answers
 * true in the frame where "Yes" is pressed, which is when ApplyToArchetype runs.
 */
#include <imgui.h>

#include "behaviours/Behavior.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Utilities.hpp"

namespace Vesk
{
namespace
{

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);
const ImVec4 Red(1.0f, 0.3f, 0.3f, 1.0f);
constexpr ImGuiWindowFlags PopupFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;

// Replaces the behaviour of the same family and type on the owner's archetype with a copy of this one.
void ApplyToArchetype(const Behavior& behaviour)
{
    GameObject* owner = behaviour.GetOwner();
    if (!owner || !owner->sceneBuffer)
        return;
    for (GameObject* archetype : owner->sceneBuffer->archetypes)
    {
        // The first archetype with the name is the one changed; when none matches, nothing
        // happens.
        if (archetype->Name() == owner->ArchetypeName())
        {
            archetype->ReplaceComponent(&behaviour);
            return;
        }
    }
}

// A confirmation popup; answers whether "Yes" was pressed (the popup is closed either way).
bool Confirm(const char* id, const char* warning, const char* question)
{
    bool confirmed = false;
    if (ImGui::BeginPopup(id, PopupFlags))
    {
        ImGui::TextColored(Red, "%s", warning);
        ImGui::TextColored(Yellow, "%s", question);
        if (ImGui::Button("Yes", ImVec2(100.0f, 20.0f)))
        {
            confirmed = true;
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(PadText(20, "", true).c_str());
        ImGui::SameLine();
        if (ImGui::Button("No", ImVec2(100.0f, 20.0f)))
            ImGui::CloseCurrentPopup();
        // Dear ImGui wants EndPopup only after a BeginPopup that answered true, so it stays inside
        // the branch.
        ImGui::EndPopup();
    }
    return confirmed;
}

} // namespace

void Behavior::DrawApplyButtons()
{
    // One reading serves both the push and the pop, which must pair up. It also keeps the buttons
    // from opening a second popup over an open one.
    const bool popupOpen = ImGui::IsPopupOpen("ApplyArchetype") || ImGui::IsPopupOpen("ApplyAll");
    if (popupOpen)
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.9f);
    const bool archetypePressed =
        ImGui::Button(" APPLY TO\nARCHETYPE", ImVec2(ImGui::GetWindowWidth() * 0.25f, 50.0f));
    ImGui::SameLine();
    ImGui::TextColored(Yellow, "%s", PadText(2, "", true).c_str());
    ImGui::SameLine();
    const bool allPressed = ImGui::Button("APPLY TO\n  ALL", ImVec2(100.0f, 50.0f));
    if (popupOpen)
        ImGui::PopStyleVar();
    // OpenPopup, IsPopupOpen and BeginPopup must run at the same level of the ID stack to mean the
    // same popup; a PushID around just one of them would break the match.
    if (!popupOpen && archetypePressed)
        ImGui::OpenPopup("ApplyArchetype");
    if (!popupOpen && allPressed)
        ImGui::OpenPopup("ApplyAll");

    if (Confirm("ApplyArchetype", "This will overwrite the Archetype.", "Are you sure you want to make this change?"))
        ApplyToArchetype(*this);
    if (Confirm("ApplyAll", "This will restart the level and overwrite the Archetype.",
                "You may lose unsaved changes.Do you wish to continue?"))
    {
        // The archetype is changed before the restart is requested, so the rebuilt level starts
        // from the new values.
        ApplyToArchetype(*this);
        RequestScene(Hash_String("Restart"));
    }
}

} // namespace Vesk
