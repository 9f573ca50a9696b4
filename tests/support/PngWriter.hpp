#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/DeflateWriter.hpp"

namespace Vesk::Test
{

// How a fixture PNG file is put together; the defaults make an 8-bit RGBA file as stb_image_write does.
struct PngLayout
{
    int colourType = 6;
    int bitDepth = 8;
    bool interlaced = false; // Adam7 (bit depths of 8 and more)
    int filterBase = 0;      // row r (of each pass) uses filter (filterBase + r) % filterCycle...
    int filterCycle = 5;
    int badFilter = -1;      // ...but row 1 this one, when set
    Blocks blocks = Blocks::Stb;
    std::size_t blockBytes = 0;
    std::size_t idatBytes = 0;      // the compressed data split into IDAT chunks of this size (0: one chunk)
    bool ancillary = false;         // tEXt chunks before, between and after the IDAT chunks
    int rowsWritten = -1;           // rows of data in the stream, repeating the last ones (-1: the height)
    std::string palette{};          // a PLTE chunk's body (RGB triples), written when not empty
    std::string transparency{};     // a tRNS chunk's body, written before the data when not empty
    std::string afterData{};        // whole chunks (PutChunk) written between the data and the IEND
    std::string afterStream{};      // bytes appended to the compressed data
};

// The bytes of one row as stored, before filtering.
std::size_t PngRowBytes(int width, const PngLayout& layout);
// Bytes that vary from byte to byte and row to row in smooth runs with noise, so every filter and
// match length has work; the seed picks the image.
std::string PngPattern(std::size_t bytes, std::uint32_t seed);
// A chunk: length, type, body, CRC.
void PutChunk(std::string& file, const char* type, const std::string& body);
// A PNG file of the rows (height rows of PngRowBytes each, top first) put together as the layout says.
std::string EncodePng(int width, int height, const std::string& rows, const PngLayout& layout);

} // namespace Vesk::Test
