// The inspector panel of AnimationSpine; the runtime part is in AnimationSpine.cpp.
#include <imgui.h>

#include "core/GameObject.hpp"
#include "core/PanelColors.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

// The panel's fields, shared by every AnimationSpine shown.
struct PlayFields
{
    bool loop = true;
    // Edited in place by the text field: 254 characters at most, plus the terminator.
    char name[255] = "";
};

PlayFields& Fields()
{
    // Static because Dear ImGui redraws the panel each frame and the typed name must outlive the
    // call.
    static PlayFields fields;
    return fields;
}

} // namespace

void AnimationSpine::EditorWindow(unsigned index)
{
    const std::string label = std::to_string(index) + ". " + GetName().str();
    if (!ImGui::CollapsingHeader(label.c_str()))
        return;
    PlayFields& fields = Fields();
    ImGui::TextColored(Yellow, "Play Animation: ");
    ImGui::Checkbox("Loop", &fields.loop);
    ImGui::SetNextItemWidth(200.0f);
    ImGui::InputText("##", fields.name, sizeof fields.name);
    ImGui::SameLine();
    if (ImGui::Button("Play"))
    {
        // Looked up through the owner on each press, so the button does not depend on the cached
        // sprite pointer.
        SpriteSpine* spine =
            owner ? dynamic_cast<SpriteSpine*>(owner->FindComponent(Sprite::Family())) : nullptr;
        SourceSpine* source = spine ? spine->SpineSource() : nullptr;
        if (source && source->skeleton && source->state)
        {
            // A name the skeleton lacks gives null, and the current animation is left alone.
            if (spAnimation* animation = spSkeletonData_findAnimation(source->skeleton->data, fields.name))
            {
                source->justSet = true;
                // Goes past SetAnimation, so GetAnimationName still returns the last name
                // requested through the component.
                spAnimationState_setAnimation(source->state, 0, animation, fields.loop ? 1 : 0);
                source->playing = true;
                source->hasAnimation = true;
            }
        }
    }
    // The hover test applies to the last item drawn, so it has to stay directly after the button.
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Won't crash if the string doesn't exist, but won't play anything either.");
}

} // namespace Vesk
