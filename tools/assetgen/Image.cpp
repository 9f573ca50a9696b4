#include "Image.hpp"

#include <filesystem>

#include <stb_image_write.h>

namespace Vesk::AssetGen
{

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill)
{
}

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

bool Image::WritePng(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    static_assert(sizeof(Rgba) == 4, "pixels are written as packed RGBA");
    return stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

} // namespace Vesk::AssetGen
