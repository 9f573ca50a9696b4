/*
 * Turns an 8-bit, non-interlaced PNG into RGBA one row at a time, holding two rows instead of the
 * whole image. Open reads the chunks up to the first IDAT. Each ReadRow then pulls one filtered
 * row from the inflater, which calls back into ReadData for compressed bytes, and ReadData crosses
 * from one IDAT chunk to the next. Finish comes after the last row and checks that both the
 * compressed stream and the chunks end properly. The first refusal stays in error_ and makes later
 * calls fail.
 */
#include "platform/image/PngReader.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Vesk::Platform
{
namespace
{

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The general decoder refuses larger sides.
constexpr std::uint32_t MaxSide = 1u << 24;

// Packs the letters in the order BigEndian reads them from a file, so chunk types compare as plain
// numbers: "IHDR" is 0x49484452.
constexpr std::uint32_t ChunkType(const char (&name)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}
constexpr std::uint32_t Header = ChunkType("IHDR");
constexpr std::uint32_t Palette = ChunkType("PLTE");
constexpr std::uint32_t Transparency = ChunkType("tRNS");
constexpr std::uint32_t ImageData = ChunkType("IDAT");
constexpr std::uint32_t ImageEnd = ChunkType("IEND");
// Set in the type of a chunk a decoder may pass over.
constexpr std::uint32_t AncillaryBit = 0x20u << 24;
constexpr std::uint32_t MaxChunkLength = 0x7fffffffu;

std::uint32_t BigEndian(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// Picks the neighbour nearest to left + up - upLeft, with ties going to left, then up. For 10, 20
// and 12 the estimate is 18, the distances are 8, 2 and 6, and up wins with 20.
unsigned char Paeth(int left, int up, int upLeft)
{
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up), toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the row's filter in place; prior is the row above, unfiltered (zeros above the first row), and
// texel the bytes of one texel. false for an unknown filter.
bool Unfilter(unsigned filter, unsigned char* row, const unsigned char* prior, std::size_t bytes, std::size_t texel)
{
    switch (filter)
    {
    case 0:
        return true;
    case 1:
        // Runs left to right because each byte needs the finished byte one texel back, the same
        // channel of its left neighbour. The first texel has none and stays as it is. Sums wrap at
        // 256 through the cast.
        for (std::size_t i = texel; i < bytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - texel]);
        return true;
    case 2:
        for (std::size_t i = 0; i < bytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < texel; ++i)
            row[i] = static_cast<unsigned char>(row[i] + (prior[i] >> 1));
        // The sum is taken as int, so its ninth bit survives the halving: 200 and 100 average to
        // 150.
        for (std::size_t i = texel; i < bytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((row[i - texel] + prior[i]) >> 1));
        return true;
    case 4:
        // With nothing to the left the predictor is the byte above.
        for (std::size_t i = 0; i < texel; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        for (std::size_t i = texel; i < bytes; ++i)
            row[i] = static_cast<unsigned char>(row[i] + Paeth(row[i - texel], prior[i], prior[i - texel]));
        return true;
    default:
        return false;
    }
}

} // namespace

// The inflater's source captures this; it is first called when a row is read, not during
// construction.
PngReader::PngReader(std::FILE* file, std::uint32_t maxSide)
    : file_(file), maxSide_(std::min(maxSide, MaxSide)),
      inflater_([this](unsigned char* to, std::size_t capacity) { return ReadData(to, capacity); })
{
}

// Only the first reason is kept, because one refusal tends to cause others: a file that ends
// inside its image data also starves the inflater, whose own complaint would hide the cause.
bool PngReader::Refuse(const char* why)
{
    if (!error_)
        error_ = why;
    return false;
}

bool PngReader::Open()
{
    if (opened_)
        return Refuse("opened twice");
    opened_ = true;
    // The signature and the IHDR chunk, which comes first; the file is left at its CRC.
    unsigned char head[8 + 8 + 13];
    // The signature is read on its own, so a very short file of another kind is called not a PNG
    // rather than one with a cut header.
    if (std::fread(head, 1, 8, file_) != 8 || std::memcmp(head, Signature, 8) != 0)
        return Refuse("not a PNG file");
    if (std::fread(head + 8, 1, sizeof head - 8, file_) != sizeof head - 8)
        return Refuse("the file ends inside its header");
    if (BigEndian(head + 8) != 13 || BigEndian(head + 12) != Header)
        return Refuse("no image header first");
    // From here the offsets are: width 0, height 4, bit depth 8, colour type 9, compression 10,
    // filter 11, interlacing 12.
    const unsigned char* header = head + 16;
    width_ = BigEndian(header);
    height_ = BigEndian(header + 4);
    colourType_ = header[9];
    // Zero has to be refused here, since the width is a divisor in the size limit below.
    if (width_ == 0 || height_ == 0 || width_ > maxSide_ || height_ > maxSide_)
        return Refuse("the image's size is not taken");
    if (header[8] != 8)
        return Refuse("a bit depth other than 8");
    // At 8 bits a sample, channels_ is also the bytes per texel in the file. A palette image has
    // one, the index, although its output has four.
    switch (colourType_)
    {
    case 0:
    case 3:
        channels_ = 1;
        break;
    case 2:
        channels_ = 3;
        break;
    case 4:
        channels_ = 2;
        break;
    case 6:
        channels_ = 4;
        break;
    default:
        return Refuse("an unknown colour type");
    }
    if (header[10] != 0 || header[11] != 0)
        return Refuse("an unknown compression or filter method");
    if (header[12] != 0)
        return Refuse("an interlaced image");
    // The general decoder's limit on what it decodes.
    if ((1u << 30) / width_ / (colourType_ == 3 ? 4 : channels_) < height_)
        return Refuse("the image's size is not taken");

    // The chunks before the image data.
    for (;;)
    {
        unsigned char chunk[8];
        // Each turn starts with the file at the CRC of the chunk before, and the seek passes over
        // those four bytes.
        if (std::fseek(file_, 4, SEEK_CUR) != 0 || std::fread(chunk, 1, sizeof chunk, file_) != sizeof chunk)
            return Refuse("the file ends before its image data");
        const std::uint32_t length = BigEndian(chunk), type = BigEndian(chunk + 4);
        if (length > MaxChunkLength)
            return Refuse("a chunk's length is not valid");
        if (type == ImageData)
        {
            // The file now stands at the first data byte, where ReadData goes on.
            dataLeft_ = length;
            break;
        }
        if (type == Palette)
        {
            if (!palette_.empty() || length > 256 * 3 || length % 3 != 0)
                return Refuse("a palette that is not valid, or a second one");
            paletteSize_ = length / 3;
            // Made full size whatever the entry count. Being non-empty, it also marks that a
            // palette has been seen, even one with no entries.
            palette_.assign(std::size_t{256} * 4, 0);
            unsigned char entry[3];
            for (std::uint32_t i = 0; i < paletteSize_; ++i)
            {
                if (std::fread(entry, 1, 3, file_) != 3)
                    return Refuse("the file ends inside a chunk");
                std::memcpy(&palette_[i * 4], entry, 3);
                palette_[i * 4 + 3] = 255;
            }
            continue;
        }
        if (type == Transparency)
        {
            if (keyed_ || colourType_ == 4 || colourType_ == 6)
                return Refuse("a transparency chunk this image cannot have");
            keyed_ = true;
            if (colourType_ == 3)
            {
                // The palette must come first, as its loop sets every alpha it reads to 255. A
                // chunk shorter than the palette is fine: the entries it does not reach stay
                // opaque.
                if (paletteSize_ == 0 || length > paletteSize_)
                    return Refuse("a transparency chunk that does not fit the palette");
                for (std::uint32_t i = 0; i < length; ++i)
                {
                    const int alpha = std::fgetc(file_);
                    if (alpha == EOF)
                        return Refuse("the file ends inside a chunk");
                    palette_[i * 4 + 3] = static_cast<unsigned char>(alpha);
                }
                continue;
            }
            unsigned char values[6];
            // Two bytes a sample give 2 for grey and 6 for RGB, the only types left here, so the
            // values fit the array.
            if (length != channels_ * 2)
                return Refuse("a transparency chunk of the wrong length");
            if (std::fread(values, 1, length, file_) != length)
                return Refuse("the file ends inside a chunk");
            // The general decoder compares the low byte of each 16-bit sample.
            for (unsigned i = 0; i < channels_; ++i)
                key_[i] = values[i * 2 + 1];
            continue;
        }
        // The bit is the lower-case bit of the first letter: gAMA may be skipped, while an unknown
        // type starting with a capital is refused.
        if (type == Header || type == ImageEnd || (type & AncillaryBit) == 0)
            return Refuse("a chunk the reader does not take before the image data");
        if (!SkipChunk(length))
            return false;
    }
    if (colourType_ == 3 && paletteSize_ == 0)
        return Refuse("a palette image without a palette");

    const std::size_t stride = std::size_t{width_} * channels_;
    // The extra first byte holds the row's filter type. prior_ has the same layout so that the two
    // can be swapped, and its zeros serve as the row above the first.
    row_.assign(stride + 1, 0);
    prior_.assign(stride + 1, 0);
    return true;
}

bool PngReader::SkipChunk(std::uint32_t length)
{
    // Open and NextDataOrEnd have already limited length to 31 bits, so it stays positive even
    // where long has 32.
    if (std::fseek(file_, static_cast<long>(length), SEEK_CUR) != 0)
        return Refuse("the file ends inside a chunk");
    return true;
}

// Needs the file at the CRC of a finished chunk. On Data it leaves the file at the new chunk's
// first byte with dataLeft_ set.
PngReader::Next PngReader::NextDataOrEnd()
{
    for (;;)
    {
        unsigned char chunk[8];
        if (std::fseek(file_, 4, SEEK_CUR) != 0 || std::fread(chunk, 1, sizeof chunk, file_) != sizeof chunk)
        {
            Refuse("the file ends before its IEND chunk");
            return Next::Refused;
        }
        const std::uint32_t length = BigEndian(chunk), type = BigEndian(chunk + 4);
        if (length > MaxChunkLength)
        {
            Refuse("a chunk's length is not valid");
            return Next::Refused;
        }
        if (type == ImageData)
        {
            dataLeft_ = length;
            return Next::Data;
        }
        if (type == ImageEnd)
        {
            reachedEnd_ = true;
            return Next::End;
        }
        // A palette or transparency chunk after the data would change what the general decoder shows.
        if ((type & AncillaryBit) == 0 || type == Transparency)
        {
            Refuse("a chunk the reader does not take after the image data");
            return Next::Refused;
        }
        if (!SkipChunk(length))
            return Next::Refused;
    }
}

std::size_t PngReader::ReadData(unsigned char* to, std::size_t capacity)
{
    // A loop rather than a single test, because an IDAT chunk may be empty. The 0 returned here is
    // what the inflater takes as the end of its input.
    while (dataLeft_ == 0)
    {
        if (reachedEnd_ || error_ || !opened_ || NextDataOrEnd() != Next::Data)
            return 0;
    }
    // Never reads past the current chunk, so its CRC is not taken for data. A short count is fine,
    // as the inflater asks again.
    const std::size_t n = std::fread(to, 1, std::min<std::size_t>(capacity, dataLeft_), file_);
    if (n == 0)
    {
        Refuse("the file ends inside its image data");
        return 0;
    }
    dataLeft_ -= static_cast<std::uint32_t>(n);
    return n;
}

// rgba needs room for four bytes per texel whatever the colour type. Rows come in file order, and
// a bad palette index can leave a row partly written.
bool PngReader::ReadRow(unsigned char* rgba)
{
    if (error_ || !opened_)
        return Refuse("the file was not opened");
    if (rowsRead_ >= height_)
        return Refuse("a row past the image's last");
    if (inflater_.Read(row_.data(), row_.size()) != row_.size())
        return Refuse(inflater_.Failed() ? inflater_.Error() : "the image data ends before its last row");
    unsigned char* const row = row_.data() + 1;
    const std::size_t stride = row_.size() - 1;
    if (!Unfilter(row_[0], row, prior_.data() + 1, stride, channels_))
        return Refuse("a row has an unknown filter");
    const std::uint32_t width = width_;
    switch (colourType_)
    {
    case 6:
        // This type has four channels, so stride is exactly the output's size.
        std::memcpy(rgba, row, stride);
        break;
    case 2:
        for (std::uint32_t x = 0; x < width; ++x, rgba += 4)
        {
            const unsigned char* texel = row + x * 3;
            std::memcpy(rgba, texel, 3);
            rgba[3] = keyed_ && texel[0] == key_[0] && texel[1] == key_[1] && texel[2] == key_[2] ? 0 : 255;
        }
        break;
    case 0:
        for (std::uint32_t x = 0; x < width; ++x, rgba += 4)
        {
            rgba[0] = rgba[1] = rgba[2] = row[x];
            rgba[3] = keyed_ && row[x] == key_[0] ? 0 : 255;
        }
        break;
    case 4:
        for (std::uint32_t x = 0; x < width; ++x, rgba += 4)
        {
            rgba[0] = rgba[1] = rgba[2] = row[x * 2];
            rgba[3] = row[x * 2 + 1];
        }
        break;
    default: // 3
        for (std::uint32_t x = 0; x < width; ++x, rgba += 4)
        {
            // Tested against the entries the file gave, not the 256 allocated, whose remainder is
            // only filler.
            if (row[x] >= paletteSize_)
                return Refuse("a texel's palette index is past the palette");
            std::memcpy(rgba, &palette_[std::size_t{row[x]} * 4], 4);
        }
        break;
    }
    // The finished row becomes the one above for the next call; the older buffer is wholly
    // overwritten by the next read.
    row_.swap(prior_);
    ++rowsRead_;
    return true;
}

bool PngReader::Finish()
{
    if (error_ || !opened_)
        return Refuse("the file was not opened");
    if (rowsRead_ != height_)
        return Refuse("not every row was read");
    // Besides checking the checksum, this makes the inflater ask for more input, which leads
    // ReadData past the last IDAT chunk and sets reachedEnd_.
    const bool ended = inflater_.Finish();
    // A refusal while looking for more data ends the inflater's input too: it comes first.
    if (error_)
        return false;
    if (!ended)
        return Refuse(inflater_.Failed() ? inflater_.Error() : "the image data does not end");
    if (!reachedEnd_)
        return Refuse("the file ends before its IEND chunk");
    return true;
}

} // namespace Vesk::Platform
