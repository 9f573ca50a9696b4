// The inspector panel of ActionLogic; the runtime part is in ActionLogic.cpp.
#include <imgui.h>

#include "core/Cause.hpp"
#include "core/Effect.hpp"
#include "core/PanelColors.hpp"
#include "triggers/ActionLogic.hpp"

namespace Vesk
{
namespace
{

using namespace PanelColors;

} // namespace

void ActionLogic::EditorWindow(unsigned index)
{
    // Scopes every widget below by the index. Two ActionLogic components of one object would
    // otherwise share the ID of the header "ActionLogic" and open and close together. The matching
    // PopID stands outside the header's block because it must also run when the header is closed.
    ImGui::PushID(static_cast<int>(index));
    if (ImGui::CollapsingHeader("ActionLogic"))
    {
        ImGui::TextColored(Yellow, "Cause: ");
        ImGui::SameLine();
        // The preview is the current half's type name, or empty text when there is no cause.
        // EndCombo may be called only when BeginCombo returned true.
        if (ImGui::BeginCombo("##Cause", cause ? cause->GetTypeName().c_str() : ""))
        {
            for (const auto& [type, prototype] : CauseRegistry::Global().Entries())
            {
                if (ImGui::Selectable(type.c_str(), false))
                    PickCause(type);
            }
            ImGui::EndCombo();
        }
        // Reads the member again after the combo, so a cause picked in this frame is the one
        // drawn.
        if (cause)
            cause->EditorWindow(index);

        ImGui::TextColored(Yellow, "Effect: ");
        ImGui::SameLine();
        if (ImGui::BeginCombo("##Effect", effect ? effect->GetTypeName().c_str() : ""))
        {
            for (const auto& [type, prototype] : EffectRegistry::Global().Entries())
            {
                if (ImGui::Selectable(type.c_str(), false))
                    PickEffect(type);
            }
            ImGui::EndCombo();
        }
        if (effect)
            effect->EditorWindow(index);
    }
    ImGui::PopID();
}

} // namespace Vesk
