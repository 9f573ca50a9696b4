#pragma once

#include <string>
#include <vector>

namespace Vesk::Platform
{

struct DirectoryEntry
{
    std::string name; // without the folder
    bool isDirectory;
};

// The entries of a folder (never "." or ".."), sorted by name so listings are the same on every machine.
// A folder that does not exist or cannot be read gives an empty listing.
std::vector<DirectoryEntry> ListDirectory(const std::string& folder);

} // namespace Vesk::Platform
