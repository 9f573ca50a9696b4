// Feeds arbitrary bytes to the row-at-a-time PNG reader as a whole file: it must read or refuse it
// within its buffers, and every file it reads must give stb_image's RGBA load exactly (the reader takes
// only files it reads as stb does). The files in the corpus folder seed every colour type.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <stb_image.h>

#include "platform/image/PngReader.hpp"

namespace
{

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Keeps a fuzzed header from asking for rows of megabytes.
constexpr std::uint32_t MaxSide = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> file(data, data + size);
    std::FILE* stream = fmemopen(file.data(), file.size(), "rb");
    if (!stream)
        return 0;
    std::string texels;
    bool read = false;
    std::uint32_t width = 0, height = 0;
    {
        Vesk::Platform::PngReader reader(stream, MaxSide);
        read = reader.Open();
        if (read)
        {
            width = reader.Width();
            height = reader.Height();
            Check(width > 0 && height > 0 && width <= MaxSide && height <= MaxSide);
            std::vector<unsigned char> row(std::size_t{width} * 4);
            for (std::uint32_t y = 0; read && y < height; ++y)
            {
                read = reader.ReadRow(row.data());
                if (read)
                    texels.append(reinterpret_cast<const char*>(row.data()), row.size());
            }
            read = read && reader.Finish();
        }
        Check(read == (reader.Error() == nullptr));
    }
    std::fclose(stream);
    if (!read)
        return 0;

    stbi_set_flip_vertically_on_load(0);
    int stbWidth = 0, stbHeight = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &stbWidth, &stbHeight, &channels, 4);
    Check(pixels != nullptr);
    Check(static_cast<std::uint32_t>(stbWidth) == width && static_cast<std::uint32_t>(stbHeight) == height);
    Check(std::memcmp(pixels, texels.data(), texels.size()) == 0);
    stbi_image_free(pixels);
    return 0;
}
