// The inspector panel of Light; the runtime part is in Light.cpp.
#include <memory>

#include <imgui.h>

#include "core/FileChooser.hpp"
#include "core/PanelColors.hpp"
#include "render/Light.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

const char* const BlendNames[] = {"Add", "Subtract", "Multiply"};
// Equals the number of names above, so it is both the loop bound and the index that means no
// match. A name added to the list must raise it too.
constexpr int NoBlendSelected = 3;

// The panel's edit values, one set for the light shown last (reloaded when another light is shown).
struct LightFields
{
    const Light* shown = nullptr;
    float strength = 0.0f;
    int blend = NoBlendSelected;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    std::string texture;
    std::unique_ptr<FileChooser> chooser;
};

LightFields& Fields()
{
    // Allocated once and not deleted, so the chooser's destructor does not run during static
    // destruction at exit.
    static auto* fields = new LightFields;
    return *fields;
}

// Matches the exact spelling, capitals included: "Multiply" gives 2, while "multiply" or an empty
// text gives 3.
int BlendIndex(const std::string& text)
{
    for (int i = 0; i < NoBlendSelected; ++i)
    {
        if (text == BlendNames[i])
            return i;
    }
    return NoBlendSelected;
}

} // namespace

void Light::EditorWindow(unsigned index)
{
    LightFields& fields = Fields();
    // The one chooser serves every light and is made on the first call. This has to come before
    // the reload below, which calls SetSelection on it.
    if (!fields.chooser)
        fields.chooser = std::make_unique<FileChooser>("Texture: ", "./Kolt_Assets/Art_Assets/LightTextures/",
                                                       ".png", texture->str(), false);
    if (fields.shown != this)
    {
        fields.shown = this;
        fields.strength = *strength;
        fields.blend = BlendIndex(blendType->str());
        fields.color[0] = *r;
        fields.color[1] = *g;
        fields.color[2] = *b;
        fields.color[3] = *a;
        fields.texture = texture->str();
        fields.chooser->SetSelection(fields.texture);
    }

    if (!ImGui::CollapsingHeader((std::to_string(index) + ". " + GetName().str()).c_str()))
        return;

    ImGui::TextColored(Yellow, "Light: ");
    ImGui::TextColored(Teal, "BLend Type:");
    ImGui::SameLine();
    const char* preview = fields.blend < NoBlendSelected ? BlendNames[fields.blend] : "None Selected";
    if (ImGui::BeginCombo("##BlendType", preview))
    {
        for (int i = 0; i < NoBlendSelected; ++i)
        {
            if (ImGui::Selectable(BlendNames[i], fields.blend == i))
                fields.blend = i;
        }
        ImGui::EndCombo();
    }
    // Index 3 writes nothing, so a text that is none of the three names stays in the light until
    // the user picks one.
    if (fields.blend < NoBlendSelected && blendType->str() != BlendNames[fields.blend])
        *blendType = Hash_String(BlendNames[fields.blend]);

    ImGui::TextColored(LightBlue, "Strength: ");
    ImGui::SameLine();
    if (ImGui::InputFloat("##Strength: ", &fields.strength, 1.0f, 100.0f, "%.1f"))
        *strength = fields.strength;

    fields.chooser->Draw();
    const std::string chosen = fields.chooser->GetSelection();
    if (chosen != texture->str())
    {
        fields.texture = chosen;
        *texture = Hash_String(chosen);
    }

    // Both widgets edit the same array. Their results are kept in two variables because calling
    // them inside one || would skip the typed row on a frame in which the slider moved.
    const bool slid = ImGui::SliderFloat4("RGBA-S: ", fields.color, 0.0f, 5.0f, "%.3f");
    const bool typed = ImGui::InputFloat4("RGBA-In: ", fields.color, "%.2f");
    if (slid || typed)
    {
        float* channels[4] = {r, g, b, a};
        for (int i = 0; i < 4; ++i)
        {
            // Dragging red from 1 to 2 writes only r; channels that already hold the panel's value
            // are not assigned.
            if (*channels[i] != fields.color[i])
                *channels[i] = fields.color[i];
        }
    }
}

} // namespace Vesk
