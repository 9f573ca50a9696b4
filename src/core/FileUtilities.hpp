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

// The bytes of a regular file, read whole by one reader. They are kept in pages taken from the system
// rather than from the allocator: a level file is large and lives only while it is parsed, and a large
// request would first make the allocator merge every small block freed since (the previous level's).
// The pages stay for the next read until released, so that reading one level after another does not take
// and fault in fresh pages each time.
class FileBytes
{
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { Release(); }

    // Reads the file (replacing what was held), into the pages of an earlier read when they are large
    // enough. False, with nothing held, when the path is missing, is not a regular file or fails to open
    // (as OpenReadFile). A file that opens but cannot be read to its end throws std::runtime_error (and the
    // pages are given back). One reader at a time; safe on any thread.
    bool Read(const std::string& path);
    // Gives the pages back; nothing is held.
    void Release();

    const char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

// The names (without the folder) of the folder's entries whose names end with the extension, sorted by
// name. The folder ends with "/"; a missing folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

// Appends folder + name for every entry ListFiles finds.
void ListFilesHashed(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out);

// ListFilesHashed for the folder itself, then, depth first in name order, for every sub-folder: a
// folder's own matches come before those of its sub-folders.
void ListFilesRecursive(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out);

} // namespace Vesk
