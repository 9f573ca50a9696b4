#include "MenuArt.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>

#include "CreditsSkeleton.hpp"
#include "MenuFont.hpp"
#include "Animatics.hpp"
#include "Shapes.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr float Pi = 3.14159265f;
constexpr int ButtonWidth = 311;
constexpr int ButtonHeight = 120;

float Length(Point p) { return std::hypot(p.x, p.y); }

// A rectangle centred on c with half sizes hx, hy and corners rounded by r (distance, negative inside).
float RoundBox(Point p, Point c, float hx, float hy, float r)
{
    const float qx = std::fabs(p.x - c.x) - hx + r, qy = std::fabs(p.y - c.y) - hy + r;
    return Length({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - r;
}

// A glowing ember line from (x0, y) to (x1, y): a hot core fading toward both ends, in a warm haze.
void EmberLine(Image& image, float x0, float x1, float y, float strength)
{
    const float half = (x1 - x0) / 2.0f, mid = (x0 + x1) / 2.0f;
    for (int py = static_cast<int>(y - 14); py <= static_cast<int>(y + 14); ++py)
        for (int px = static_cast<int>(x0 - 10); px <= static_cast<int>(x1 + 10); ++px)
        {
            const float along = Clamp01(1.0f - std::fabs(px + 0.5f - mid) / (half + 6.0f));
            const float across = std::fabs(py + 0.5f - y);
            const float taper = along * along * (3.0f - 2.0f * along);
            const float haze = 0.42f * strength * taper * std::exp(-across * across / (2.0f * 5.0f * 5.0f));
            image.Blend(px, py, {1.0f, 0.42f, 0.1f, haze});
            const float core = Clamp01(1.4f * taper - across * 0.55f) * strength;
            image.Blend(px, py, {1.0f, Mix(0.55f, 0.9f, taper), Mix(0.2f, 0.6f, taper), Clamp01(core)});
        }
}

// A soft ember dot (a spark) at c.
void Spark(Image& image, Point c, float radius, float strength)
{
    const int reach = static_cast<int>(radius * 4.0f) + 1;
    for (int y = static_cast<int>(c.y) - reach; y <= static_cast<int>(c.y) + reach; ++y)
        for (int x = static_cast<int>(c.x) - reach; x <= static_cast<int>(c.x) + reach; ++x)
        {
            const float d = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
            image.Blend(x, y, {1.0f, 0.5f, 0.14f, 0.5f * strength * std::exp(-d * d / (2.0f * radius * radius * 2.2f))});
            image.Blend(x, y, {1.0f, 0.9f, 0.65f, strength * Clamp01(radius * 0.6f - d + 0.5f)});
        }
}

// One menu item: at rest (cell 0) and highlighted (cell 1).
Image ButtonSheet(const std::string& label)
{
    Image image(ButtonWidth, ButtonHeight * 2, {0, 0, 0, 0});
    TextStyle style;
    style.capHeight = FitCapHeight(label, style, ButtonWidth - 44.0f);
    for (int cell = 0; cell < 2; ++cell)
    {
        const float top = cell * ButtonHeight;
        const Point centre{ButtonWidth / 2.0f, top + 54.0f};
        TextStyle look = style;
        if (cell == 0)
            look.look = TextLook::Bronze;
        else
        {
            // Highlighted, the item also grows a little.
            style.capHeight = FitCapHeight(label, TextStyle{style.capHeight * 1.12f}, ButtonWidth - 30.0f);
            look = style;
            look.glow = 1.3f;
            const float half = TextWidth(label, style) / 2.0f;
            const float line = centre.y + style.capHeight / 2.0f + 15.0f;
            EmberLine(image, centre.x - half - 6.0f, centre.x + half + 6.0f, line, 1.0f);
            Spark(image, {centre.x - half - 12.0f, line}, 2.2f, 0.85f);
            Spark(image, {centre.x + half + 12.0f, line}, 2.2f, 0.85f);
        }
        DrawText(image, label, centre, look);
    }
    return image;
}

// Lines of text centred in an image of the given size.
Image TextPanel(int width, int height, const std::vector<std::string>& lines, TextStyle style)
{
    Image image(width, height, {0, 0, 0, 0});
    float cap = style.capHeight;
    for (const std::string& line : lines)
        cap = std::min(cap, FitCapHeight(line, style, width - 40.0f));
    style.capHeight = cap;
    const float pitch = cap * 1.9f;
    const float first = height / 2.0f - pitch * (static_cast<float>(lines.size()) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < lines.size(); ++i)
        DrawText(image, lines[i], {width / 2.0f, first + pitch * static_cast<float>(i)}, style);
    return image;
}

// The speaker of the mute widget; muted, its waves give way to a cross and it cools to bronze.
Image MuteIcon()
{
    constexpr int Cell = 112, Height = 96;
    Image image(Cell * 2, Height, {0, 0, 0, 0});
    for (int cell = 0; cell < 2; ++cell)
    {
        const float ox = cell * Cell;
        const bool muted = cell == 1;
        TextStyle style;
        style.look = muted ? TextLook::Bronze : TextLook::Ember;
        style.glow = 0.35f;
        const Field2D speaker = [ox](Point p) {
            const Point q{p.x - ox, p.y};
            const float box = RoundBox(q, {27.0f, 48.0f}, 8.0f, 11.0f, 2.5f);
            // The cone: between x 30 and 52, widening from 11 to 27 pixels half height.
            const float t = Clamp01((q.x - 30.0f) / 22.0f);
            const float cone = std::max({std::fabs(q.y - 48.0f) - Mix(11.0f, 27.0f, t), 30.0f - q.x, q.x - 52.0f});
            return std::min(box, cone);
        };
        DrawShape(image, speaker, static_cast<int>(ox), 0, static_cast<int>(ox) + Cell - 1, Height - 1, 18.0f, 60.0f,
                  style);
        if (!muted)
        {
            for (float radius : {14.0f, 26.0f})
            {
                const Field2D wave = [ox, radius](Point p) {
                    // An arc of the ring around the cone's mouth; past its ends, the distance to them.
                    constexpr float Spread = 0.8f;
                    const Point q{p.x - ox - 52.0f, p.y - 48.0f};
                    if (std::fabs(std::atan2(q.y, q.x)) < Spread)
                        return std::fabs(Length(q) - radius) - 2.6f;
                    const Point end{radius * std::cos(Spread), radius * std::sin(Spread)};
                    return std::min(Length({q.x - end.x, q.y - end.y}), Length({q.x - end.x, q.y + end.y})) - 2.6f;
                };
                DrawShape(image, wave, static_cast<int>(ox), 0, static_cast<int>(ox) + Cell - 1, Height - 1, 18.0f,
                          60.0f, style);
            }
        }
        else
        {
            TextStyle cross;
            cross.look = TextLook::Ember;
            cross.glow = 0.4f;
            const Field2D x = [ox](Point p) {
                const Point a{ox + 60.0f, 36.0f}, b{ox + 84.0f, 60.0f}, c{ox + 60.0f, 60.0f}, d{ox + 84.0f, 36.0f};
                return std::min(SegmentDistance(p, a, b), SegmentDistance(p, c, d)) - 3.2f;
            };
            DrawShape(image, x, static_cast<int>(ox), 0, static_cast<int>(ox) + Cell - 1, Height - 1, 30.0f, 36.0f, cross);
        }
    }
    return image;
}

// A sun of the brightness slider's ends: small and cool at the dim end, large and glowing at the bright.
Image Sun(bool bright)
{
    constexpr int Size = 64;
    Image image(Size, Size, {0, 0, 0, 0});
    TextStyle style;
    style.look = bright ? TextLook::Ember : TextLook::Bronze;
    style.glow = 0.4f;
    const float disc = bright ? 7.5f : 5.5f, inner = bright ? 11.5f : 9.0f, outer = bright ? 19.0f : 14.0f;
    const Field2D sun = [=](Point p) {
        const Point q{p.x - Size / 2.0f, p.y - Size / 2.0f};
        float d = Length(q) - disc;
        for (int ray = 0; ray < 8; ++ray)
        {
            const float a = ray * Pi / 4.0f;
            d = std::min(d, SegmentDistance(q, {inner * std::cos(a), inner * std::sin(a)},
                                            {outer * std::cos(a), outer * std::sin(a)}) - 2.2f);
        }
        return d;
    };
    DrawShape(image, sun, 0, 0, Size - 1, Size - 1, 12.0f, 40.0f, style);
    return image;
}

// The slider's track: an iron groove with a dark channel for the molten bar (200 pixels from x 18).
Image SliderTrack()
{
    constexpr int W = 236, H = 30;
    Image image(W, H, {0, 0, 0, 0});
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float outer = RoundBox(p, {W / 2.0f, H / 2.0f}, W / 2.0f - 1.0f, H / 2.0f - 1.0f, 13.0f);
            const float channel = RoundBox(p, {W / 2.0f, H / 2.0f}, 104.0f, 7.0f, 6.0f);
            if (outer > 0.5f)
                continue;
            const float lit = Clamp01(1.0f - p.y / H); // lit from above
            Colour iron{Mix(0.13f, 0.34f, lit), Mix(0.09f, 0.22f, lit), Mix(0.08f, 0.15f, lit), Clamp01(0.5f - outer)};
            if (outer > -2.0f)
                iron = Mix(iron, Colour{0.05f, 0.03f, 0.02f, iron.a}, 0.7f);
            image.Blend(x, y, iron);
            if (channel < 0.5f)
            {
                const float shade = Clamp01((p.y - 8.0f) / 14.0f);
                image.Blend(x, y, {Mix(0.02f, 0.09f, shade), Mix(0.015f, 0.05f, shade), 0.02f, Clamp01(0.5f - channel)});
            }
        }
    return image;
}

// A rivet at an end of the track.
Image SliderRivet()
{
    constexpr int S = 26;
    Image image(S, S, {0, 0, 0, 0});
    TextStyle style;
    style.look = TextLook::Bronze;
    const Field2D rivet = [](Point p) { return Length({p.x - S / 2.0f, p.y - S / 2.0f}) - 8.0f; };
    DrawShape(image, rivet, 0, 0, S - 1, S - 1, 4.0f, 18.0f, style);
    return image;
}

// The bar's molten metal at height t (0 at the top, 1 at the bottom): brightest a little above the middle.
Colour MoltenBar(float t)
{
    const float hot = 1.0f - std::fabs(t - 0.42f) * 2.0f;
    return Mix(Colour{0.78f, 0.24f, 0.05f, 1.0f}, Colour{1.0f, 0.88f, 0.55f, 1.0f}, Clamp01(hot));
}

// The bar: molten metal, white hot along its middle. Only its height varies, so stretching it to any
// width keeps it clean.
Image SliderFill()
{
    constexpr int W = 8, H = 12;
    Image image(W, H, {0, 0, 0, 0});
    for (int y = 0; y < H; ++y)
    {
        const Colour c = MoltenBar((y + 0.5f) / H);
        for (int x = 0; x < W; ++x)
            image.Put(x, y, c);
    }
    return image;
}

// The rounded start of the bar.
Image SliderFillEnd()
{
    constexpr int S = 14;
    Image image(S, S, {0, 0, 0, 0});
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            const float d = Length({x + 0.5f - S / 2.0f, y + 0.5f - S / 2.0f}) - 6.0f;
            Colour c = MoltenBar((y + 0.5f) / S);
            c.a = Clamp01(0.5f - d);
            image.Blend(x, y, c);
        }
    return image;
}

// The peg riding on the bar's end: a glowing ember knob.
Image SliderPeg()
{
    constexpr int S = 44;
    Image image(S, S, {0, 0, 0, 0});
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
        {
            const float d = Length({x + 0.5f - S / 2.0f, y + 0.5f - S / 2.0f});
            image.Blend(x, y, {1.0f, 0.45f, 0.12f, 0.55f * std::exp(-d * d / (2.0f * 9.0f * 9.0f))});
            const float body = d - 9.0f;
            if (body < 0.5f)
            {
                const float lit = Clamp01(1.0f - (y + 0.5f - (S / 2.0f - 9.0f)) / 18.0f);
                Colour c = Mix(Colour{0.55f, 0.18f, 0.05f, 1.0f}, Colour{1.0f, 0.93f, 0.7f, 1.0f}, lit * lit);
                c = Mix(Colour{0.09f, 0.04f, 0.03f, 1.0f}, c, SmoothStep(-0.5f, -2.5f, body));
                c.a = Clamp01(0.5f - body);
                image.Blend(x, y, c);
            }
        }
    return image;
}

// A key cap of the controls screen: dark stone with a warm rim and the key's letter in molten gold.
Image KeyCap(const std::string& letters, int width)
{
    constexpr int H = 110;
    Image image(width, H, {0, 0, 0, 0});
    const Point centre{width / 2.0f, H / 2.0f};
    const float hx = width / 2.0f - 9.0f, hy = H / 2.0f - 9.0f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < width; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float d = RoundBox(p, centre, hx, hy, 16.0f);
            // A soft shadow under the key, then the key with its rim lit from above.
            image.Blend(x, y, {0.0f, 0.0f, 0.0f, 0.45f * Clamp01(1.0f - RoundBox(p, {centre.x, centre.y + 4}, hx, hy, 16.0f) / 8.0f)});
            if (d > 0.5f)
                continue;
            const float lit = Clamp01(1.0f - (p.y - 9.0f) / (2.0f * hy));
            const float top = RoundBox({p.x, p.y + 7.0f}, centre, hx - 5.0f, hy - 5.0f, 12.0f); // the cap's face
            Colour stone{Mix(0.11f, 0.2f, lit), Mix(0.08f, 0.14f, lit), Mix(0.07f, 0.11f, lit), 1.0f};
            const float grain = 0.92f + 0.08f * Fbm(x / 7.0f, y / 7.0f, 5.0f, 3);
            stone = {stone.r * grain, stone.g * grain, stone.b * grain, 1.0f};
            if (top > 0.0f)
                stone = Mix(stone, Colour{0.05f, 0.035f, 0.03f, 1.0f}, 0.55f); // the sides, in shade
            const float rim = SmoothStep(-3.5f, 0.0f, d) * lit;
            stone = Mix(stone, Colour{0.85f, 0.45f, 0.16f, 1.0f}, rim * 0.8f);
            stone = Mix(stone, Colour{0.03f, 0.02f, 0.015f, 1.0f}, SmoothStep(-1.5f, 0.5f, d));
            stone.a = Clamp01(0.5f - d);
            image.Blend(x, y, stone);
        }
    TextStyle style;
    style.capHeight = letters.size() > 1 ? 30.0f : 46.0f;
    style.glow = 0.7f;
    DrawText(image, letters, {centre.x, centre.y - 4.0f}, style);
    return image;
}

// The pause menu's panel: dark, translucent stone with a warm iron rim and the word "PAUSED".
Image PausePanel()
{
    constexpr int W = 560, H = 720;
    Image image(W, H, {0, 0, 0, 0});
    const Point centre{W / 2.0f, H / 2.0f};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float d = RoundBox(p, centre, W / 2.0f - 14.0f, H / 2.0f - 14.0f, 34.0f);
            image.Blend(x, y, {0.0f, 0.0f, 0.0f, 0.4f * Clamp01(1.0f - d / 14.0f)});
            if (d > 0.5f)
                continue;
            const float fromEdge = Clamp01(-d / 90.0f);
            Colour fill{Mix(0.012f, 0.05f, fromEdge), Mix(0.008f, 0.032f, fromEdge), Mix(0.008f, 0.026f, fromEdge),
                        Mix(0.94f, 0.84f, fromEdge)};
            const float rim = std::exp(-std::pow(d + 4.0f, 2.0f) / 6.0f);
            fill = Mix(fill, Colour{0.62f, 0.32f, 0.12f, 0.95f}, rim * 0.9f);
            fill.a *= Clamp01(0.5f - d);
            image.Blend(x, y, fill);
        }
    TextStyle title;
    title.capHeight = 58.0f;
    title.glow = 1.2f;
    DrawText(image, "PAUSED", {centre.x, 82.0f}, title);
    EmberLine(image, centre.x - 150.0f, centre.x + 150.0f, 134.0f, 0.7f);
    return image;
}

// The panel ships in three bands, so that its plain middle costs one row of texels: the top with the
// title (rows [0, 155)), the middle's first row, which every row down to row 616 repeats (the pause menu's
// scene data stretches it over them), and the bottom (rows [616, 720)).
constexpr int PanelMiddleTop = 155;
constexpr int PanelBottomTop = 616;

// Rows [y0, y1) of the panel; an empty image (which cannot be written) when the middle rows no longer
// repeat its first one, so that a change of the panel's look is caught when it is made.
Image PausePanelRows(int y0, int y1)
{
    static const Image panel = PausePanel();
    for (int y = PanelMiddleTop + 1; y < PanelBottomTop; ++y)
        for (int x = 0; x < panel.Width(); ++x)
        {
            const Rgba a = panel.At(x, y), b = panel.At(x, PanelMiddleTop);
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
            {
                std::cerr << "assetgen: the pause panel's middle rows differ; move its bands\n";
                return Image(0, 0);
            }
        }
    Image band(panel.Width(), y1 - y0, {0, 0, 0, 0});
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < panel.Width(); ++x)
            band.Set(x, y - y0, panel.At(x, y));
    return band;
}

// Silk threads in a pale, faintly lit grey.
void Thread(Image& image, Point a, Point b, float alpha)
{
    const int x0 = static_cast<int>(std::min(a.x, b.x)) - 3, x1 = static_cast<int>(std::max(a.x, b.x)) + 3;
    const int y0 = static_cast<int>(std::min(a.y, b.y)) - 3, y1 = static_cast<int>(std::max(a.y, b.y)) + 3;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const float d = SegmentDistance({x + 0.5f, y + 0.5f}, a, b);
            image.Blend(x, y, {0.95f, 0.88f, 0.8f, alpha * 0.25f * Clamp01(2.6f - d)});
            image.Blend(x, y, {0.9f, 0.88f, 0.86f, alpha * Clamp01(1.1f - d)});
        }
}

// A corner web anchored at `corner`, its radials spread between two directions; `grown` (0 to 1) is how
// much of it is spun: first the radials, then the rings from the hub outward.
void CornerWeb(Image& image, Point corner, float from, float to, float size, float grown)
{
    constexpr int Radials = 7;
    constexpr int Rings = 6;
    std::vector<Point> tips;
    for (int i = 0; i < Radials; ++i)
    {
        const float a = Mix(from, to, i / static_cast<float>(Radials - 1));
        const float reach = size * (0.82f + 0.18f * std::sin(i * 2.3f));
        tips.push_back({corner.x + reach * std::cos(a), corner.y + reach * std::sin(a)});
    }
    const float radialGrowth = Clamp01(grown * 2.2f);
    for (const Point& tip : tips)
        Thread(image, corner, {Mix(corner.x, tip.x, radialGrowth), Mix(corner.y, tip.y, radialGrowth)}, 0.85f);
    const float ringGrowth = Clamp01((grown - 0.4f) / 0.6f) * Rings;
    for (int ring = 1; ring <= Rings; ++ring)
    {
        if (ring > ringGrowth + 0.999f)
            break;
        const float t = ring / static_cast<float>(Rings + 1);
        for (int i = 1; i < Radials; ++i)
        {
            // Rings sag a little between radials, as silk does.
            const Point a{Mix(corner.x, tips[i - 1].x, t), Mix(corner.y, tips[i - 1].y, t)};
            const Point b{Mix(corner.x, tips[i].x, t * 0.97f), Mix(corner.y, tips[i].y, t * 0.97f)};
            Thread(image, a, b, 0.7f);
        }
    }
}

// The web spun over the pause panel in six steps (0 bare, 5 whole), drawn on the panel's 560 by 720 cell.
Image PauseWebStep(int step)
{
    constexpr int W = 560, H = 720;
    Image cell(W, H, {0, 0, 0, 0});
    const float grown = step / 5.0f;
    if (step > 0)
    {
        CornerWeb(cell, {18.0f, 18.0f}, 0.1f * Pi, 0.48f * Pi, 165.0f, grown);
        CornerWeb(cell, {W - 18.0f, H - 18.0f}, 1.02f * Pi, 1.48f * Pi, 260.0f, grown);
        CornerWeb(cell, {W - 18.0f, 18.0f}, 0.52f * Pi, 0.9f * Pi, 105.0f, Clamp01(grown * 1.3f - 0.3f));
        // Loose strands drifting down the sides.
        const float hang = Clamp01(grown * 1.5f);
        Thread(cell, {40.0f, 250.0f}, {28.0f, 250.0f + 240.0f * hang}, 0.6f);
        Thread(cell, {W - 36.0f, 150.0f}, {W - 24.0f, 150.0f + 200.0f * hang}, 0.55f);
    }
    return cell;
}

// The web is shipped in parts, so that the panel's clear middle costs no texture memory: a part is a
// rectangle of the panel's cell holding one of the corner webs or strands in all six steps, a three by
// two sheet of that rectangle. The pause menu's scene data places each part where its rectangle lies on
// the panel (tools/scenes/frontend_scenes.py keeps the same rectangles).
struct WebPart
{
    int x, y, w, h;
};
constexpr WebPart WebBottomRight{301, 441, 246, 266};
constexpr WebPart WebTopLeft{13, 13, 147, 173};
constexpr WebPart WebTopRight{439, 13, 108, 106};
constexpr WebPart StrandLeft{23, 245, 22, 250};
constexpr WebPart StrandRight{519, 145, 22, 210};
constexpr WebPart WebParts[] = {WebBottomRight, WebTopLeft, WebTopRight, StrandLeft, StrandRight};
// The clear texels kept around the silk inside each part, so that a part's edge samples what the panel's
// cell would have shown there (nothing) whichever way a texel coordinate rounds.
constexpr int WebPartBorder = 2;

bool Inside(const WebPart& part, int x, int y, int border)
{
    return x >= part.x + border && x < part.x + part.w - border && y >= part.y + border && y < part.y + part.h - border;
}

// Whether every silk texel of every step lies well inside exactly one part (the parts together draw the
// whole web, none of it twice).
bool PartsHoldTheWeb(const std::vector<Image>& steps)
{
    for (std::size_t a = 0; a < std::size(WebParts); ++a)
        for (std::size_t b = a + 1; b < std::size(WebParts); ++b)
        {
            const WebPart &p = WebParts[a], &q = WebParts[b];
            if (p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
                return false;
        }
    for (const Image& step : steps)
        for (int y = 0; y < step.Height(); ++y)
            for (int x = 0; x < step.Width(); ++x)
            {
                if (step.At(x, y).a == 0)
                    continue;
                if (std::none_of(std::begin(WebParts), std::end(WebParts),
                                 [&](const WebPart& part) { return Inside(part, x, y, WebPartBorder); }))
                    return false;
            }
    return true;
}

// One part's sheet: step n in cell n (three columns, two rows). An empty image (which cannot be written)
// when the parts no longer hold the web, so that a change of the web's shape is caught when it is made.
Image PauseWebPart(const WebPart& part)
{
    static const std::vector<Image> steps = [] {
        std::vector<Image> all;
        for (int step = 0; step < 6; ++step)
            all.push_back(PauseWebStep(step));
        return all;
    }();
    static const bool held = PartsHoldTheWeb(steps);
    if (!held)
    {
        std::cerr << "assetgen: the pause web has silk outside its parts' rectangles; move them\n";
        return Image(0, 0);
    }
    Image sheet(part.w * 3, part.h * 2, {0, 0, 0, 0});
    for (int step = 0; step < 6; ++step)
    {
        const int ox = (step % 3) * part.w, oy = (step / 3) * part.h;
        for (int y = 0; y < part.h; ++y)
            for (int x = 0; x < part.w; ++x)
                sheet.Set(ox + x, oy + y, steps[static_cast<std::size_t>(step)].At(part.x + x, part.y + y));
    }
    return sheet;
}

// The controls screen's veil over the main menu: opaque darkness with a faint warm pool where the figure
// stands, the screen's title and a ledge under the figure. Laid out for the 1920 by 1080 view, centre (960, 540).
Image ControlsVeil()
{
    constexpr int W = 1920, H = 1080;
    Image image(W, H, {0, 0, 0, 0});
    const Point pool{960.0f + 384.0f, 540.0f - 120.0f};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const float d = std::hypot((x + 0.5f - pool.x) / 1.25f, y + 0.5f - pool.y);
            const float light = std::exp(-d * d / (2.0f * 420.0f * 420.0f));
            // Opaque, so nothing of the menu shows through; the warm pool is painted in.
            image.Put(x, y, {Mix(0.012f, 0.075f, light), Mix(0.008f, 0.042f, light), Mix(0.01f, 0.026f, light), 1.0f});
        }
    // A stone ledge under the figure (its feet are 102 pixels below its centre).
    const float ledgeTop = 540.0f + 104.0f;
    for (int y = static_cast<int>(ledgeTop) - 2; y < static_cast<int>(ledgeTop) + 60; ++y)
        for (int x = static_cast<int>(pool.x) - 170; x < static_cast<int>(pool.x) + 170; ++x)
        {
            const Point p{x + 0.5f, y + 0.5f};
            const float wobble = 4.0f * Fbm(x / 40.0f, 3.0f, 1.0f, 3);
            const float d = RoundBox(p, {pool.x, ledgeTop + 40.0f}, 150.0f + wobble, 40.0f, 10.0f);
            if (d > 0.5f)
                continue;
            const float lit = Clamp01(1.0f - (p.y - ledgeTop) / 50.0f);
            Colour stone{Mix(0.06f, 0.3f, lit * lit), Mix(0.04f, 0.17f, lit * lit), Mix(0.04f, 0.1f, lit * lit),
                         Clamp01(0.5f - d) * Mix(0.3f, 1.0f, lit)};
            image.Blend(x, y, stone);
        }
    TextStyle title;
    title.capHeight = 64.0f;
    title.glow = 1.2f;
    DrawText(image, "CONTROLS", {960.0f - 450.0f, 540.0f - 300.0f}, title);
    TextStyle note;
    note.look = TextLook::Parchment;
    note.capHeight = 22.0f;
    DrawText(image, "THE LANTERN BURNS FUEL: RELIGHT IT AT THE TORCHES", {960.0f - 450.0f, 540.0f - 200.0f}, note);
    DrawText(image, "ESCAPE PAUSES THE GAME", {960.0f - 450.0f, 540.0f - 160.0f}, note);
    EmberLine(image, 960.0f - 650.0f, 960.0f - 250.0f, 540.0f - 250.0f, 0.6f);
    return image;
}

Image Label(const std::string& text)
{
    Image image(260, 64, {0, 0, 0, 0});
    TextStyle style;
    style.capHeight = 28.0f;
    style.glow = 0.8f;
    DrawText(image, text, {130.0f, 32.0f}, style);
    return image;
}

} // namespace

const std::vector<MenuImage>& MenuImages()
{
    static const std::vector<MenuImage> images{
        {"Art_Assets/Menu/Button_Start.png", [] { return ButtonSheet("START"); }},
        {"Art_Assets/Menu/Button_Controls.png", [] { return ButtonSheet("CONTROLS"); }},
        {"Art_Assets/Menu/Button_Options.png", [] { return ButtonSheet("OPTIONS"); }},
        {"Art_Assets/Menu/Button_Credits.png", [] { return ButtonSheet("CREDITS"); }},
        {"Art_Assets/Menu/Button_Quit.png", [] { return ButtonSheet("QUIT"); }},
        {"Art_Assets/Menu/Button_Resume.png", [] { return ButtonSheet("RESUME"); }},
        {"Art_Assets/Menu/Button_MainMenu.png", [] { return ButtonSheet("MAIN MENU"); }},
        {"Art_Assets/Menu/Button_Mute.png", [] { return ButtonSheet("MUTE"); }},
        {"Art_Assets/Menu/Button_Brightness.png", [] { return ButtonSheet("BRIGHTNESS"); }},
        {"Art_Assets/Menu/Button_Back.png", [] { return ButtonSheet("BACK"); }},
        {"Art_Assets/Menu/Button_Yes.png", [] { return ButtonSheet("YES"); }},
        {"Art_Assets/Menu/Button_No.png", [] { return ButtonSheet("NO"); }},
        {"Art_Assets/Menu/Quit_Question.png",
         [] { return TextPanel(640, 110, {"LEAVE EMBERLOW?"}, TextStyle{48.0f, 1.0f, TextLook::Parchment, 1.0f, 1.0f}); }},
        {"Art_Assets/Menu/Leave_Question.png",
         [] {
             return TextPanel(480, 170, {"RETURN TO THE", "MAIN MENU?"},
                              TextStyle{38.0f, 1.0f, TextLook::Parchment, 1.0f, 1.0f});
         }},
        {"Art_Assets/Menu/Mute_Icon.png", &MuteIcon},
        {"Art_Assets/Menu/Sun_Dim.png", [] { return Sun(false); }},
        {"Art_Assets/Menu/Sun_Bright.png", [] { return Sun(true); }},
        {"Art_Assets/Menu/Slider_Track.png", &SliderTrack},
        {"Art_Assets/Menu/Slider_Rivet.png", &SliderRivet},
        {"Art_Assets/Menu/Slider_Fill.png", &SliderFill},
        {"Art_Assets/Menu/Slider_Fill_End.png", &SliderFillEnd},
        {"Art_Assets/Menu/Slider_Peg.png", &SliderPeg},
        {"Art_Assets/Menu/Pause_Panel.png", [] { return PausePanelRows(0, PanelMiddleTop); }},
        {"Art_Assets/Menu/Pause_Panel_Middle.png", [] { return PausePanelRows(PanelMiddleTop, PanelMiddleTop + 1); }},
        {"Art_Assets/Menu/Pause_Panel_Bottom.png", [] { return PausePanelRows(PanelBottomTop, 720); }},
        {"Art_Assets/Menu/Pause_Web_BottomRight.png", [] { return PauseWebPart(WebBottomRight); }},
        {"Art_Assets/Menu/Pause_Web_TopLeft.png", [] { return PauseWebPart(WebTopLeft); }},
        {"Art_Assets/Menu/Pause_Web_TopRight.png", [] { return PauseWebPart(WebTopRight); }},
        {"Art_Assets/Menu/Pause_Strand_Left.png", [] { return PauseWebPart(StrandLeft); }},
        {"Art_Assets/Menu/Pause_Strand_Right.png", [] { return PauseWebPart(StrandRight); }},
        {"Art_Assets/Menu/Controls_Veil.png", &ControlsVeil},
        {"Art_Assets/Menu/Key_D.png", [] { return KeyCap("D", 110); }},
        {"Art_Assets/Menu/Key_A.png", [] { return KeyCap("A", 110); }},
        {"Art_Assets/Menu/Key_Space.png", [] { return KeyCap("SPACE", 260); }},
        {"Art_Assets/Menu/Key_F.png", [] { return KeyCap("F", 110); }},
        {"Art_Assets/Menu/Key_Q.png", [] { return KeyCap("Q", 110); }},
        {"Art_Assets/Menu/Label_Right.png", [] { return Label("RIGHT"); }},
        {"Art_Assets/Menu/Label_Left.png", [] { return Label("LEFT"); }},
        {"Art_Assets/Menu/Label_Jump.png", [] { return Label("JUMP"); }},
        {"Art_Assets/Menu/Label_Swing.png", [] { return Label("SWING"); }},
        {"Art_Assets/Menu/Label_Lantern.png", [] { return Label("LANTERN"); }},
        {"Art_Assets/Menu/Credits.png", &MakeCreditsPage},
        {"Art_Assets/Menu/Opening_Animatic.png", &MakeOpeningAnimaticPage},
        {"Art_Assets/Menu/Closing_Animatic.png", &MakeClosingAnimaticPage},
    };
    return images;
}

const std::vector<MenuText>& MenuTexts()
{
    static const std::vector<MenuText> texts{
        {"Art_Assets/Menu/Credits.txt", &MakeCreditsAtlas},
        {"Art_Assets/Menu/Credits.json", &MakeCreditsSkeleton},
        {"Art_Assets/Menu/Opening_Animatic.txt", &MakeOpeningAnimaticAtlas},
        {"Art_Assets/Menu/Opening_Animatic.json", &MakeOpeningAnimaticSkeleton},
        {"Art_Assets/Menu/Closing_Animatic.txt", &MakeClosingAnimaticAtlas},
        {"Art_Assets/Menu/Closing_Animatic.json", &MakeClosingAnimaticSkeleton},
    };
    return texts;
}

} // namespace Vesk::AssetGen
