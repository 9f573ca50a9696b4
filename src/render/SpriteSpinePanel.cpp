// The inspector panel of SpriteSpine; the runtime part is in SpriteSpine.cpp.
#include <memory>

#include <imgui.h>

#include "core/FileChooser.hpp"
#include "core/PanelColors.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// The Spine panel's edit buffers, shared by every Spine sprite shown; reloaded when another is shown.
struct SpineFields
{
    float mixTime = 0.0f;
    float scalar = 0.0f;
    std::unique_ptr<FileChooser> json;
    std::unique_ptr<FileChooser> atlas;
    // The sprite whose values the buffers hold, compared by address and never dereferenced here.
    // Null makes the next open panel reload them.
    const SpriteSpine* shown = nullptr;
};

SpineFields& Fields()
{
    static SpineFields fields;
    return fields;
}

} // namespace

void SpriteSpine::ForgetPanel(const SpriteSpine* sprite)
{
    if (Fields().shown == sprite)
        Fields().shown = nullptr;
}

void SpriteSpine::EditorWindow(unsigned index)
{
    // A closed header returns before the buffers are touched, so they keep the unsaved edits of
    // the sprite shown last.
    if (!ImGui::CollapsingHeader((std::to_string(index) + ". Spine Sprite").c_str()))
        return;
    SpineFields& fields = Fields();
    if (!fields.json)
    {
        fields.json =
            std::make_unique<FileChooser>("Json: ", "./Kolt_Assets/Art_Assets/", ".json", json->str(), true);
        fields.atlas =
            std::make_unique<FileChooser>("Atlas: ", "./Kolt_Assets/Art_Assets/", ".txt", atlas->str(), true);
    }
    // Loaded only on a change of sprite: chosen paths wait in the choosers over many frames until
    // the button is pressed, and a reload on each call would throw them away.
    if (fields.shown != this)
    {
        fields.mixTime = *mixTime;
        fields.scalar = *scalar;
        fields.json->SetSelection(json->str());
        fields.atlas->SetSelection(atlas->str());
        fields.shown = this;
    }
    fields.json->Draw();
    fields.atlas->Draw();
    if (ImGui::Button("ResetTextures", ImVec2(200, 30)))
    {
        const Hash_String chosenJson(fields.json->GetSelection());
        const Hash_String chosenAtlas(fields.atlas->GetSelection());
        if (chosenJson != *json)
            *json = chosenJson;
        if (chosenAtlas != *atlas)
            *atlas = chosenAtlas;
        // Set even when neither path changed, so the button also asks for a reload of the same
        // files.
        dirty = true;
    }
    const ImGuiInputTextFlags commit =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(Yellow, "MixTime: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##MixTimeSpine", &fields.mixTime, 0.1f, 1.0f, "%0.2f", commit))
    {
        CommitMixTime(fields.mixTime);
        // The commit may have clamped the value, so the stored one is read back: entering 5 stores
        // 3, and the field then shows 3.00.
        fields.mixTime = *mixTime;
    }
    ImGui::TextColored(Yellow, "Scalar: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##ScalarSpine", &fields.scalar, 0.001f, 10.0f, "%0.2f", commit))
    {
        CommitScalar(fields.scalar);
        fields.scalar = *scalar;
    }
    DrawSpriteEditor(*this);
    ImGui::TextUnformatted("");
    ImGui::Separator();
}

} // namespace Vesk
