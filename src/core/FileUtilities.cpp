/*
 * Opens file streams, reads whole files into reusable memory pages, and lists folder entries by
 * extension. The stream openers answer failure with a null pointer, while FileBytes::Read returns
 * false for a file it cannot open and throws once the reading itself fails. FileBytes keeps size_
 * bytes of content at the front of mapped_ bytes of pages, so capacity can outlast the content.
 * The listing functions build on one another: filter the names, prefix the folder, then repeat for
 * sub-folders.
 */
#include "core/FileUtilities.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/DirectoryListing.hpp"

namespace Vesk
{
namespace
{

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the suffix.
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
    // The error_code form turns a failed lookup into false instead of an exception.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return nullptr;
    auto stream = std::make_shared<std::ifstream>(path, std::ios::in | std::ios::binary);
    if (!stream->is_open() || stream->fail())
        return nullptr;
    return stream;
}

void FileBytes::Release()
{
    // The whole mapping is given back, so the length is mapped_ and not the bytes read.
    if (data_)
        ::munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}

bool FileBytes::Read(const std::string& path)
{
    // Only the content is dropped here; the pages stay for reuse, and an early return leaves the
    // size at 0.
    size_ = 0;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Closes the descriptor on each way out, the throws included.
    struct Closer
    {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    // The error number arrives as an argument, so it is read before Release can change errno.
    const auto fail = [this](const char* why, int error) {
        Release();
        throw std::runtime_error(std::string(why) + std::strerror(error));
    };
    // With 4096-byte pages, a 4095-byte file wants 4096 bytes and a 4096-byte file wants 8192.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // The size is a hint (one byte more, to see the end in the first pass): a file that grows or shrinks
    // meanwhile is read to its actual end.
    const std::size_t wanted = (static_cast<std::size_t>(status.st_size) + 1 + page - 1) / page * page;
    if (mapped_ < wanted)
    {
        Release();
        void* pages = ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            fail("it cannot be read: ", errno);
        data_ = static_cast<char*>(pages);
        mapped_ = wanted;
    }
    for (;;)
    {
        // A full buffer must grow before the read: asking for zero bytes returns 0, which would
        // pass for the end of the file.
        if (size_ == mapped_)
        {
            // The bytes read so far move along with the mapping. On failure the old mapping is
            // still in place, and fail releases it.
            void* grown = ::mremap(data_, mapped_, mapped_ * 2, MREMAP_MAYMOVE);
            if (grown == MAP_FAILED)
                fail("it cannot be read: ", errno);
            data_ = static_cast<char*>(grown);
            mapped_ *= 2;
        }
        const ssize_t got = ::read(descriptor, data_ + size_, mapped_ - size_);
        if (got == 0)
            break;
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            fail("it cannot be read: ", errno);
        }
        size_ += static_cast<std::size_t>(got);
    }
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

// For "a/" holding x.json and a sub-folder b with y.json, out gains "a/x.json" and then
// "a/b/y.json".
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
