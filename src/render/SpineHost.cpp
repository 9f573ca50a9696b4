#include "render/SpineHost.hpp"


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
    // The runtime's own reader already does what the game needs: the whole file, from the runtime's
    // allocator, null for a file that cannot be read.
    return spReadFileDefault(path, length);
}

void _spAtlasPage_createTexture(spAtlasPage* self, const char* path)
{
    if (!self || !path || !glfwGetCurrentContext())
        return;
    // A page is decoded when a skeleton on it is first drawn.
    auto* texture = new Texture(path, false, true);
    self->rendererObject = texture;
    self->width = texture->width;
    self->height = texture->height;
}

void _spAtlasPage_disposeTexture(spAtlasPage* self)
{
    if (!self)
        return;
    delete static_cast<Texture*>(self->rendererObject);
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
