/*
 * Holds an RGBA picture in one row-by-row pixel array and saves it as a PNG. Get and Put convert
 * between bytes and floats from 0 to 1, and Blend composites through both. Writes are clipped to
 * the picture, while plain reads are not.
 */
#include "Image.hpp"

#include <filesystem>

#include <stb_image_write.h>

namespace Vesk::AssetGen
{

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

// Unchecked: x and y must lie inside the picture, which is why Blend tests its bounds before it
// calls Get.
Rgba Image::At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

void Image::Set(int x, int y, Rgba colour)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Image::FillRect(int x, int y, int width, int height, Rgba colour)
{
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            Set(column, row, colour);
}

namespace
{
std::uint8_t ToByte(float value)
{
    const float clamped = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    // Adding 0.5 rounds to the nearest byte where the cast alone would truncate: 0.5 gives 128,
    // not 127.
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}
} // namespace

Colour Image::Get(int x, int y) const
{
    const Rgba p = At(x, y);
    return {p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, p.a / 255.0f};
}

void Image::Put(int x, int y, const Colour& colour)
{
    Set(x, y, {ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a)});
}

void Image::Blend(int x, int y, const Colour& colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || colour.a <= 0.0f)
        return;
    const Colour under = Get(x, y);
    const float a = colour.a + under.a * (1.0f - colour.a);
    if (a <= 0.0f)
        return;
    // Straight alpha needs the division by the joint alpha: white at 0.5 over black at 0.5 gives
    // alpha 0.75 and channels of 0.5 / 0.75, about 0.67.
    auto channel = [&](float top, float bottom) { return (top * colour.a + bottom * under.a * (1.0f - colour.a)) / a; };
    Put(x, y, {channel(colour.r, under.r), channel(colour.g, under.g), channel(colour.b, under.b), a});
}

bool Image::WritePng(const std::string& path) const
{
    if (width_ < 1 || height_ < 1)
        return false;
    // Keeps create_directories from throwing; the code is not examined, so a missing folder shows
    // up as a failed write below.
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    static_assert(sizeof(Rgba) == 4, "pixels are written as packed RGBA");
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

} // namespace Vesk::AssetGen
