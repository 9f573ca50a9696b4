// The inspector panel of SpriteSheet; the runtime part is in SpriteSheet.cpp.
#include <memory>

#include <imgui.h>

#include "core/FileChooser.hpp"
#include "core/PanelColors.hpp"
#include "render/SpriteSheet.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// The sheet panel's edit buffers, shared by every sheet shown.
struct SheetFields
{
    int frame = 0;
    std::unique_ptr<FileChooser> texture;
};

SheetFields& Fields()
{
    static SheetFields fields;
    return fields;
}

} // namespace

void SpriteSheet::EditorWindow(unsigned index)
{
    SheetFields& fields = Fields();
    if (!fields.texture)
        fields.texture = std::make_unique<FileChooser>("Texture: ", "./Kolt_Assets/Art_Assets/", ".png",
                                                       texture->str(), true);
    // The buffers are refilled on each call, before the header test, because all sheets share
    // them: the previous call may have left another sheet's texture and frame there.
    fields.texture->SetSelection(texture->str());
    fields.frame = static_cast<int>(frame);

    if (!ImGui::CollapsingHeader((std::to_string(index) + ". Sprite Sheet").c_str()))
        return;

    ImGui::TextColored(Yellow, "Frame Index: ");
    if (ImGui::InputInt("##FrameIndex", &fields.frame, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue))
        CommitFrameIndex(fields.frame);

    DrawSpriteEditor(*this);
    ImGui::TextUnformatted("");
    ImGui::Separator();

    fields.texture->Draw();
    // Read straight after Draw, since the next call puts the stored path back into the chooser and
    // a choice not copied here would be lost. Comparing first keeps an unchanged sheet from being
    // marked dirty each time the panel is drawn.
    const Hash_String chosen(fields.texture->GetSelection());
    if (chosen != *texture)
    {
        *texture = chosen;
        dirty = true;
    }
}

} // namespace Vesk
