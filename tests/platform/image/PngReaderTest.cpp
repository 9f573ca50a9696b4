// The row-at-a-time PNG reader: every file it takes gives stb_image's RGBA texels exactly (each colour
// type, transparency, filter, block kind and chunk layout), and every file it does not take is refused
// with its reason, at the header or where it breaks.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/image/PngReader.hpp"
#include "support/PngWriter.hpp"

namespace Vesk::Platform
{
namespace
{

namespace Writer = Vesk::Test;
using Writer::Blocks;
using Writer::PngLayout;

// The outcome of one full pass over a file. The sizes and texels are filled only once Open
// succeeds, so a file refused at its header leaves them at zero and empty.
struct Read
{
    bool ok = false;
    // Empty when the reader reports no error, since ReadPng turns a null message into "".
    std::string error;
    std::uint32_t width = 0, height = 0;
    // Four bytes per texel, rows joined without padding in the order they were read, which is the
    // layout StbTexels returns.
    std::string rgba;
};

// Lets unique_ptr own a C stream. unique_ptr calls its deleter only for a pointer that is not
// null, so a failed fmemopen is never handed to fclose.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// What the reader makes of the file: every row, then Finish.
Read ReadPng(std::string bytes, std::uint32_t maxSide = 16384)
{
    Read read;
    // fmemopen reads straight from the string's own buffer and wants it writable, which is why
    // bytes comes in by value. As a parameter it outlives the stream opened over it.
    const std::unique_ptr<std::FILE, FileCloser> file(fmemopen(bytes.data(), bytes.size(), "rb"));
    // The reader gets a bare pointer while the unique_ptr keeps ownership. Being declared after
    // the file, the reader is destroyed before the stream closes.
    PngReader reader(file.get(), maxSide);
    read.ok = reader.Open();
    if (read.ok)
    {
        read.width = reader.Width();
        read.height = reader.Height();
        // One buffer serves all rows. Width is widened to size_t before the multiplication, so the
        // product is not formed in 32 bits.
        std::string row(std::size_t{read.width} * 4, '\0');
        // A failed row ends the loop, which keeps that row's reason as the one reported.
        for (std::uint32_t y = 0; read.ok && y < read.height; ++y)
        {
            read.ok = reader.ReadRow(reinterpret_cast<unsigned char*>(row.data()));
            // The buffer is appended even when the row failed, so rgba means something only
            // together with ok.
            read.rgba += row;
        }
        // The short circuit skips Finish after a failed row. Finish is still needed after a good
        // last row, because a file can also be wrong past its texels, for example by lacking its
        // IEND chunk.
        read.ok = read.ok && reader.Finish();
    }
    // A std::string must not be built from a null pointer, so the case without an error gets its
    // own value.
    read.error = reader.Error() ? reader.Error() : "";
    return read;
}

// stb_image's RGBA load of the file, top row first; empty when it cannot.
std::string StbTexels(const std::string& bytes, int& width, int& height)
{
    // The flip setting is state inside stb_image that outlasts a call, so it is set here and not
    // assumed.
    stbi_set_flip_vertically_on_load(0);
    int channels = 0;
    // The last argument asks for four channels whatever the file holds; channels receives the
    // file's own count and is not used further.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                            &width, &height, &channels, 4);
    if (!pixels)
        return {};
    // Copied by explicit length because texels contain zero bytes. A 300 by 40 image gives 300 *
    // 40 * 4 = 48000 bytes.
    std::string out(reinterpret_cast<const char*>(pixels), static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return out;
}

// Encodes a patterned image whose data length is worked out from the layout, so a case names only
// the settings that matter to it.
std::string Png(int width, int height, const PngLayout& layout, std::uint32_t seed = 1)
{
    return Writer::EncodePng(width, height, Writer::PngPattern(Writer::PngRowBytes(width, layout) * height, seed), layout);
}

// Takes ints so that values above 127 can be listed without a cast at each use. Zero bytes are
// kept, as each value is pushed singly.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// A palette of count entries in several colours.
std::string PaletteOf(int count)
{
    // Entry 0 is (0, 255, 0) and entry 1 is (37, 254, 11). For the 257-entry case the last green
    // value is -1, which Bytes stores as 255, so the palette is simply 3 * 257 = 771 bytes long.
    std::string palette;
    for (int i = 0; i < count; ++i)
        palette += Bytes({i * 37 % 256, 255 - i, i * 11 % 256});
    return palette;
}

TEST(PngReaderTest, EveryFileItTakesGivesStbsTexels)
{
    struct Case
    {
        std::string name;
        std::string bytes;
    };
    // In the case with alpha for some entries, 100 + 3 bytes cover entries 0 to 102 and the other
    // 153 stay opaque. The small palette's single alpha byte clears entry 0, thus the first and
    // last of its eight texels. Both grey keys clear the two texels of value 7, even the key whose
    // high byte is 1.
    std::vector<Case> cases = {
        {"rgba, one texel", Png(1, 1, {})},
        {"rgba, sub", Png(5, 3, {.filterBase = 1, .filterCycle = 2})},
        {"rgba, up", Png(6, 4, {.filterBase = 2, .filterCycle = 3})},
        {"rgba, average", Png(7, 3, {.filterBase = 3, .filterCycle = 4})},
        {"rgba, paeth", Png(9, 5, {.filterBase = 4})},
        {"rgba, every filter", Png(13, 11, {})},
        {"rgba, fixed blocks, one-byte chunks with others between", Png(17, 9, {.blocks = Blocks::Fixed, .blockBytes = 100, .idatBytes = 1, .ancillary = true})},
        {"rgba, dynamic blocks", Png(300, 40, {.blocks = Blocks::Dynamic, .blockBytes = 5000})},
        {"rgba, stored blocks", Png(300, 40, {.blocks = Blocks::Stored, .blockBytes = 4000, .idatBytes = 3333})},
        {"rgb", Png(11, 7, {.colourType = 2})},
        {"rgb, dynamic", Png(11, 7, {.colourType = 2, .blocks = Blocks::Dynamic})},
        {"grey", Png(10, 9, {.colourType = 0})},
        {"grey and alpha", Png(10, 9, {.colourType = 4, .blocks = Blocks::Dynamic})},
        {"palette", Png(12, 8, {.colourType = 3, .palette = PaletteOf(256)})},
        {"palette, with alpha for some entries", Png(12, 8, {.colourType = 3, .palette = PaletteOf(256), .transparency = std::string(100, '\x40') + Bytes({0, 255, 7})})},
        {"small palette, alpha for its first entry", Writer::EncodePng(4, 2, Bytes({0, 1, 2, 3, 3, 2, 1, 0}), {.colourType = 3, .palette = PaletteOf(4), .transparency = Bytes({0})})},
        // Every colour has the key in its low bytes; the high bytes are not compared.
        {"grey, colour key", Writer::EncodePng(3, 1, Bytes({7, 8, 7}), {.colourType = 0, .transparency = Bytes({0, 7})})},
        {"grey, colour key past 8 bits", Writer::EncodePng(3, 1, Bytes({7, 8, 7}), {.colourType = 0, .transparency = Bytes({1, 7})})},
        {"rgb, colour key", Writer::EncodePng(3, 1, Bytes({1, 2, 3, 1, 2, 4, 1, 2, 3}), {.colourType = 2, .transparency = Bytes({0, 1, 0, 2, 0, 3})})},
        {"rgba with a suggested palette", Png(5, 5, {.palette = PaletteOf(16)})},
        {"tall and narrow", Png(3, 301, {.idatBytes = 64})},
        {"wide", Png(5000, 3, {.filterBase = 4})},
        {"empty IDAT chunks around the data", Png(4, 4, {.afterData = [] { std::string c; Writer::PutChunk(c, "IDAT", ""); return c; }()})},
    };
    for (const Case& c : cases)
    {
        const Read read = ReadPng(c.bytes);
        int width = 0, height = 0;
        const std::string expected = StbTexels(c.bytes, width, height);
        // Without this check an unreadable fixture would leave nothing to compare with. It stops
        // the whole test, as the fault then lies in the fixture and not in the reader.
        ASSERT_FALSE(expected.empty()) << c.name << ": stb reads it";
        EXPECT_TRUE(read.ok) << c.name << ": " << read.error;
        EXPECT_EQ(read.width, static_cast<std::uint32_t>(width)) << c.name;
        EXPECT_EQ(read.height, static_cast<std::uint32_t>(height)) << c.name;
        // Compared through a bool so that a mismatch does not print the raw texels, which for the
        // wide case are 5000 * 3 * 4 = 60000 bytes.
        EXPECT_TRUE(read.rgba == expected) << c.name;
    }
}

TEST(PngReaderTest, EveryOtherFileIsRefusedWithItsReason)
{
    struct Case
    {
        std::string name;
        std::string bytes;
        // The exact message, so a file refused for some other reason than the one it was built for
        // fails its case.
        std::string error;
    };
    // Valid and within the limit of 64 used below; several cases cut it short or splice a chunk
    // into it.
    const std::string good = Png(40, 30, {.idatBytes = 500});
    const auto withChunk = [](const char* type, const std::string& body) {
        std::string c;
        Writer::PutChunk(c, type, body);
        return c;
    };
    // The signature takes 8 bytes and the header chunk 25: length 4, type 4, body 13 and checksum
    // 4. Cutting here gives a place where a chunk can be inserted cleanly.
    const std::string signatureAndHeader = good.substr(0, 8 + 25);
    const std::string paletted = Png(4, 4, {.colourType = 3, .palette = PaletteOf(256)});
    // The broken data case writes at 8 + 25 + 8 + 2: past the signature, the header chunk, the
    // IDAT length and type and the two zlib header bytes, onto the first block's opening byte.
    // There 0x07 sets the final bit and block type 3, which deflate reserves. Dropping the last 12
    // bytes removes exactly the IEND chunk, which has no body.
    std::vector<Case> cases = {
        {"empty", "", "not a PNG file"},
        {"text", std::string(100, 'x'), "not a PNG file"},
        {"signature only", good.substr(0, 8), "the file ends inside its header"},
        {"no header first", good.substr(0, 8) + withChunk("tEXt", "a") + good.substr(8), "no image header first"},
        {"16 bits", Png(4, 4, {.bitDepth = 16}), "a bit depth other than 8"},
        {"4 bits", Png(4, 4, {.colourType = 0, .bitDepth = 4}), "a bit depth other than 8"},
        {"colour type 5", Png(4, 4, {.colourType = 5}), "an unknown colour type"},
        {"interlaced", Png(9, 9, {.interlaced = true}), "an interlaced image"},
        {"wider than allowed", Png(65, 2, {}), "the image's size is not taken"},
        {"palette type without a palette", Png(4, 4, {.colourType = 3}), "a palette image without a palette"},
        {"palette of 257 entries", Png(4, 4, {.colourType = 3, .palette = PaletteOf(257)}), "a palette that is not valid, or a second one"},
        {"palette of a partial entry", Png(4, 4, {.colourType = 3, .palette = PaletteOf(4) + "x"}), "a palette that is not valid, or a second one"},
        {"transparency for RGBA", Png(4, 4, {.transparency = Bytes({0, 1, 0, 2, 0, 3})}), "a transparency chunk this image cannot have"},
        {"transparency longer than the palette", Png(4, 4, {.colourType = 3, .palette = PaletteOf(2), .transparency = Bytes({1, 2, 3})}),
         "a transparency chunk that does not fit the palette"},
        {"transparency before the palette", paletted.substr(0, 8 + 25) + withChunk("tRNS", Bytes({1})) + paletted.substr(8 + 25),
         "a transparency chunk that does not fit the palette"},
        {"RGB key of the wrong length", Png(4, 4, {.colourType = 2, .transparency = Bytes({0, 1})}), "a transparency chunk of the wrong length"},
        {"unknown critical chunk", signatureAndHeader + withChunk("ABCD", "x") + good.substr(8 + 25), "a chunk the reader does not take before the image data"},
        {"end before the data", signatureAndHeader + withChunk("IEND", ""), "a chunk the reader does not take before the image data"},
        {"transparency after the data", Png(4, 4, {.colourType = 2, .afterData = withChunk("tRNS", Bytes({0, 1, 0, 2, 0, 3}))}),
         "a chunk the reader does not take after the image data"},
        {"palette after the data", Png(4, 4, {.colourType = 3, .palette = PaletteOf(256), .afterData = withChunk("PLTE", PaletteOf(256))}),
         "a chunk the reader does not take after the image data"},
        {"unknown critical chunk after the data", Png(4, 4, {.afterData = withChunk("ABCD", "")}),
         "a chunk the reader does not take after the image data"},
        {"unknown filter", Png(8, 8, {.badFilter = 5}), "a row has an unknown filter"},
        {"palette index past the palette", Writer::EncodePng(2, 1, Bytes({1, 2}), {.colourType = 3, .palette = PaletteOf(2)}),
         "a texel's palette index is past the palette"},
        {"a row missing", Png(8, 8, {.rowsWritten = 7}), "the image data ends before its last row"},
        {"a row too many", Png(8, 8, {.rowsWritten = 9}), "the stream holds more output than expected"},
        {"bytes after the stream", Png(8, 8, {.afterStream = "x"}), "bytes follow the end of the stream"},
        {"broken data", Png(8, 8, {.blocks = Blocks::Stored}).replace(8 + 25 + 8 + 2, 1, 1, '\x07'), "a block has the reserved type"},
        {"cut in the data", good.substr(0, 8 + 25 + 8 + 250), "the file ends inside its image data"},
        {"cut before the end", good.substr(0, good.size() - 12), "the file ends before its IEND chunk"},
        {"cut in the header", good.substr(0, 20), "the file ends inside its header"},
    };
    for (const Case& c : cases)
    {
        // With a limit of 64 the file 65 texels wide is one past what is allowed, while the other
        // cases stay below it and must fail for their own reasons.
        const Read read = ReadPng(c.bytes, 64);
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

} // namespace
} // namespace Vesk::Platform
