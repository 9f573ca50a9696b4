#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vesk::AssetGen
{

struct Rgba
{
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A colour in floats, 0 to 1 per channel (straight, not premultiplied alpha).
struct Colour
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

// An 8-bit RGBA picture, top row first, as the game's textures are stored.
class Image
{
public:
    Image(int width, int height, Rgba fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgba At(int x, int y) const;
    // Pixels outside the picture are ignored.
    void Set(int x, int y, Rgba colour);
    void FillRect(int x, int y, int width, int height, Rgba colour);
    // Paints the colour over the pixel with its alpha ("over" compositing). Outside: ignored.
    void Blend(int x, int y, const Colour& colour);
    Colour Get(int x, int y) const;
    void Put(int x, int y, const Colour& colour);

    // Writes a PNG (creating missing folders); false on failure and for an image without pixels.
    bool WritePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

} // namespace Vesk::AssetGen
