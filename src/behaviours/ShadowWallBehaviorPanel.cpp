// The inspector panel of ShadowWallBehavior; the runtime part is in ShadowWallBehavior.cpp.
#include "behaviours/PanelRows.hpp"
#include "behaviours/ShadowWallBehavior.hpp"

namespace Vesk
{

// The rows are bound to the properties the wall reads while running. The countdown holds its own
// copy of the delay, so a changed Delay counts from the next contact, not for a wait already under
// way.
void ShadowWallBehavior::EditorWindow(unsigned index)
{
    if (!Panel::OpenHeader(index, TypeName(), "Shadow Wall Behavior"))
        return;
    Panel::DrawFloatRows(this,
                         {Panel::FloatRow{"StartDistance: ", "##Distance: ", distance},
                          Panel::FloatRow{"Speed: ", "##Speed: ", speed},
                          Panel::FloatRow{"Delay: ", "##Delay(in seconds): ", delay},
                          Panel::FloatRow{"MaxDistance: ", "##MaxDistance: ", maxDistance}},
                         1.0f, 6.0f);
    ImGui::Separator();
}

} // namespace Vesk
