#include "core/FileUtilities.hpp"

#include <filesystem>
#include <system_error>

#include "platform/files/DirectoryListing.hpp"

namespace Vesk
{
namespace
{

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::shared_ptr<std::ofstream> OpenWriteFile(const std::string& path)
{
    auto stream = std::make_shared<std::ofstream>(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!stream->is_open() || stream->fail())
        return nullptr;
    return stream;
}

std::shared_ptr<std::ifstream> OpenReadFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    auto stream = std::make_shared<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!stream->is_open() || stream->fail())
        return nullptr;
    return stream;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : Platform::ListDirectory(folder))
    {
        if (EndsWith(entry.name, extension))
            names.push_back(entry.name);
    }
    return names;
}

void ListFilesHashed(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out)
{
    for (const std::string& name : ListFiles(folder, extension))
        out.emplace_back(folder + name);
}

void ListFilesRecursive(const std::string& folder, const std::string& extension, std::vector<Hash_String>& out)
{
    ListFilesHashed(folder, extension, out);
    for (const auto& entry : Platform::ListDirectory(folder))
    {
        if (entry.isDirectory)
            ListFilesRecursive(folder + entry.name + "/", extension, out);
    }
}

} // namespace Vesk
