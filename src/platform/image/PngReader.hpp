#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/image/Inflater.hpp"

namespace Vesk::Platform
{

// Reads a PNG file a row at a time as 8-bit RGBA, so that no more than a row or two of the image is held
// at once. Takes the files whose every texel it gives exactly as stb_image's RGBA load does: bit depth
// 8, colour type 0 (grey), 2 (RGB), 3 (palette, with alpha from a tRNS chunk), 4 (grey and alpha) or 6
// (RGBA), not interlaced, a tRNS chunk for types 0 and 2 making the texels of its colour transparent.
// Every other file is refused with a reason, from the header on or at the point where it breaks: another
// depth, type or interlacing, a chunk it does not know that a decoder may not pass over, a palette index
// past the palette, a row filter it does not know, image data that is broken, ends early or holds more
// than the image's rows, a file that ends before its IEND chunk. Chunk CRCs are not checked. Safe on any
// input; the file is read from its current position, never past the IEND chunk's type. Not thread-safe.
class PngReader
{
public:
    // file: open for reading, not owned, used until the reader is destroyed. Images wider or taller
    // than maxSide are refused.
    PngReader(std::FILE* file, std::uint32_t maxSide);
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the signature and the chunks up to the image data; false (Error says why) for a file the
    // reader does not take. Call once, first.
    bool Open();
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }

    // Writes the next row of the image, the top one first, as Width() texels of 4 bytes; false when the
    // file breaks first (the row's contents are then undefined). At most Height() rows.
    bool ReadRow(unsigned char* rgba);
    // After the last row: whether the image data ends there and the file reaches its IEND chunk.
    bool Finish();

    // Why the file was refused, in a few words; nullptr while it has not been.
    const char* Error() const { return error_; }

private:
    enum class Next : std::uint8_t
    {
        Data,
        End,
        Refused
    };

    bool Refuse(const char* why);
    std::size_t ReadData(unsigned char* to, std::size_t capacity);
    Next NextDataOrEnd();
    bool SkipChunk(std::uint32_t length);

    std::FILE* file_;
    std::uint32_t maxSide_;
    const char* error_ = nullptr;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    unsigned colourType_ = 0;
    unsigned channels_ = 0; // bytes per texel in the file
    std::uint32_t rowsRead_ = 0;
    std::uint32_t dataLeft_ = 0; // of the IDAT chunk being read
    bool reachedEnd_ = false;    // the IEND chunk has been read
    bool opened_ = false;

    // Palette entries as RGBA; the colour key of types 0 and 2 (first `keyed_`).
    std::vector<unsigned char> palette_;
    std::uint32_t paletteSize_ = 0;
    bool keyed_ = false;
    unsigned char key_[3] = {0, 0, 0};

    std::vector<unsigned char> row_;   // the filter byte and the row, as inflated
    std::vector<unsigned char> prior_; // the row above, unfiltered (zeros above the first)
    Inflater inflater_;
};

} // namespace Vesk::Platform
