#pragma once

#include <string>

namespace Vesk
{

// One image file as a GL texture: 8-bit RGBA, clamped to the edge, nearest filtering, no mipmaps. When
// the file cannot be decoded the replacement image "./Kolt_Assets/Debug/Default_Texture.png" is loaded
// instead (always flipped), and one line on the error stream names the file and why; when that fails too the texture has GL name 0 and size 0 and a level-1 trace
// "Could not find requested Texture: <path> - Check passed string for valid file path." is posted.
// A path outside the asset folder (InsideAssetFolder) is not read at all: the level-1 trace "Texture
// path refused, it leaves the asset folder: <path>" is posted, one line goes to the error
// stream and the replacement image is loaded. Either way the texture keeps the requested path. Main
// thread only (needs the GL context).
class Texture
{
public:
    // flip: decode the image bottom row first, so that texture coordinate v = 1 is the top of the image.
    Texture(std::string path, bool flip);
    // Deletes the GL texture.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Path() const { return path; }

    std::string path;
    unsigned id = 0; // GL texture name
    int width = 0;
    int height = 0;
};

} // namespace Vesk
