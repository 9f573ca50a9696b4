#pragma once

// Texture atlases in the text format that the 3.8 packer writes (libGDX style): pages, each an image
// with its size and sampling settings, and the named regions packed into them with their UVs.

namespace Vesk
{

enum spAtlasFormat
{
    SP_ATLAS_UNKNOWN_FORMAT,
    SP_ATLAS_ALPHA,
    SP_ATLAS_INTENSITY,
    SP_ATLAS_LUMINANCE_ALPHA,
    SP_ATLAS_RGB565,
    SP_ATLAS_RGBA4444,
    SP_ATLAS_RGB888,
    SP_ATLAS_RGBA8888
};

enum spAtlasFilter
{
    SP_ATLAS_UNKNOWN_FILTER,
    SP_ATLAS_NEAREST,
    SP_ATLAS_LINEAR,
    SP_ATLAS_MIPMAP,
    SP_ATLAS_MIPMAP_NEAREST_NEAREST,
    SP_ATLAS_MIPMAP_LINEAR_NEAREST,
    SP_ATLAS_MIPMAP_NEAREST_LINEAR,
    SP_ATLAS_MIPMAP_LINEAR_LINEAR
};

enum spAtlasWrap
{
    SP_ATLAS_MIRROREDREPEAT,
    SP_ATLAS_CLAMPTOEDGE,
    SP_ATLAS_REPEAT
};

struct spAtlas;

// One page image. width and height are the "size:" values, or the texture's size when the
// page-texture hook set a positive one; rendererObject is whatever that hook stored (the engine's
// texture). Owned by its atlas.
struct spAtlasPage
{
    const spAtlas* atlas = nullptr;
    const char* name = nullptr; // the image file name as the atlas gives it
    spAtlasFormat format = SP_ATLAS_RGBA8888;
    spAtlasFilter minFilter = SP_ATLAS_NEAREST;
    spAtlasFilter magFilter = SP_ATLAS_NEAREST;
    spAtlasWrap uWrap = SP_ATLAS_CLAMPTOEDGE;
    spAtlasWrap vWrap = SP_ATLAS_CLAMPTOEDGE;
    void* rendererObject = nullptr;
    int width = 0;
    int height = 0;
    spAtlasPage* next = nullptr;
};

// One packed image. x, y: the top-left corner in page pixels (y down from the page top); width,
// height: the packed size, unrotated; u, v, u2, v2: the footprint's corners in page UVs (v down), the
// footprint being height x width pixels when rotate is set; offsetX, offsetY: where the packed image
// sits in the original (from the left and from the bottom); originalWidth, originalHeight: the size
// before whitespace was stripped. rotate is 1 when the image is stored turned by 90 degrees
// counter-clockwise (degrees is then 90). splits and pads are four values each, or nullptr. Owned by
// its atlas.
struct spAtlasRegion
{
    const char* name = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    float u = 0, v = 0, u2 = 0, v2 = 0;
    int offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int index = -1;
    int rotate = 0;
    int degrees = 0;
    int* splits = nullptr;
    int* pads = nullptr;
    spAtlasRegion* next = nullptr;
    spAtlasPage* page = nullptr;
};

// Pages and regions as linked lists in file order.
struct spAtlas
{
    spAtlasPage* pages = nullptr;
    spAtlasRegion* regions = nullptr;
    void* rendererObject = nullptr; // the caller's, untouched by the runtime
};

// Parses an atlas text of the given length (no terminator needed; CRLF accepted). dir is the folder
// page images are relative to ("" for the working folder). Calls _spAtlasPage_createTexture once per
// page, then computes region UVs from the page sizes. Returns nullptr, after disposing every texture
// already made, for text that is not a 3.8 atlas: no page at all, a region without "xy" or "size", a
// number or keyword that does not parse, a rotation other than 0 or 90 degrees, or the 4.x keys
// ("bounds", "offsets", "pma", "scale"). An atlas without "orig" takes the packed size; a page without
// "size" takes the texture's size (0 without one, and then UVs of 0). The caller owns the atlas.
spAtlas* spAtlas_create(const char* data, int length, const char* dir, void* rendererObject);

// Reads the file through _spUtil_readFile and parses it with spAtlas_create. The folder of page images
// is the path up to its last '/' or '\' (empty when there is none; a leading separator is kept, so
// "/a.atlas" gives "/"). nullptr when the file cannot be read or does not parse.
spAtlas* spAtlas_createFromFile(const char* path, void* rendererObject);

// Disposes every page's texture through _spAtlasPage_disposeTexture, then the atlas. Skeleton data read
// through the atlas points at its regions: dispose the atlas after that data. Null does nothing.
void spAtlas_dispose(spAtlas* self);

// The first region of that name, or nullptr.
spAtlasRegion* spAtlas_findRegion(const spAtlas* self, const char* name);

} // namespace Vesk
