/*
 * Fills small transparent images pixel by pixel: the offset from the cell's centre gives a falloff
 * that becomes alpha, and the sheets also mix their colours by position. Both sheets step through
 * four 32-pixel cells, left to right and then down, while the mote is a single cell. Alpha reaches
 * zero at the cell's border, so neighbouring frames don't bleed into each other.
 */
#include "ParticleArt.hpp"

#include <algorithm>
#include <cmath>

#include "Shapes.hpp"

namespace Vesk::AssetGen
{

Image MakeSparks()
{
    Image image(64, 64, {255, 255, 255, 0});
    // Per frame: ray length, ray sharpness, turn and brightness, so that the four play as one flicker.
    struct Frame
    {
        float reach, sharpness, turn, brightness;
    };
    const Frame frames[4] = {{0.55f, 10.0f, 0.0f, 0.8f}, {0.95f, 14.0f, 0.2f, 1.0f}, {0.75f, 12.0f, 0.45f, 0.9f},
                             {0.4f, 8.0f, 0.7f, 0.6f}};
    for (int cell = 0; cell < 4; ++cell)
    {
        const Frame& f = frames[cell];
        const int ox = (cell % 2) * 32, oy = (cell / 2) * 32;
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                const float dx = (x - 15.5f) / 15.5f, dy = (y - 15.5f) / 15.5f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Adding to the angle turns the rays. The pattern repeats every quarter turn,
                // about 1.57, so the largest turn, 0.7, is still short of a repeat.
                const float a = std::atan2(dy, dx) + f.turn;
                // Four rays: |cos 2a| peaks along two crossing axes.
                const float ray = std::pow(std::fabs(std::cos(2.0f * a)), f.sharpness) * Clamp01(1.0f - r / f.reach);
                const float core = std::exp(-30.0f * r * r);
                const float edge = 1.0f - SmoothStep(0.85f, 1.0f, std::max(std::fabs(dx), std::fabs(dy)));
                const float alpha = Clamp01((ray + core) * f.brightness) * edge;
                const Colour colour{1.0f, Mix(0.55f, 1.0f, core), Mix(0.15f, 0.85f, core), alpha};
                image.Put(ox + x, oy + y, colour);
            }
        }
    }
    return image;
}

Image MakeDustMote()
{
    Image image(16, 16, {255, 255, 255, 0});
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const float dx = (x - 7.5f) / 7.5f, dy = (y - 7.5f) / 7.5f;
            const float r2 = dx * dx + dy * dy;
            // Taking off 0.02 brings the tail to zero just inside the rim, where the exponential
            // is about 0.018, so no hard edge shows.
            const float alpha = Clamp01(std::exp(-4.0f * r2) - 0.02f) * (r2 < 1.0f ? 1.0f : 0.0f);
            image.Put(x, y, Colour{0.86f, 0.84f, 0.8f, alpha});
        }
    }
    return image;
}

Image MakeLandingDust()
{
    Image image(64, 64, {255, 255, 255, 0});
    for (int cell = 0; cell < 4; ++cell)
    {
        const int ox = (cell % 2) * 32, oy = (cell / 2) * 32;
        // Each clump squashed a little along the ground and lumpy at its rim.
        const float squash = 1.0f + 0.15f * cell;
        for (int y = 0; y < 32; ++y)
        {
            for (int x = 0; x < 32; ++x)
            {
                // Scaling dy up flattens the puff: squash runs from 1.0 in the first cell to 1.45
                // in the last, which leaves about 0.69 of the height.
                const float dx = (x - 15.5f) / 14.0f, dy = (y - 15.5f) / 14.0f * squash;
                const float lumps = Fbm(x * 0.16f, y * 0.16f, 1.7f * cell + 0.5f, 4);
                const float r = std::sqrt(dx * dx + dy * dy) * (1.0f - 0.28f * lumps);
                // The border fade divides squash out again, so it follows the cell's real edge
                // however flat the puff is.
                const float alpha = Clamp01(std::exp(-3.0f * r * r) * (0.85f + 0.3f * lumps) - 0.04f) *
                                    (1.0f - SmoothStep(0.8f, 1.0f, std::max(std::fabs(dx), std::fabs(dy) / squash)));
                // Lighter towards the top: with no lumps and no squash, dy = -1 gives a shade of
                // 1.0 and dy = 1 gives 0.55.
                const float shade = 0.5f + 0.5f * Clamp01(0.6f - dy * 0.5f + 0.3f * lumps);
                image.Put(ox + x, oy + y, Colour{Mix(0.5f, 0.74f, shade), Mix(0.43f, 0.66f, shade), Mix(0.36f, 0.57f, shade), alpha});
            }
        }
    }
    return image;
}

} // namespace Vesk::AssetGen
