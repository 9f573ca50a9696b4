#include "render/PngBands.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <GL/glew.h>

#include "platform/image/PngReader.hpp"

namespace Vesk
{
namespace
{

// The texels of one band of rows: a quarter of a MiB.
constexpr std::size_t BandTexels = 64 * 1024;
constexpr std::size_t BytesPerTexel = 4;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Fills the bound texture's storage from the reader, band by band; false when the file breaks first.
bool UploadBands(Platform::PngReader& reader, bool flip)
{
    const std::uint32_t width = reader.Width(), height = reader.Height();
    const std::size_t stride = std::size_t{width} * BytesPerTexel;
    const std::uint32_t bandRows = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(BandTexels / width), 1u, height);
    std::vector<unsigned char> band(stride * bandRows);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    for (std::uint32_t first = 0; first < height; first += bandRows)
    {
        const std::uint32_t rows = std::min(bandRows, height - first);
        for (std::uint32_t i = 0; i < rows; ++i)
        {
            // Flipped, the band holds its rows bottom first as GL does.
            if (!reader.ReadRow(band.data() + (flip ? rows - 1 - i : i) * stride))
                return false;
        }
        const std::uint32_t y = flip ? height - first - rows : first;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(width),
                        static_cast<GLsizei>(rows), GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
    return reader.Finish();
}

} // namespace

bool UploadPngInBands(const std::string& path, bool flip, int& width, int& height)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    Platform::PngReader reader(file.get(), static_cast<std::uint32_t>(std::max(largest, 0)));
    if (!reader.Open())
        return false;
    if (!UploadBands(reader, flip))
    {
        // What went up is part of an image: the storage goes before the caller decodes the file again.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        return false;
    }
    width = static_cast<int>(reader.Width());
    height = static_cast<int>(reader.Height());
    return true;
}

} // namespace Vesk
