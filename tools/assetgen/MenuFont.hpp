#pragma once

#include <functional>
#include <string>

#include "Image.hpp"
#include "Shapes.hpp"

namespace Vesk::AssetGen
{

// The menus' lettering: a stroked capital font (A to Z, 0 to 9 and . , : ' ? ! - + / ( ) and space,
// lower case drawn as capitals) on a grid 100 units high, drawn from distance fields in the splash title's
// warm style. Text is laid out on one line, centred on a point.
enum class TextLook
{
    Ember,     // molten gold over orange with a dark outline and an ember glow (titles, highlighted items)
    Bronze,    // cooled dark bronze, outlined, no glow (items not highlighted)
    Parchment  // pale warm ivory with a thin dark outline and a faint glow (body text)
};

// A signed distance in pixels (negative inside) at a point of the image.
using Field2D = std::function<float(Point)>;

struct TextStyle
{
    float capHeight = 40.0f;  // pixels from the baseline to the top of a capital
    float weight = 1.0f;      // stroke thickness against the regular stroke
    TextLook look = TextLook::Ember;
    float glow = 1.0f;        // how far and how bright the ember glow reaches (Ember and Parchment)
    float spacing = 1.0f;     // gap between letters against the regular gap
};

// The width in pixels of the text's ink (without the outline and glow).
float TextWidth(const std::string& text, const TextStyle& style);
// The largest cap height, at most the style's, at which the text's ink fits in maxWidth pixels.
float FitCapHeight(const std::string& text, const TextStyle& style, float maxWidth);
// Paints a shape given by its signed distance (pixels, negative inside) over the box x0..x1, y0..y1 of the
// image in the style's look: glow, outline and shaded metal, the metal's gradient running from the foot
// (y = top + height) to the top.
void DrawShape(Image& image, const Field2D& distance, int x0, int y0, int x1, int y1, float top, float height,
               const TextStyle& style);
// Paints the text over the image, its ink centred on (x, y) (pixels, y down), the middle of the capitals
// on y.
void DrawText(Image& image, const std::string& text, Point centre, const TextStyle& style);

} // namespace Vesk::AssetGen
