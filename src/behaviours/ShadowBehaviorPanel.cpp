// The inspector panel of ShadowBehavior; the runtime part is in ShadowBehavior.cpp.
#include "behaviours/PanelRows.hpp"
#include "behaviours/ShadowBehavior.hpp"

namespace Vesk
{

// The rows and the closing separator appear only when OpenHeader returns true. Each row pairs a
// visible label with a "##" string, which ImGui hides but uses as the widget's ID, so these
// strings have to differ from each other within the panel.
void ShadowBehavior::EditorWindow(unsigned index)
{
    if (!Panel::OpenHeader(index, TypeName(), "Shadow Behavior"))
        return;
    Panel::DrawFloatRows(this,
                         {Panel::FloatRow{"Distance: ", "##Distance: ", distance},
                          Panel::FloatRow{"Light Value: ", "##Light Value: ", lightValue},
                          Panel::FloatRow{"Timer: ", "##Timer(in seconds): ", timer},
                          Panel::FloatRow{"Animation Speed: ", "##Animation Speed: ", animationSpeed},
                          Panel::FloatRow{"Adjust VOlume Increase: ", "##VolumeAdjuster: ", volumeAdjuster}},
                         1.0f, 6.0f);
    ImGui::Separator();
}

} // namespace Vesk
