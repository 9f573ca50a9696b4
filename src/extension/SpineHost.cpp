/*
 * Lets the Spine runtime load files and textures through the engine. InstallSpineHostHooks points
 * the runtime's hooks at these functions, so it must run before an atlas is to use them. A page
 * owns its Texture through rendererObject from creation until disposal.
 */
#include "extension/SpineHost.hpp"

#include <fstream>
#include <limits>

#include <GLFW/glfw3.h>

#include "platform/spine/Atlas.hpp"
#include "platform/spine/HostHooks.hpp"
#include "render/Texture.hpp"

namespace Vesk
{
namespace SpineHost
{

char* _spUtil_readFile(const char* path, int* length)
{
    if (!path || !length)
        return nullptr;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return nullptr;
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, and a size above the int maximum would not fit in length.
    if (size < 0 || size > std::numeric_limits<int>::max())
        return nullptr;
    file.seekg(0);
    char* buffer = static_cast<char*>(_spMalloc(static_cast<std::size_t>(size)));
    if (!buffer)
        return nullptr;
    // Zero bytes need no read; after a short read the buffer is freed here because the caller gets
    // only null.
    if (size > 0 && !file.read(buffer, size))
    {
        _spFree(buffer);
        return nullptr;
    }
    *length = static_cast<int>(size);
    return buffer;
}

void _spAtlasPage_createTexture(spAtlasPage* self, const char* path)
{
    if (!self || !path || !glfwGetCurrentContext())
        return;
    auto* texture = new Texture(path, false);
    self->rendererObject = texture;
    self->width = texture->width;
    self->height = texture->height;
}

void _spAtlasPage_disposeTexture(spAtlasPage* self)
{
    if (!self)
        return;
    delete static_cast<Texture*>(self->rendererObject);
    // Cleared so that a second disposal deletes null, which does nothing.
    self->rendererObject = nullptr;
}

} // namespace SpineHost

void InstallSpineHostHooks()
{
    Vesk::_spUtil_readFile = &SpineHost::_spUtil_readFile;
    Vesk::_spAtlasPage_createTexture = &SpineHost::_spAtlasPage_createTexture;
    Vesk::_spAtlasPage_disposeTexture = &SpineHost::_spAtlasPage_disposeTexture;
}

} // namespace Vesk
