#pragma once

#include <string>

namespace Vesk::Platform
{

// Why a file cannot be opened for reading, in a few words for a message ("there is no such file", "it is
// a folder, not a file", "it cannot be read: Permission denied"); empty when it can be opened. Safe on
// any thread.
std::string WhyUnreadable(const std::string& path);

} // namespace Vesk::Platform
