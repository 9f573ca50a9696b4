/*
 * Builds PNG files in memory, odd ones included, from plain rows of bytes. EncodePng cuts the rows
 * into lines, or into the Adam7 passes, Filtered puts a filter byte before each line and stores
 * differences, Zlib compresses the result, and PutChunk wraps each part with its length and
 * checksum. Callers must size their rows with PngRowBytes, since the encoder finds each row by
 * that stride.
 */
#include "support/PngWriter.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace Vesk::Test
{
namespace
{

int Channels(int colourType)
{
    switch (colourType)
    {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

std::uint32_t Crc32(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n)
        {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

void Put32(std::string& out, std::uint32_t v)
{
    // Highest byte first, as PNG stores its integers: 13 becomes 0, 0, 0, 13.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xffu));
}

int Paeth(int a, int b, int c)
{
    // Ties favour a, then b. With a 50, b 60 and c 50, p is 60 and the distances are 10, 0 and 10,
    // so b is returned.
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows filtered, each with its filter byte; texel is the bytes the filters step back by.
std::string Filtered(const std::vector<std::string>& rows, std::size_t texel, const PngLayout& layout)
{
    std::string out;
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        // The default layout gives rows 0 to 5 the filters 0, 1, 2, 3, 4, 0. A number above 4
        // predicts 0 below, so the row's bytes stay unfiltered behind that filter byte.
        const int filter = layout.badFilter >= 0 && r == 1 ? layout.badFilter
                                                           : (layout.filterBase + static_cast<int>(r)) % layout.filterCycle;
        out.push_back(static_cast<char>(filter));
        const std::string& row = rows[r];
        for (std::size_t i = 0; i < row.size(); ++i)
        {
            // Neighbours outside the image count as 0, and the cast keeps bytes above 127 from
            // turning negative where char is signed.
            const int a = i >= texel ? static_cast<unsigned char>(row[i - texel]) : 0;
            const int b = r > 0 ? static_cast<unsigned char>(rows[r - 1][i]) : 0;
            const int c = r > 0 && i >= texel ? static_cast<unsigned char>(rows[r - 1][i - texel]) : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The cast wraps modulo 256: a byte 5 predicted as 10 is stored as 251.
            out.push_back(static_cast<char>(static_cast<unsigned char>(row[i]) - predicted));
        }
    }
    return out;
}

} // namespace

std::size_t PngRowBytes(int width, const PngLayout& layout)
{
    // Rounds up to whole bytes: 5 texels of one 4-bit channel are 20 bits, so 3 bytes.
    return (static_cast<std::size_t>(width) * Channels(layout.colourType) * layout.bitDepth + 7) / 8;
}

std::string PngPattern(std::size_t bytes, std::uint32_t seed)
{
    std::string out(bytes, '\0');
    std::uint32_t state = 12345u + seed * 2654435761u;
    for (std::size_t i = 0; i < bytes; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The ramp climbs 1 or 2 a byte and wraps at 256; the top three bits of state add 0 to 7.
        out[i] = static_cast<char>((i * 7 / 5) + (state >> 29));
    }
    return out;
}

void PutChunk(std::string& file, const char* type, const std::string& body)
{
    Put32(file, static_cast<std::uint32_t>(body.size()));
    // The checksum covers type and body, while the length counts the body alone.
    const std::string typed = std::string(type, 4) + body;
    file += typed;
    Put32(file, Crc32(typed));
}

std::string EncodePng(int width, int height, const std::string& rows, const PngLayout& layout)
{
    const std::size_t stride = PngRowBytes(width, layout);
    // A single 1-bit channel would give 0 here, but the filters step back by at least one byte.
    const std::size_t texel = std::max<std::size_t>(1, static_cast<std::size_t>(Channels(layout.colourType) * layout.bitDepth / 8));
    const int written = layout.rowsWritten < 0 ? height : layout.rowsWritten;
    std::string raw;
    if (!layout.interlaced)
    {
        std::vector<std::string> lines;
        // With a height of 4, rowsWritten 6 stores rows 0, 1, 2, 3, 3, 3 and rowsWritten 2 stops
        // after row 1.
        for (int r = 0; r < written; ++r)
            lines.push_back(rows.substr(static_cast<std::size_t>(std::min(r, height - 1)) * stride, stride));
        raw = Filtered(lines, texel, layout);
    }
    else
    {
        // Adam7: seven passes over the texels, each a small image of its own rows.
        static constexpr int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
        static constexpr int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
        for (int pass = 0; pass < 7; ++pass)
        {
            std::vector<std::string> lines;
            for (int y = start[pass][1]; y < height; y += step[pass][1])
            {
                std::string line;
                for (int x = start[pass][0]; x < width; x += step[pass][0])
                    line += rows.substr(static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * texel, texel);
                // A narrow image can miss a pass altogether: at width 1 the second pass starts at
                // x 4, and then not even filter bytes may be stored.
                if (!line.empty())
                    lines.push_back(line);
            }
            raw += Filtered(lines, texel, layout);
        }
    }
    const std::string compressed = Zlib(raw, layout.blocks, layout.blockBytes) + layout.afterStream;

    std::string file = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header += std::string{static_cast<char>(layout.bitDepth), static_cast<char>(layout.colourType), 0, 0,
                          static_cast<char>(layout.interlaced ? 1 : 0)};
    PutChunk(file, "IHDR", header);
    // The explicit length keeps the zero byte between keyword and text, which would otherwise end
    // the literal: 7 + 1 + 6 is 14.
    if (layout.ancillary)
        PutChunk(file, "tEXt", std::string("Comment\0before", 14));
    if (!layout.palette.empty())
        PutChunk(file, "PLTE", layout.palette);
    if (!layout.transparency.empty())
        PutChunk(file, "tRNS", layout.transparency);
    const std::size_t piece = layout.idatBytes ? layout.idatBytes : std::max<std::size_t>(compressed.size(), 1);
    for (std::size_t at = 0; at < compressed.size(); at += piece)
    {
        PutChunk(file, "IDAT", compressed.substr(at, piece));
        if (layout.ancillary)
            PutChunk(file, "tEXt", std::string("Comment\0between", 15));
    }
    file += layout.afterData;
    PutChunk(file, "IEND", "");
    return file;
}

} // namespace Vesk::Test
