#include "render/Texture.hpp"

#include <iostream>

#include <GL/glew.h>
#include <stb_image.h>

#include "core/AssetPaths.hpp"
#include "core/MessageData.hpp"
#include "platform/files/ReadFailure.hpp"

namespace Vesk
{
namespace
{
constexpr const char* ReplacementImage = "./Kolt_Assets/Debug/Default_Texture.png";
} // namespace

Texture::Texture(std::string requested, bool flip) : path(std::move(requested))
{
    stbi_set_flip_vertically_on_load(flip ? 1 : 0);
    int channels = 0;
    stbi_uc* pixels = nullptr;
    if (InsideAssetFolder(path))
    {
        pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (!pixels)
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
    if (!pixels)
    {
        stbi_set_flip_vertically_on_load(1);
        pixels = stbi_load(ReplacementImage, &width, &height, &channels, 4);
    }
    if (!pixels)
    {
        width = height = 0;
        PostTrace("Could not find requested Texture: " + path + " - Check passed string for valid file path.", 1);
        return;
    }
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
}

Texture::~Texture()
{
    if (id != 0)
        glDeleteTextures(1, &id);
}

} // namespace Vesk
