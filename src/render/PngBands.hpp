#pragma once

#include <string>

namespace Vesk
{

// Decodes the PNG file at path into level 0 of the texture bound to GL_TEXTURE_2D (RGBA8), a band of
// rows at a time: the storage is made once, and each band of rows is read (Platform::PngReader) and
// uploaded before the next, so no more than one band of the image is ever held beside the driver's copy.
// flip: the file's bottom row becomes the texture's first row (v = 1 is the top of the image), as
// stb_image's vertical flip gives it.
//
// Reads the files PngReader takes, no larger than GL_MAX_TEXTURE_SIZE; for any other (another depth or
// colour type, interlacing, an unknown critical chunk, a truncated or corrupt file, one that breaks part
// way through) it answers false and leaves the bound texture with no storage (0 by 0), for the caller to
// give it its pixels another way or delete it. width and height are written only when it answers true.
// Needs the GL context; main thread only.
bool UploadPngInBands(const std::string& path, bool flip, int& width, int& height);

} // namespace Vesk
