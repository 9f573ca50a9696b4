#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Vesk
{

// One image file as a GL texture: 8-bit RGBA, clamped to the edge, nearest filtering, no mipmaps. When
// the file cannot be decoded the replacement image "./Kolt_Assets/Debug/Default_Texture.png" is loaded
// instead (always flipped), and one line on the error stream names the file and why; when that fails too
// the texture has GL name 0 and size 0 and a level-1 trace "Could not find requested Texture: <path> -
// Check passed string for valid file path." is posted. A path outside the asset folder (InsideAssetFolder)
// is not read at all: the level-1 trace "Texture path refused, it leaves the asset folder: <path>" is
// posted, one line goes to the error stream and the replacement image is loaded. Either way the texture
// keeps the requested path. Main thread only (needs the GL context).
//
// A deferred texture reads only the image's size when made and decodes its pixels the first time its GL
// name is asked for (Id), so art that is never shown costs no memory; an image whose header cannot be
// read is handled at once as above. Release gives the pixels back; the next Id decodes them again. Width
// and height are the image's from the start either way.
class Texture
{
public:
    // flip: decode the image bottom row first, so that texture coordinate v = 1 is the top of the image.
    Texture(std::string path, bool flip, bool deferred = false);
    // Deletes the GL texture.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Path() const { return path; }

    // The GL texture name, the image decoded and uploaded first when it is not resident; 0 when neither
    // the image nor the replacement could be read.
    unsigned Id() const;
    // Whether the pixels are in a GL texture now.
    bool Resident() const { return id_ != 0; }
    // Deletes the GL texture of a texture that shows its own image (the replacement stays); the next Id
    // loads it again.
    void Release();
    // The bytes the resident pixels take (width x height x 4; 0 when not resident).
    std::size_t Bytes() const;

    // Release of every texture alive.
    static void ReleaseAll();
    // How many textures are alive and resident, and the bytes of those.
    static std::size_t ResidentCount();
    static std::size_t ResidentBytes();
    // The textures alive and resident, the largest first.
    static std::vector<const Texture*> Residents();

    std::string path;
    // Once a load falls back to the replacement image, its size.
    mutable int width = 0;
    mutable int height = 0;

private:
    // Decoding is a cache of the file: a const texture may fill it.
    void Load() const;

    mutable unsigned id_ = 0; // GL texture name
    bool flip_ = true;
    mutable bool replaced_ = false; // showing the replacement image (or nothing): not released, not reloaded
};

} // namespace Vesk
