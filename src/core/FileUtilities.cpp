#include "core/FileUtilities.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // One read into one buffer: a stream would allocate and fill its own buffer as well.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct Closer
    {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The size is a hint: a file that grows or shrinks meanwhile is read to its actual end.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;)
    {
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            const int error = errno;
            bytes.clear();
            throw std::runtime_error(std::string("it cannot be read: ") + std::strerror(error));
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return true;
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
