#include <iostream>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
#include "behaviours/MenuKeys.hpp"
#include "core/CommandLine.hpp"
#include "editor/SystemEditor.hpp"
#include "platform/clock/Clock.hpp"

int main(int argc, char** argv)
{
    Vesk::CheckCommandSwitches(argc, argv, std::cerr);
    Vesk::EditorSwitch() = Vesk::HasEditorSwitch(argc, argv);
    Vesk::CheckWorkingFolder();
    if (!Vesk::InitEngine())
        return 1;
    // Here rather than in a static initialiser: a broken key file can then be reported on the bus.
    Vesk::LoadSelectKeys();
    Vesk::Platform::SteadyClock clock;
    Vesk::RunMainLoop(clock);
    Vesk::ShutdownEngine();
    return 0;
}
