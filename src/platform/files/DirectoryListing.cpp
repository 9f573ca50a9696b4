/*
 * Walks one folder, without descending into it, and sorts the names. A folder that cannot be
 * opened returns early.
 */
#include "platform/files/DirectoryListing.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace Vesk::Platform
{

std::vector<DirectoryEntry> ListDirectory(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error)
        return entries;
    for (fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        // A separate error code keeps a failed type query from ending the walk; such an entry is
        // listed as not a directory.
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

} // namespace Vesk::Platform
