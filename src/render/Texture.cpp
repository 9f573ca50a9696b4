#include "render/Texture.hpp"

#include <algorithm>
#include <iostream>
#include <unordered_set>

#include <GL/glew.h>
#include <stb_image.h>

#include "core/AssetPaths.hpp"
#include "core/MessageData.hpp"
#include "platform/files/ReadFailure.hpp"
#include "render/PngBands.hpp"

namespace Vesk
{
namespace
{
constexpr const char* ReplacementImage = "./Kolt_Assets/Debug/Default_Texture.png";

// Never destroyed: caches that outlive main (atlas pages) delete their textures during exit.
std::unordered_set<Texture*>& Alive()
{
    static auto* alive = new std::unordered_set<Texture*>;
    return *alive;
}
} // namespace

Texture::Texture(std::string requested, bool flip, bool deferred) : path(std::move(requested)), flip_(flip)
{
    Alive().insert(this);
    int channels = 0;
    // Only an image whose header reads waits for its first use: every other one takes the replacement
    // (and reports why) at once, as an eager load would.
    if (deferred && InsideAssetFolder(path) && stbi_info(path.c_str(), &width, &height, &channels) && width > 0 &&
        height > 0)
        return;
    Load();
}

Texture::~Texture()
{
    Alive().erase(this);
    if (id_ != 0)
        glDeleteTextures(1, &id_);
}

unsigned Texture::Id() const
{
    if (id_ == 0 && !replaced_)
        Load();
    return id_;
}

void Texture::Release()
{
    if (id_ == 0 || replaced_)
        return;
    glDeleteTextures(1, &id_);
    id_ = 0;
}

std::size_t Texture::Bytes() const
{
    return id_ != 0 ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u : 0u;
}

void Texture::ReleaseAll()
{
    for (Texture* texture : Alive())
        texture->Release();
}

std::size_t Texture::ResidentCount()
{
    std::size_t count = 0;
    for (const Texture* texture : Alive())
        count += texture->Resident() ? 1u : 0u;
    return count;
}

std::size_t Texture::ResidentBytes()
{
    std::size_t bytes = 0;
    for (const Texture* texture : Alive())
        bytes += texture->Bytes();
    return bytes;
}

std::vector<const Texture*> Texture::Residents()
{
    std::vector<const Texture*> resident;
    for (const Texture* texture : Alive())
    {
        if (texture->Resident())
            resident.push_back(texture);
    }
    std::sort(resident.begin(), resident.end(), [](const Texture* a, const Texture* b) {
        return a->Bytes() != b->Bytes() ? a->Bytes() > b->Bytes() : a->path < b->path;
    });
    return resident;
}

namespace
{
// Decodes the image into the bound texture: band by band when the file allows it, else whole (the
// general decoder, for every other kind of image); false when neither can read it. A file that breaks
// part way through the banded read is decoded again whole, so a texture never keeps half an image.
bool Upload(const std::string& path, bool flip, int& width, int& height)
{
    if (UploadPngInBands(path, flip, width, height))
        return true;
    stbi_set_flip_vertically_on_load(flip ? 1 : 0);
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    return true;
}
} // namespace

void Texture::Load() const
{
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    bool loaded = false;
    if (InsideAssetFolder(path))
    {
        loaded = Upload(path, flip_, width, height);
        if (!loaded)
        {
            const std::string unreadable = Platform::WhyUnreadable(path);
            std::cerr << (path + ": the image cannot be read (" +
                          (unreadable.empty() ? std::string(stbi_failure_reason()) : unreadable) +
                          "); the default texture stands in\n")
                      << std::flush;
        }
    }
    else
    {
        // Data must not make the game read images from anywhere on the machine.
        PostTrace("Texture path refused, it leaves the asset folder: " + path, 1);
        std::cerr << (path + ": refused: texture paths from data must lie inside " + AssetFoldersText() +
                      "; the default texture stands in\n")
                  << std::flush;
    }
    if (!loaded)
    {
        replaced_ = true;
        loaded = Upload(ReplacementImage, true, width, height);
    }
    if (!loaded)
    {
        glDeleteTextures(1, &id_);
        id_ = 0;
        width = height = 0;
        PostTrace("Could not find requested Texture: " + path + " - Check passed string for valid file path.", 1);
    }
    // A load at first use happens in the middle of a draw: the caller's binding stays.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

} // namespace Vesk
