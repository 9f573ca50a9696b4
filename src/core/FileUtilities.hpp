#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Hash_String.hpp"

namespace Vesk
{

// Opens a file for writing (binary, truncating). Empty when the stream fails to open. The caller owns
// the stream; it is closed when the last reference is released. Safe on any thread.
std::shared_ptr<std::ofstream> OpenWriteFile(const std::string& path);

// Opens a regular file for reading (binary, so files come back byte for byte). Empty when the path is
// missing, is not a regular file (a folder) or fails to open. The caller owns the stream.
std::shared_ptr<std::ifstream> OpenReadFile(const std::string& path);

// Reads a regular file whole into bytes (replacing what they held). False, with bytes empty, when the
// path is missing, is not a regular file or fails to open (as OpenReadFile). A file that opens but cannot
// be read to its end throws std::runtime_error. Safe on any thread.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// The names (without the folder) of the folder's entries whose names end with the extension, sorted by
// name. The folder ends with "/"; a missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

// Appends folder + name for every entry ListFiles finds.
void ListFilesHashed(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out);

// ListFilesHashed for the folder itself, then, depth first in name order, for every sub-folder: a
// folder's own matches come before those of its sub-folders.
void ListFilesRecursive(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out);

} // namespace Vesk
