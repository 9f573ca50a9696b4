/*
 * Backs the runtime's buffers with malloc and free, and defines the hook pointers with defaults
 * that need no host.
 */
#include "platform/spine/HostHooks.hpp"

#include <cstdlib>
#include <fstream>
#include <limits>

namespace Vesk
{

// Constant-initialised, so they hold the defaults before any static constructor can read an atlas.
spReadFileHook _spUtil_readFile = &spReadFileDefault;
spCreateTextureHook _spAtlasPage_createTexture = &spCreateTextureDefault;
spDisposeTextureHook _spAtlasPage_disposeTexture = &spDisposeTextureDefault;

void* _spMalloc(std::size_t size)
{
    // malloc may return null for a size of 0, which callers would take for a failed allocation.
    return std::malloc(size == 0 ? 1 : size);
}

void _spFree(void* pointer)
{
    std::free(pointer);
}

char* spReadFileDefault(const char* path, int* length)
{
    if (!path || !length)
        return nullptr;
    // Opening at the end lets tellg report the size before anything is read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    if (size < 0 || size > std::numeric_limits<int>::max())
        return nullptr;
    file.seekg(0);
    char* buffer = static_cast<char*>(_spMalloc(static_cast<std::size_t>(size)));
    if (!buffer)
        return nullptr;
    // An empty file skips the read and still returns a buffer, with length 0, so it differs from a
    // failure.
    if (size > 0 && !file.read(buffer, size))
    {
        _spFree(buffer);
        return nullptr;
    }
    *length = static_cast<int>(size);
    return buffer;
}

void spCreateTextureDefault(spAtlasPage*, const char*) {}

void spDisposeTextureDefault(spAtlasPage*) {}

} // namespace Vesk
