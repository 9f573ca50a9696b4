#include "core/StartupFailure.hpp"

#include <cstdlib>
#include <iostream>

#include "core/MessageData.hpp"

namespace Vesk
{
namespace
{

void (*&StartupShutdown())()
{
    static void (*shutdown)() = nullptr;
    return shutdown;
}

} // namespace

void SetStartupShutdown(void (*shutdown)()) { StartupShutdown() = shutdown; }

void AbortStartup(std::initializer_list<std::string> traces, const std::string& where)
{
    for (const std::string& text : traces)
        Trace(text, 1);
    if (!where.empty())
        std::cerr << where << ": ";
    for (const std::string& text : traces)
        std::cerr << text << '\n';
    std::cerr.flush();
    // Taken first: a shutdown step that fails in turn must not come back here.
    void (*shutdown)() = StartupShutdown();
    StartupShutdown() = nullptr;
    if (shutdown)
        shutdown();
    std::exit(1);
}

} // namespace Vesk
