#include "LanternArt.hpp"

#include <algorithm>
#include <cmath>

#include "Shapes.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int CellWidth = 32;
constexpr int CellHeight = 48;
constexpr float FootX = 16.0f;
constexpr float FootY = 40.0f;

// One frame of the flame: its height and half width at the widest (cell pixels), how far its tip leans
// (share of the height, + to the right), its brightness, the ember at its foot (radius, 0 none) and the
// smoke above it (opacity, 0 none; phase sways the curl).
struct FlameFrame
{
    float height, halfWidth, lean, brightness, ember, smoke, phase;
};

// The flame's colour by heat (1 in the core, 0 at the edge).
Colour FlameColour(float heat)
{
    const Colour edge{0.86f, 0.24f, 0.06f, 1.0f};
    const Colour body{1.0f, 0.58f, 0.16f, 1.0f};
    const Colour bright{1.0f, 0.86f, 0.42f, 1.0f};
    const Colour core{1.0f, 0.98f, 0.88f, 1.0f};
    if (heat < 0.35f)
        return Mix(edge, body, heat / 0.35f);
    if (heat < 0.7f)
        return Mix(body, bright, (heat - 0.35f) / 0.35f);
    return Mix(bright, core, Clamp01((heat - 0.7f) / 0.3f));
}

void DrawFlame(Image& image, int ox, int oy, const FlameFrame& f)
{
    for (int y = 0; y < CellHeight; ++y)
    {
        for (int x = 0; x < CellWidth; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            Colour pixel{0.0f, 0.0f, 0.0f, 0.0f};

            // A soft warm halo around the foot of the flame, the light it throws on the glass.
            if (f.height > 0.0f)
            {
                const float hx = (px - FootX) / 11.0f, hy = (py - (FootY - f.height * 0.45f)) / (f.height * 0.8f + 6.0f);
                const float halo = 0.3f * f.brightness * std::exp(-2.5f * (hx * hx + hy * hy));
                pixel = Colour{1.0f, 0.55f, 0.2f, Clamp01(halo)};
            }

            // The flame: a teardrop whose width follows sqrt(v) (1 - v) along its height v, the tip
            // bending with the lean.
            if (f.height > 0.0f)
            {
                const float v = (FootY - py) / f.height;
                if (v > -0.22f && v < 1.0f)
                {
                    const float centre = FootX + f.lean * f.height * v * v;
                    const float profile = v < 0.0f ? std::sqrt(std::max(0.0f, 1.0f - (v / 0.22f) * (v / 0.22f))) * 0.55f
                                                   : std::sqrt(v + 0.3f) * std::pow(1.0f - v, 0.85f);
                    const float half = f.halfWidth * profile;
                    if (half > 0.05f)
                    {
                        const float d = std::fabs(px - centre) / half;
                        if (d < 1.0f)
                        {
                            const float heat = Clamp01((1.0f - d) * (1.15f - 0.75f * std::max(v, 0.0f)) * f.brightness);
                            Colour c = FlameColour(heat);
                            c.a = Clamp01(SmoothStep(1.0f, 0.65f, d) * Clamp01(f.brightness + 0.2f));
                            pixel = c.a > pixel.a ? Mix(pixel, c, c.a) : pixel;
                            pixel.a = std::max(pixel.a, c.a);
                        }
                    }
                }
            }

            // The ember: a red-gold coal at the wick.
            if (f.ember > 0.0f)
            {
                const float r = std::hypot(px - FootX, py - FootY) / f.ember;
                if (r < 2.0f)
                {
                    const float glow = std::exp(-2.2f * r * r);
                    Colour c = Mix(Colour{0.7f, 0.12f, 0.04f, 1.0f}, Colour{1.0f, 0.7f, 0.3f, 1.0f}, glow);
                    c.a = Clamp01(glow * 1.2f);
                    if (c.a > pixel.a)
                        pixel = c;
                }
            }

            // Smoke: a thin grey strand curling up from the wick, thinning out with height.
            if (f.smoke > 0.0f && py < FootY - 1.0f)
            {
                const float rise = (FootY - py) / 36.0f;
                const float sway = 2.6f * rise * std::sin(py * 0.32f + f.phase) + 1.2f * rise * std::sin(py * 0.11f + f.phase);
                const float width = 0.9f + 1.6f * rise;
                const float d = std::fabs(px - (FootX + sway)) / width;
                const float a = f.smoke * Clamp01(1.0f - d) * Clamp01(1.0f - rise) * Clamp01(rise * 6.0f);
                if (a > 0.0f)
                {
                    const Colour smoke{0.5f, 0.47f, 0.45f, a};
                    const float total = a + pixel.a * (1.0f - a);
                    if (total > 0.0f)
                    {
                        auto mix = [&](float s, float p) { return (s * a + p * pixel.a * (1.0f - a)) / total; };
                        pixel = Colour{mix(smoke.r, pixel.r), mix(smoke.g, pixel.g), mix(smoke.b, pixel.b), total};
                    }
                }
            }

            image.Put(ox + x, oy + y, pixel);
        }
    }
}

// Shades a bar top to bottom with the colour ramp, a thin highlight along the top and a darker lip at
// the bottom.
Image ShadedBar(const Colour& top, const Colour& middle, const Colour& bottom, float highlight)
{
    Image image(128, 16, {0, 0, 0, 0});
    for (int y = 0; y < 16; ++y)
    {
        const float t = (y + 0.5f) / 16.0f;
        Colour c = t < 0.45f ? Mix(top, middle, t / 0.45f) : Mix(middle, bottom, (t - 0.45f) / 0.55f);
        const float shine = highlight * std::exp(-std::pow((t - 0.18f) / 0.08f, 2.0f));
        c = Mix(c, Colour{1.0f, 0.97f, 0.85f, 1.0f}, Clamp01(shine));
        c.a = 1.0f - 0.5f * SmoothStep(0.88f, 1.0f, t);
        for (int x = 0; x < 128; ++x)
            image.Put(x, y, c);
    }
    return image;
}

} // namespace

Image MakeLanternFlame()
{
    // Height, half width, lean, brightness, ember, smoke, phase.
    const FlameFrame frames[16] = {
        // Alight: the wick catches, the flame jumps up and settles.
        {0.0f, 0.0f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f},
        {8.0f, 4.2f, 0.05f, 0.8f, 1.6f, 0.0f, 0.0f},
        {14.0f, 6.4f, -0.05f, 0.95f, 0.0f, 0.0f, 0.0f},
        {23.0f, 9.0f, 0.03f, 1.1f, 0.0f, 0.0f, 0.0f},
        {20.0f, 8.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        // Flicker.
        {20.0f, 8.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {22.0f, 7.7f, 0.08f, 1.05f, 0.0f, 0.0f, 0.0f},
        {19.0f, 8.3f, -0.05f, 0.97f, 0.0f, 0.0f, 0.0f},
        {21.0f, 7.8f, 0.1f, 1.03f, 0.0f, 0.0f, 0.0f},
        {18.0f, 8.5f, -0.08f, 0.95f, 0.0f, 0.0f, 0.0f},
        {20.5f, 8.0f, 0.03f, 1.0f, 0.0f, 0.0f, 0.0f},
        // Extinguish: it gutters, shrinks to the wick and smokes.
        {15.0f, 7.4f, -0.12f, 0.85f, 0.0f, 0.1f, 0.0f},
        {9.0f, 5.8f, 0.1f, 0.7f, 1.4f, 0.3f, 0.8f},
        {4.0f, 3.8f, 0.0f, 0.55f, 1.6f, 0.5f, 1.6f},
        {0.0f, 0.0f, 0.0f, 0.0f, 1.7f, 0.55f, 2.4f},
        {0.0f, 0.0f, 0.0f, 0.0f, 1.1f, 0.3f, 3.2f},
    };
    Image image(4 * CellWidth, 4 * CellHeight, {255, 255, 255, 0});
    for (int frame = 0; frame < 16; ++frame)
        DrawFlame(image, (frame % 4) * CellWidth, (frame / 4) * CellHeight, frames[frame]);
    return image;
}

Image MakeFuelBarTop()
{
    return ShadedBar({1.0f, 0.86f, 0.5f, 1.0f}, {1.0f, 0.6f, 0.18f, 1.0f}, {0.72f, 0.28f, 0.07f, 1.0f}, 0.55f);
}

Image MakeFuelBarBottom()
{
    return ShadedBar({0.7f, 0.2f, 0.1f, 1.0f}, {0.52f, 0.1f, 0.06f, 1.0f}, {0.3f, 0.05f, 0.04f, 1.0f}, 0.15f);
}

Image MakeFuelFrame()
{
    Image image(256, 32, {0, 0, 0, 0});
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 256; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            // The rim's outer and inner edges as rounded boxes; the groove between is dark glass.
            const float outer = std::max({2.0f - p.x, p.x - 254.0f, 2.0f - p.y, p.y - 30.0f});
            const float inner = std::max({6.0f - p.x, p.x - 250.0f, 7.0f - p.y, p.y - 25.0f});
            if (outer > 0.5f)
                continue;
            const float coverage = Clamp01(0.5f - outer);
            Colour c;
            if (inner < -0.5f)
            {
                // The groove: near black, a touch warmer at its floor.
                c = Mix(Colour{0.03f, 0.03f, 0.03f, 0.72f}, Colour{0.1f, 0.05f, 0.03f, 0.78f}, (p.y - 7.0f) / 18.0f);
            }
            else
            {
                // Worn iron, lit from above.
                const float grain = 0.5f + 0.5f * Fbm(p.x * 0.15f, p.y * 0.4f, 3.0f, 3);
                const float light = Clamp01(1.0f - p.y / 32.0f);
                c = Mix(Colour{0.13f, 0.11f, 0.1f, 1.0f}, Colour{0.36f, 0.3f, 0.25f, 1.0f}, 0.35f * grain + 0.45f * light);
            }
            c.a *= coverage;
            image.Put(x, y, c);
        }
    }
    return image;
}

} // namespace Vesk::AssetGen
