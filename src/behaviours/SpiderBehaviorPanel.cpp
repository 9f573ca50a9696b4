// The inspector panel of SpiderBehavior; the runtime part is in SpiderBehavior.cpp.
#include "behaviours/PanelRows.hpp"
#include "behaviours/SpiderBehavior.hpp"

namespace Vesk
{

// Update compares the three distances with the same measured value, and tests attack first, so
// Chase Distance matters only where it exceeds Attack Distance. The running waitTimer is a
// separate value, so editing Wait Timer does not in itself alter a countdown in progress.
void SpiderBehavior::EditorWindow(unsigned index)
{
    if (!Panel::OpenHeader(index, TypeName(), "Spider Behavior: "))
        return;
    Panel::DrawFloatRows(this,
                         {Panel::FloatRow{"Chase Distance: ", "##Distance To Chase: ", distanceToChase},
                          Panel::FloatRow{"Attack Distance: ", "##Distance To Attack: ", distanceToAttack},
                          Panel::FloatRow{"Spider Speed: ", "##Spider Speed: ", speed},
                          Panel::FloatRow{"Wait Timer: ", "##Wait Timer: ", waitTime},
                          Panel::FloatRow{"Respawn Distance: ", "##Respawn Distance: ", dangerZone}},
                         1.0f, 5.0f);
    DrawApplyButtons();
}

} // namespace Vesk
