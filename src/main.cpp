#include <iostream>

#include "app/InitEngine.hpp"
#include "app/MainLoop.hpp"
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
    Vesk::Platform::SteadyClock clock;
    Vesk::RunMainLoop(clock);
    Vesk::ShutdownEngine();
    return 0;
}
