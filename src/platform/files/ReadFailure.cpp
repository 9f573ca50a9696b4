/*
 * Asks the filesystem what the path is before trying to open it, so the specific reasons win over
 * the system's error text.
 */
#include "platform/files/ReadFailure.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace Vesk::Platform
{

std::string WhyUnreadable(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before the error code, which may be set for a missing path too.
    if (status.type() == fs::file_type::not_found)
        return "there is no such file";
    if (error)
        return "it cannot be read: " + error.message();
    if (status.type() == fs::file_type::directory)
        return "it is a folder, not a file";
    if (status.type() != fs::file_type::regular)
        return "it is not a regular file";
    // Cleared so that an earlier call's value is not reported.
    errno = 0;
    std::ifstream stream(path, std::ios::binary);
    if (!stream.is_open())
        return std::string("it cannot be read: ") + (errno != 0 ? std::strerror(errno) : "the open failed");
    return "";
}

} // namespace Vesk::Platform
