#include "core/StartupFailure.hpp"

#include <cstdlib>
#include <iostream>

#include "core/MessageData.hpp"

namespace Vesk
{

void AbortStartup(std::initializer_list<std::string> traces, const std::string& where)
{
    for (const std::string& text : traces)
        Trace(text, 1);
    if (!where.empty())
        std::cerr << where << ": ";
    for (const std::string& text : traces)
        std::cerr << text << '\n';
    std::cerr.flush();
    std::exit(1);
}

} // namespace Vesk
