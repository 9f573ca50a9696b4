/*
 * Paints the platform in two passes over one transparent image, the dark iron rings first and then
 * the slab. Each pass gives Paint a distance function for the outline and a colour function for
 * the surface. The slab's colour is built up in layers, from stone and joint through bands and
 * rivets to moss, so a later layer covers an earlier one and their order matters.
 */
#include "MovingPlatformArt.hpp"

#include <algorithm>
#include <cmath>

#include "RigKit.hpp"

namespace Vesk::AssetGen
{

Image MakeMovingPlatform()
{
    constexpr int W = 256, H = 64;
    Image image(W, H, {255, 255, 255, 0});
    const SkeletonRegion whole{"platform", 0, 0, W, H};
    const float bands[2] = {62.0f, 194.0f};
    // The rings first, so the slab covers where they hang from.
    for (const float x : {34.0f, 222.0f})
        Paint(image, whole, [=](Point p) {
            // A band 1.3 pixels to each side of a circle of radius 4.5: it spans radii 3.2 to 5.8,
            // so its foot, at y = 62.8, still fits in the 64 rows.
            const float ring = std::fabs(std::hypot(p.x - x, p.y - 57.0f) - 4.5f) - 1.3f;
            const float hanger = Box(p, x - 1.5f, 48.0f, x + 1.5f, 53.5f, 0.5f);
            return std::min(ring, hanger);
        }, [](Point, float) { return Colour{0.2f, 0.17f, 0.17f, 1.0f}; });
    Paint(image, whole, [](Point p) {
        const float slab = Box(p, 4.0f, 12.0f, 252.0f, 52.0f, 5.0f);
        // The noise fades in over the outermost three pixels, so it roughens the rim and leaves
        // the distance further in unchanged.
        return slab + 1.2f * Fbm(p.x / 6.0f, p.y / 6.0f, 91.0f, 2) * SmoothStep(-3.0f, 0.0f, slab);
    }, [&](Point p, float depth) {
        // Dressed stone, its blocks split by two joints, with a chiselled bevel.
        const float grain = Fbm(p.x / 18.0f, p.y / 14.0f, 93.0f, 4);
        const float bevel = 1.0f - SmoothStep(0.5f, 5.0f, depth);
        const float tone = 0.85f + 0.25f * grain + 0.25f * bevel;
        Colour c{0.29f * tone, 0.27f * tone, 0.31f * tone, 1.0f};
        const float joint = std::fabs(p.x - 128.0f);
        c = Mix(c, Colour{0.06f, 0.05f, 0.07f, 1.0f}, 1.0f - SmoothStep(0.5f, 1.5f, joint));
        // Iron bands with rivets wrapped round the slab.
        for (const float x : bands)
        {
            const float inBand = 1.0f - SmoothStep(5.0f, 6.0f, std::fabs(p.x - x));
            const float rivet =
                std::min(std::hypot(p.x - x, p.y - 22.0f), std::hypot(p.x - x, p.y - 42.0f)) < 1.8f ? 1.0f
                                                                                                    : 0.0f;
            const float edge = 1.0f - SmoothStep(3.5f, 5.5f, std::fabs(p.x - x));
            const Colour iron{0.17f * (0.8f + 0.4f * edge), 0.145f * (0.8f + 0.4f * edge),
                              0.15f * (0.8f + 0.4f * edge), 1.0f};
            c = Mix(c, iron, inBand);
            c = Mix(c, Colour{0.5f, 0.38f, 0.27f, 1.0f}, rivet);
        }
        // Moss along the top with a ragged hem.
        const float hem = 19.0f + 3.0f * Fbm(p.x / 7.0f, 2.0f, 95.0f, 2) +
                          3.0f * std::pow(std::fabs(std::sin(p.x * 0.13f)), 4.0f);
        // Leaving out the noise, the hem lies near y = 21.8 at x = 62 but at 19.0 at x = 194, so
        // moss hangs over the top of the left band's upper rivet and stops short of the right
        // one's.
        const float cover = 1.0f - SmoothStep(hem - 1.5f, hem + 1.0f, p.y);
        Colour moss = Mix(Colour{0.38f, 0.54f, 0.23f, 1.0f}, Colour{0.14f, 0.25f, 0.11f, 1.0f},
                          Clamp01((p.y - 12.0f) / 8.0f));
        const float speck = 1.0f + 0.25f * Fbm(p.x / 3.0f, p.y / 3.0f, 97.0f, 2);
        moss = {moss.r * speck, moss.g * speck, moss.b * speck, 1.0f};
        return Mix(c, moss, cover);
    });
    return image;
}

} // namespace Vesk::AssetGen
