/*
 * Computes glow textures pixel by pixel, with the shape of the light held in the alpha.
 * RadialLight turns a function of the distance from the centre into a square white image, and the
 * two round lights differ only in size and in that function. The ember sheet has its own loop,
 * since its glows are stretched, turned and tinted.
 */
#include "LightArt.hpp"

#include <cmath>

#include "Shapes.hpp"

namespace Vesk::AssetGen
{
namespace
{

// A white image whose alpha is falloff(r), r the distance from the centre over the radius.
template <class Falloff> Image RadialLight(int size, Falloff falloff)
{
    Image image(size, size, {255, 255, 255, 0});
    // The centre falls between the two middle pixels, at 127.5 for size 256. Corners lie beyond r
    // = 1, so a falloff has to be zero from there on.
    const float centre = (size - 1) / 2.0f, radius = size / 2.0f;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float r = std::hypot(x - centre, y - centre) / radius;
            image.Put(x, y, {1.0f, 1.0f, 1.0f, Clamp01(falloff(r))});
        }
    }
    return image;
}

} // namespace

Image MakeSoftLight()
{
    // The exponential is still about 0.04 at r = 1, which would leave a visible rim; the fade
    // brings it to zero.
    return RadialLight(256, [](float r) { return std::exp(-3.2f * r * r) * (1.0f - SmoothStep(0.72f, 1.0f, r)); });
}

Image MakeCoreLight()
{
    return RadialLight(128, [](float r) {
        // The two terms add up to 1.1 at the centre, which RadialLight clamps to 1, so the core is
        // a small flat plateau.
        return (0.75f * std::exp(-18.0f * r * r) + 0.35f * std::exp(-4.0f * r * r)) * (1.0f - SmoothStep(0.8f, 1.0f, r));
    });
}

Image MakeEmbers()
{
    Image image(64, 64, {255, 255, 255, 0});
    // Each cell: an elliptic glow with a core, stretched and turned per variant.
    struct Variant
    {
        float stretch, angle, size;
    };
    const Variant variants[4] = {{1.0f, 0.0f, 1.0f}, {2.6f, 0.9f, 0.9f}, {1.0f, 0.0f, 0.45f}, {1.5f, -0.4f, 0.75f}};
    for (int cell = 0; cell < 4; ++cell)
    {
        const Variant& v = variants[cell];
        const int ox = (cell % 2) * 32, oy = (cell / 2) * 32;
        const float c = std::cos(v.angle), s = std::sin(v.angle);
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                const float dx = (x - 15.5f) / 15.5f, dy = (y - 15.5f) / 15.5f;
                // Turns the offset into the glow's own axes; dividing by the stretch makes it
                // longer along the angle.
                const float u = (dx * c + dy * s) / v.stretch, w = -dx * s + dy * c;
                const float r = std::sqrt(u * u + w * w) / v.size;
                const float core = std::exp(-40.0f * r * r), halo = std::exp(-7.0f * r * r) * 0.55f;
                // The fade goes by the distance to the cell's sides, not by r, so even the long
                // streak ends at alpha 0 on the border pixels and cannot bleed into the next cell.
                const float alpha = Clamp01(core + halo) * (1.0f - SmoothStep(0.85f, 1.0f, std::max(std::fabs(dx), std::fabs(dy))));
                // Gold at the edge, near white in the core.
                const Colour colour{1.0f, Mix(0.78f, 1.0f, core), Mix(0.42f, 0.9f, core), alpha};
                image.Put(ox + x, oy + y, colour);
            }
        }
    }
    return image;
}

} // namespace Vesk::AssetGen
