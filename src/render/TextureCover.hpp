#pragma once

#include <map>
#include <memory>
#include <string>

namespace Vesk
{

class Mesh;
class Texture;

// The covers of textures drawn on the "Square" mesh: for a texture with large clear areas, a mesh of the
// square's rectangles that can show any texel, leaving out the blocks whose texels, and their
// neighbours, all have alpha 0. Its positions and texture coordinates are the square's (coordinate =
// position + 0.5), so a fragment it covers is shaded as the square would shade it; a fragment it leaves
// out would have had alpha 0, which blending with a source factor of the source alpha (or zero) and a
// destination factor of one minus it (or one) leaves as it was. The caller checks that blending.
//
// A cover is built once per texture, from its texels read back. Textures are taken as they were when
// first asked for (their images never change). Owns its meshes; needs the GL context; main thread only.
class TextureCover
{
public:
    TextureCover();
    ~TextureCover();
    TextureCover(const TextureCover&) = delete;
    TextureCover& operator=(const TextureCover&) = delete;

    // The texture's cover, or null when there is none worth drawing instead of the square: most of the
    // square can show, the clear parts are too scattered, or the texture cannot be read (no image,
    // mipmaps).
    Mesh* For(const Texture& texture);

    // The most rectangles a cover is made of; a coarser grid is tried until the cover fits.
    static constexpr int MaxRectangles = 64;
    // A cover is drawn only when it leaves out at least this share of the square.
    static constexpr float MinClearShare = 0.15f;

private:
    // What the cover was made from: a texture at the same place with another name, size or path is
    // another texture.
    struct Entry
    {
        unsigned id;
        int width, height;
        std::string path;
        std::unique_ptr<Mesh> mesh;
    };
    std::map<const Texture*, Entry> covers_;
};

} // namespace Vesk
