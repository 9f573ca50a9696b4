// "ZevrinDebug": an empty tool window, a place for a developer's own debug widgets.
#include "editor/Gui_Window.hpp"

namespace Vesk
{
namespace
{

class ZevrinDebugWindow final : public Gui_Window
{
public:
    ZevrinDebugWindow() : Gui_Window("ZevrinDebug", false, ImVec2(800, 500), ImVec2(0, 0)) {}
    void Draw(float) override {}
};

const RegisterWindow<ZevrinDebugWindow> zevrinDebugWindow;

} // namespace
} // namespace Vesk
