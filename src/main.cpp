#include <iostream>

#include "core/CommandLine.hpp"
#include "core/InitEngine.hpp"
#include "core/MainLoop.hpp"
#include "platform/clock/Clock.hpp"

int main(int argc, char** argv)
{
    Vesk::CheckCommandSwitches(argc, argv, std::cerr);
    if (!Vesk::InitEngine())
        return 1;
    Vesk::Platform::SteadyClock clock;
    Vesk::RunMainLoop(clock);
    Vesk::ShutdownEngine();
    return 0;
}
