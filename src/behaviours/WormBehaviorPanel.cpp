// The inspector panel of WormBehavior; the runtime part is in WormBehavior.cpp.
#include "behaviours/PanelRows.hpp"
#include "behaviours/WormBehavior.hpp"

namespace Vesk
{

// Edits the worm's bound properties in place and draws nothing, not even the apply buttons, while
// the header is closed. The row labelled "Distance For Respawn" edits dangerZone, the reach of the
// hit bone that Update tests during an attack.
void WormBehavior::EditorWindow(unsigned index)
{
    if (!Panel::OpenHeader(index, TypeName(), "Worm Behavior: "))
        return;
    ImGui::Checkbox("Timer Based", timerBased);
    Panel::DrawFloatRows(
        this,
        {Panel::FloatRow{"Distance To Attack: ", "##Distance To Attack: ", distanceAttack},
         Panel::FloatRow{"Attack Cooldown: ", "##Attack Cooldown: ", attackCooldown},
         Panel::FloatRow{"Distance For Respawn: ", "##Distance For Player Respawn: ", dangerZone, true},
         Panel::FloatRow{"Min Cam Shake: ", "##Minimum Camera Shake: ", camShakeMin},
         Panel::FloatRow{"Max Cam Shake: ", "##Maximum Camera Shake: ", camShakeMax}},
        1.0f, 5.0f);
    DrawApplyButtons();
}

} // namespace Vesk
