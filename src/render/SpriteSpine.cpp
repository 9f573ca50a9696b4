#include "render/SpriteSpine.hpp"

#include <algorithm>
#include <memory>

#include <imgui.h>

#include "core/ComponentRegistry.hpp"
#include "editor/FileChooser.hpp"
#include "platform/spine/AnimationState.hpp"
#include "render/ManagerShader.hpp"

namespace Vesk
{
namespace
{

const RegisterPrototype<Component, SpriteSpine> spriteSpinePrototype;

const ImVec4 Yellow(1.0f, 1.0f, 0.0f, 1.0f);

// The Spine panel's edit buffers, shared by every Spine sprite shown; reloaded when another is shown.
struct SpineFields
{
    float mixTime = 0.0f;
    float scalar = 0.0f;
    std::unique_ptr<FileChooser> json;
    std::unique_ptr<FileChooser> atlas;
    const SpriteSpine* shown = nullptr;
};

SpineFields& Fields()
{
    static SpineFields fields;
    return fields;
}

} // namespace

const Hash_String& SpriteSpine::TypeName()
{
    static const Hash_String type("SpriteSpine");
    return type;
}

const PropertyTable<SpriteSpineKey>& SpriteSpine::Table()
{
    static const PropertyTable<SpriteSpineKey> table{
        Field(SpriteSpineKey::SpineJson, "SpineJSON", Hash_String("")),
        Field(SpriteSpineKey::SpineAtlas, "SpineAtlas", Hash_String("")),
        Field(SpriteSpineKey::MixTime, "MixTime", 0.0f),
        Field(SpriteSpineKey::Scalar, "Scalar", 0.0f),
    };
    return table;
}

SpriteSpine::SpriteSpine() : ComponentBase(Family(), nullptr) { source = new SourceSpine(this); }

SpriteSpine::SpriteSpine(const SpriteSpine& other) : ComponentBase(other)
{
    source = other.source ? other.source->Clone(this) : new SourceSpine(this);
}

SpriteSpine::SpriteSpine(const SpriteSpine& prototype, const nlohmann::json& object)
    : ComponentBase(prototype, object)
{
    source = prototype.source ? prototype.source->Clone(this) : new SourceSpine(this);
}

SpriteSpine::~SpriteSpine()
{
    // The editor's panel may remember this sprite; a new one at the same address must reload the fields.
    if (Fields().shown == this)
        Fields().shown = nullptr;
    delete source;
}

bool SpriteSpine::IsInView(Transform* transformToTest) { return source ? source->IsVisible(transformToTest) : false; }

void SpriteSpine::Update(float dt)
{
    SourceSpine* spine = SpineSource();
    if (!spine || !spine->skeleton || !spine->state || spine->failed)
        return;
    spAnimationState_update(spine->state, dt * spine->timeScale);
    spine->justSet = false;
}

void SpriteSpine::Render()
{
    // The source sets "tint" itself once its program is current.
    if (source)
        source->Draw(transform);
}

void SpriteSpine::RebuildSource()
{
    if (!source)
    {
        Trace("Source Spine was not allocated in constructor.", 1);
        return;
    }
    static const Hash_String empty("");
    if (*atlas != empty && *json != empty)
    {
        source->SetShader(ManagerShader::GetShader(Hash_String(shader->text)));
        SpineSource()->Reload();
    }
    dirty = false;
}

void SpriteSpine::CommitMixTime(float value)
{
    *mixTime = std::clamp(value, 0.0f, 3.0f);
    dirty = true;
}

void SpriteSpine::CommitScalar(float value)
{
    *scalar = std::clamp(value, 0.0f, 3.0f);
    dirty = true;
}

void SpriteSpine::EditorWindow(unsigned index)
{
    if (!ImGui::CollapsingHeader((std::to_string(index) + ". Spine Sprite").c_str()))
        return;
    SpineFields& fields = Fields();
    if (!fields.json)
    {
        fields.json = std::make_unique<FileChooser>("Json: ", "./Kolt_Assets/Art_Assets/", ".json", json->str(), true);
        fields.atlas = std::make_unique<FileChooser>("Atlas: ", "./Kolt_Assets/Art_Assets/", ".txt", atlas->str(), true);
    }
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
        dirty = true;
    }
    const ImGuiInputTextFlags commit = ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsScientific;
    ImGui::TextColored(Yellow, "MixTime: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##MixTimeSpine", &fields.mixTime, 0.1f, 1.0f, "%0.2f", commit))
    {
        CommitMixTime(fields.mixTime);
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
