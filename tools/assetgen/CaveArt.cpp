/*
 * Computes the cave pictures pixel by pixel from noise and distance fields: two sheets of stone
 * tiles, a lantern-lit rock wall, a rock frame for the screen and a vignette. Both sheets share
 * one stone shading, with moss mixed over it for the second. The wall and the frame are lit from
 * one lantern position, so moving it changes both. The frame is costly, so it is made on first use
 * and kept; cutting its pieces and checking them read that same copy.
 */
#include "CaveArt.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Shapes.hpp"

namespace Vesk::AssetGen
{
namespace
{

constexpr int Tile = 128;

// Where the lantern stands on the 1920 by 1080 splash screen (pixels, y down).
constexpr Point Lantern{960.0f, 700.0f};

// One tile of cobbles: the distance to the nearest mortar line (Voronoi borders of a few jittered stones,
// and the tile's own edges) decides mortar, bevel and stone.
struct Cobbles
{
    std::array<Point, 5> centres;
    std::array<float, 5> tones;

    // Draws come from one generator in a fixed order (x, y, tone for each stone), so adding,
    // dropping or moving a draw changes the stones after it.
    explicit Cobbles(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> jitter(-14.0f, 14.0f), tone(-0.08f, 0.08f);
        const Point layout[5] = {{34, 32}, {96, 28}, {30, 94}, {92, 90}, {64, 62}};
        for (int i = 0; i < 5; ++i)
        {
            centres[i] = {layout[i].x + jitter(random), layout[i].y + jitter(random)};
            tones[i] = tone(random);
        }
        // The middle stone is smaller: pull it between its neighbours.
        centres[4] = {64.0f + jitter(random) * 0.5f, 62.0f + jitter(random) * 0.5f};
    }

    // (distance to the nearest border, index of the stone).
    std::pair<float, int> At(float x, float y) const
    {
        float first = 1e9f, second = 1e9f;
        int nearest = 0;
        for (int i = 0; i < 5; ++i)
        {
            const float d = std::hypot(x - centres[i].x, y - centres[i].y);
            if (d < first)
            {
                second = first;
                first = d;
                nearest = i;
            }
            else if (d < second)
                second = d;
        }
        // Half the difference is 0 where two stones are equally near and grows inwards: distances
        // of 20 and 30 give 5. It is never more than the true distance to the border.
        const float border = (second - first) / 2.0f;
        // The tile's rim counts as a border too. With the 1 added below, the outermost pixels get
        // at most 1, and points one step outside, which StonePixel samples for its slope, at most
        // 0.
        const float edge = std::min(std::min(x, Tile - 1 - x), std::min(y, Tile - 1 - y));
        return {std::min(border, edge + 1.0f), nearest};
    }
};

// The colour of a stone tile pixel, alpha 1.
Colour StonePixel(const Cobbles& cobbles, float x, float y, float seed)
{
    // Mortar lines of uneven width: the border distance is pushed about by noise.
    auto border = [&](float px, float py) {
        return cobbles.At(px, py).first - 1.2f * Fbm(px / 11.0f, py / 11.0f, seed + 5.0f, 2);
    };
    const float b = border(x, y);
    const int stone = cobbles.At(x, y).second;
    const float grain = Fbm(x / 26.0f, y / 26.0f, seed, 4);
    const float fine = Fbm(x / 4.0f, y / 4.0f, seed + 3.0f, 2);
    const Colour mortar{0.035f, 0.032f, 0.045f, 1.0f};
    const float tone = 1.0f + cobbles.tones[stone] * 1.6f + 0.22f * grain + 0.08f * fine;
    Colour rock{0.27f * tone, 0.26f * tone, 0.30f * tone, 1.0f};
    // Each stone rounds off towards its border; light from the upper left.
    const float profile = SmoothStep(0.0f, 10.0f, b);
    const float gx = border(x + 1.0f, y) - border(x - 1.0f, y), gy = border(x, y + 1.0f) - border(x, y - 1.0f);
    const float slope = 1.0f - profile;
    const float facing = (-gx * -0.6f + -gy * -0.8f) * 0.5f; // the border rises towards the stone's middle
    const float light = 1.0f + slope * Clamp01(-facing) * 0.55f - slope * Clamp01(facing) * 0.45f;
    rock = {rock.r * light, rock.g * light, rock.b * light, 1.0f};
    const float crack = SmoothStep(0.93f, 0.99f, Ridge(x / 38.0f, y / 38.0f, seed + 11.0f, 3));
    rock = Mix(rock, mortar, crack * 0.75f);
    // Mixed last, so light and cracks never tint the joints: below 0.4 the pixel is pure mortar,
    // from 2.0 on pure rock.
    return Mix(mortar, rock, SmoothStep(0.4f, 2.0f, b));
}

// Fills the four cells in row order, so cell 3 starts at (128, 128). Moss is painted over the
// finished stone pixel.
Image StoneSheet(bool moss)
{
    Image image(2 * Tile, 2 * Tile);
    for (int cell = 0; cell < 4; ++cell)
    {
        // Seeds are 17, 48, 79 and 110 for plain stone and 5 more for moss, so the mossy sheet has
        // stone layouts of its own.
        const Cobbles cobbles(17u + static_cast<unsigned>(cell) * 31u + (moss ? 5u : 0u));
        const float seed = static_cast<float>(cell) * 3.7f + (moss ? 40.0f : 0.0f);
        const int ox = (cell % 2) * Tile, oy = (cell / 2) * Tile;
        for (int y = 0; y < Tile; ++y)
        {
            for (int x = 0; x < Tile; ++x)
            {
                Colour colour = StonePixel(cobbles, static_cast<float>(x), static_cast<float>(y), seed);
                if (moss)
                {
                    // A mat over the top edge with a ragged hem; tufts and drips below it. The hem
                    // depends on x alone through a period of one tile, so neighbouring tiles join.
                    const float hem = 26.0f + 10.0f * Fbm(x / 24.0f, 0.5f, seed, 3, 5, 0) +
                                      14.0f * std::pow(Clamp01(Fbm(x / 9.0f, 1.5f, seed, 2, 14, 0)), 2.0f);
                    const float cover = 1.0f - SmoothStep(hem - 3.0f, hem + 1.0f, static_cast<float>(y));
                    const float speck = Fbm(x / 4.0f, y / 4.0f, seed + 9.0f, 3);
                    // 0 at the tile's top and 1 at the hem: with a hem of 26, row 13 gives 0.5,
                    // halfway between the two greens. The max keeps the divisor above 0.
                    const float depth = Clamp01(static_cast<float>(y) / std::max(hem, 1.0f));
                    Colour green = Mix(Colour{0.36f, 0.52f, 0.22f, 1.0f}, Colour{0.13f, 0.24f, 0.11f, 1.0f}, depth);
                    const float lit = 1.0f + 0.25f * speck;
                    green = {green.r * lit, green.g * lit, green.b * lit, 1.0f};
                    colour = Mix(colour, green, cover);
                    // Moss settles in the mortar a little below the mat.
                    const auto [border, stone] = cobbles.At(static_cast<float>(x), static_cast<float>(y));
                    (void)stone;
                    // Full within 1 pixel of the joint and gone at 3, fading over the 40 rows
                    // under the hem. Above the hem the second factor is 1, so joints also show
                    // through the mat.
                    const float inMortar = (1.0f - SmoothStep(1.0f, 3.0f, border)) *
                                           (1.0f - SmoothStep(hem, hem + 40.0f, static_cast<float>(y)));
                    colour = Mix(colour, Colour{0.16f, 0.28f, 0.12f, 1.0f}, inMortar * 0.8f);
                }
                image.Put(ox + x, oy + y, colour);
            }
        }
    }
    return image;
}

} // namespace

Image MakeStoneTiles() { return StoneSheet(false); }

Image MakeMossTiles() { return StoneSheet(true); }

// Lights a height field as a relief: slope gives the normal, the normal the diffuse light, and
// distance dims it. Works at half the splash screen's size, so the lantern's (960, 700) becomes
// (480, 350).
Image MakeCaveBackdrop()
{
    constexpr int W = 960, H = 540;
    Image image(W, H);
    const Point light{Lantern.x / 2.0f, Lantern.y / 2.0f};
    // Broad slabs and ledges (stretched sideways, like strata) with a rough surface.
    auto height = [](float x, float y) {
        const float strata = 0.35f * std::sin(y / 23.0f + 2.2f * Fbm(x / 260.0f, y / 140.0f, 9.0f, 3));
        return 0.6f * Fbm(x / 210.0f, y / 120.0f, 1.0f, 5) + strata + 0.18f * Fbm(x / 26.0f, y / 26.0f, 5.0f, 3);
    };
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float h = height(fx, fy);
            // Surface normal from the height field; the lantern stands in front of the wall.
            const float dx = height(fx + 1.0f, fy) - h, dy = height(fx, fy + 1.0f) - h;
            // The normal tilts against the rise, and 22 exaggerates shallow slopes: a rise of 0.02
            // a pixel gives 0.44 sideways to 1 outward. That 1 also keeps the length from being 0.
            float nx = -dx * 22.0f, ny = -dy * 22.0f, nz = 1.0f;
            const float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= nl, ny /= nl, nz /= nl;
            float lx = light.x - fx, ly = light.y - fy, lz = 160.0f;
            const float distance = std::sqrt(lx * lx + ly * ly + lz * lz);
            lx /= distance, ly /= distance, lz /= distance;
            const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            // Half strength at 210 pixels; right behind the lantern (160) it is about 0.63, in the
            // top left corner (615) about 0.10.
            const float falloff = 1.0f / (1.0f + (distance / 210.0f) * (distance / 210.0f));

            const float tone = 0.6f + 0.4f * Clamp01(h * 0.5f + 0.5f);
            const Colour rock{0.30f * tone, 0.28f * tone, 0.33f * tone, 1.0f};
            const float crack = SmoothStep(0.92f, 0.99f, Ridge(fx / 90.0f, fy / 60.0f, 2.0f, 4));
            const float warm = (0.35f + 0.65f * diffuse) * falloff * 2.3f;
            // Red gains most from the light and blue least, while the constant part favours blue,
            // so dim rock looks cold and lit rock orange.
            Colour lit{rock.r * (0.13f + 1.00f * warm), rock.g * (0.14f + 0.60f * warm),
                       rock.b * (0.21f + 0.32f * warm), 1.0f};
            lit = Mix(lit, Colour{0.015f, 0.015f, 0.025f, 1.0f}, crack * 0.85f);
            image.Put(x, y, lit);
        }
    }
    return image;
}

namespace
{

// The whole frame, made once for all its pieces.
Image MakeCaveFrame()
{
    constexpr int W = 1920, H = 1080;
    Image image(W, H, {0, 0, 0, 0});

    struct Stalactite
    {
        float x, width, length;
    };
    // The rectangles in CaveFramePieces are fixed numbers fitted to this rock. After changing the
    // seed, the order of draws or a number in field, run CheckCaveFramePieces.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Stalactite> stalactites;
    for (float x = 30.0f; x < W; x += 45.0f + unit(random) * 120.0f)
    {
        // Long ones towards the sides, short ones over the title.
        const float side = std::fabs(x - W / 2.0f) / (W / 2.0f);
        // With side 0 at the middle and 1 at the screen's edges, lengths run from 15 to 60 at the
        // middle and from 105 to 420 at the edges.
        const float length = (50.0f + unit(random) * 150.0f) * (0.3f + side * side * 1.8f);
        stalactites.push_back({x, 20.0f + unit(random) * 50.0f + length * 0.12f, length});
    }

    // Inside where positive, about a pixel per unit near the edge.
    auto field = [&](float x, float y) {
        const float side = std::fabs(x - W / 2.0f) / (W / 2.0f);
        const float ceiling = 40.0f + 110.0f * side * side + 45.0f * Fbm(x / 260.0f, 0.3f, 3.0f, 4) +
                              8.0f * Fbm(x / 30.0f, 0.7f, 3.0f, 2) - y;
        float hanging = -1e9f;
        for (const Stalactite& s : stalactites)
        {
            const float t = Clamp01((y - 20.0f) / s.length);
            const float wobble = 6.0f * Fbm(y / 25.0f, s.x, 4.0f, 2);
            const float halfWidth = s.width * std::pow(1.0f - t, 1.4f);
            // The second term ends the stone at its tip. Without it halfWidth stays 0 further
            // down, the axis itself scores 0, and a hairline runs on down the screen.
            hanging = std::max(hanging, std::min(halfWidth - std::fabs(x - s.x + wobble), s.length + 20.0f - y));
        }
        // The floor: boulders (round bumps) on a ground that rises towards the walls.
        const float floorHeight = 60.0f + 230.0f * std::pow(side, 3.0f) + 30.0f * Fbm(x / 200.0f, 2.0f, 6.0f, 4) +
                                  6.0f * Fbm(x / 20.0f, 2.5f, 6.0f, 2);
        // Positive below the floor line, which before noise lies 60 pixels above the bottom at the
        // middle and 290 at the walls.
        float ground = y - (H - floorHeight);
        for (const Point& boulder : {Point{250.0f, 930.0f}, Point{430.0f, 990.0f}, Point{1560.0f, 950.0f},
                                     Point{1700.0f, 900.0f}, Point{1380.0f, 1010.0f}})
        {
            const float r = 70.0f + 20.0f * Fbm(boulder.x, 1.0f, 2.0f, 1);
            ground = std::max(ground, r - std::hypot((x - boulder.x) * 0.8f, y - boulder.y) +
                                          6.0f * Fbm(x / 25.0f, y / 25.0f, 3.0f, 2));
        }
        // 0 at row 594, where the walls are narrowest; at row 0 it is 1.1, which adds about 145
        // pixels to their width.
        const float vertical = std::fabs(y - H * 0.55f) / (H / 2.0f);
        const float wallWidth = 50.0f + 80.0f * Fbm(y / 240.0f, 0.1f, 8.0f, 4) + 120.0f * vertical * vertical +
                                6.0f * Fbm(y / 24.0f, 0.4f, 8.0f, 2);
        const float left = wallWidth - x;
        const float rightWidth = 50.0f + 80.0f * Fbm(y / 240.0f, 3.1f, 8.0f, 4) + 120.0f * vertical * vertical +
                                 6.0f * Fbm(y / 24.0f, 5.4f, 8.0f, 2);
        const float right = x - (W - 1.0f - rightWidth);
        // The largest field wins, which unites the shapes: a point is rock as soon as one of them
        // is positive.
        return std::max(std::max(std::max(ceiling, hanging), ground), std::max(left, right));
    };

    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float f = field(fx, fy);
            // Coverage is 0 from -0.5 down, so pixels skipped here would be clear anyway. The skip
            // saves four more field calls, each of which walks the whole list of stalactites.
            if (f < -1.0f)
                continue;
            const float coverage = Clamp01(f + 0.5f);
            // The rim facing the lantern glows; the rest is near-black rock with a faint texture.
            const float gx = field(fx + 1.0f, fy) - field(fx - 1.0f, fy), gy = field(fx, fy + 1.0f) - field(fx, fy - 1.0f);
            // The field rises into the rock, so the negated gradient points out of it. The lower
            // limits on this length and the next prevent a division by 0 where the field is flat
            // or at the lantern itself.
            const float gl = std::max(std::sqrt(gx * gx + gy * gy), 1e-4f);
            float tx = Lantern.x - fx, ty = Lantern.y - fy;
            const float tl = std::max(std::sqrt(tx * tx + ty * ty), 1.0f);
            tx /= tl, ty /= tl;
            const float facing = std::max(0.0f, (-gx / gl) * tx + (-gy / gl) * ty);
            const float near = 1.0f / (1.0f + (tl / 700.0f) * (tl / 700.0f));
            // Fades with depth: 5 pixels inside the outline about 37% of the glow remains.
            const float rim = facing * std::exp(-std::max(f, 0.0f) / 5.0f) * near;
            const float grain = 0.5f + 0.5f * Fbm(fx / 18.0f, fy / 18.0f, 12.0f, 3);
            Colour rock{0.035f + 0.02f * grain, 0.032f + 0.018f * grain, 0.045f + 0.02f * grain, coverage};
            rock.r += rim * 0.85f;
            rock.g += rim * 0.42f;
            rock.b += rim * 0.16f;
            image.Put(x, y, rock);
        }
    }
    return image;
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const Image& CaveFrame()
{
    static const Image frame = MakeCaveFrame();
    return frame;
}

} // namespace

// The rectangles meet without sharing a row or column: the left wall covers rows 220 to 859 and
// the left floor starts at 860. Changing one may mean moving its neighbours.
const std::vector<CaveFramePiece>& CaveFramePieces()
{
    // Rectangles that hug the rock (found by cutting the frame along straight lines where that saves the most
    // empty texels); together about a third of the frame.
    static const std::vector<CaveFramePiece> pieces{
        {"Art_Assets/Cave_Frame_Ceiling.png", 0, 0, 1920, 100},
        {"Art_Assets/Cave_Frame_CeilingLeft.png", 0, 100, 357, 120},
        {"Art_Assets/Cave_Frame_Stalactites.png", 1282, 100, 153, 55},
        {"Art_Assets/Cave_Frame_CeilingRight.png", 1576, 100, 344, 200},
        {"Art_Assets/Cave_Frame_WallLeft.png", 0, 220, 114, 640},
        {"Art_Assets/Cave_Frame_WallRight.png", 1839, 300, 81, 520},
        {"Art_Assets/Cave_Frame_FloorLeft.png", 0, 860, 587, 140},
        {"Art_Assets/Cave_Frame_Boulder.png", 1288, 937, 172, 63},
        {"Art_Assets/Cave_Frame_FloorRight.png", 1460, 820, 460, 260},
        {"Art_Assets/Cave_Frame_Floor.png", 0, 1000, 1460, 80},
    };
    return pieces;
}

// Copies stored pixels as they are, so the pieces laid side by side give the frame's rock again.
// The rectangle must lie inside the frame.
Image MakeCaveFramePiece(const CaveFramePiece& piece)
{
    const Image& frame = CaveFrame();
    Image image(piece.width, piece.height, {0, 0, 0, 0});
    for (int y = 0; y < piece.height; ++y)
        for (int x = 0; x < piece.width; ++x)
            image.Set(x, y, frame.At(piece.x + x, piece.y + y));
    return image;
}

// Counts how many pieces hold each pixel, then scans from the top left and returns the first
// trouble found; an empty string means none. An overlap counts even where both pieces are clear.
std::string CheckCaveFramePieces()
{
    const Image& frame = CaveFrame();
    std::vector<int> owners(static_cast<std::size_t>(frame.Width()) * frame.Height(), 0);
    for (const CaveFramePiece& piece : CaveFramePieces())
    {
        // Checked before the counting, so the indices below stay inside owners.
        if (piece.x < 0 || piece.y < 0 || piece.width < 1 || piece.height < 1 ||
            piece.x + piece.width > frame.Width() || piece.y + piece.height > frame.Height())
            return std::string(piece.path) + " does not lie inside the 1920 by 1080 frame";
        for (int y = piece.y; y < piece.y + piece.height; ++y)
            for (int x = piece.x; x < piece.x + piece.width; ++x)
                ++owners[static_cast<std::size_t>(y) * frame.Width() + x];
    }
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
        {
            const int owner = owners[static_cast<std::size_t>(y) * frame.Width() + x];
            const std::string where = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            // Overlapping pieces would draw their shared rock twice over its soft rim.
            if (owner > 1)
                return "two cave frame pieces overlap" + where;
            if (owner == 0 && frame.At(x, y).a > 0)
                return "the cave frame has rock outside its pieces" + where + ": widen a piece";
        }
    return {};
}

Image MakeVignette()
{
    constexpr int W = 480, H = 270;
    Image image(W, H, {0, 0, 0, 0});
    for (int y = 0; y < H; ++y)
    {
        for (int x = 0; x < W; ++x)
        {
            const float u = (x + 0.5f) / W * 2.0f - 1.0f, v = (y + 0.5f) / H * 2.0f - 1.0f;
            const float r = std::sqrt(u * u * 0.9f + v * v);
            // Clear up to 0.55. The corners lie at about 1.37, past 1.35, and get the full 0.9;
            // the middle of the left or right side (0.95) gets about 0.45.
            image.Put(x, y, {0.0f, 0.0f, 0.01f, 0.9f * SmoothStep(0.55f, 1.35f, r)});
        }
    }
    return image;
}

} // namespace Vesk::AssetGen
