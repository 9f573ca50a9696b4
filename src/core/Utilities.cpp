/*
 * Pads text to a column width and draws pseudo-random floats. Drawing and reseeding share one
 * function-local generator, so each draw moves the sequence on for the next one.
 */
#include "core/Utilities.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>

namespace Vesk
{

std::string PadText(std::size_t width, const std::string& text, bool leftAlign)
{
    if (text.size() >= width)
        return text;
    const std::string padding(width - text.size(), ' ');
    return leftAlign ? text + padding : padding + text;
}

namespace
{

// RandomRange's generator, seeded from the calendar time in seconds at first use.
std::mt19937& Generator()
{
    static std::mt19937 generator(static_cast<std::uint32_t>(std::time(nullptr)));
    return generator;
}

} // namespace

void SeedRandomRange(std::uint32_t seed) { Generator().seed(seed); }

float RandomRange(float a, float b, bool inclusive)
{
    std::mt19937& generator = Generator();
    const float low = std::min(a, b);
    const float high = inclusive ? b + 1.0f : b;
    const double g1 = static_cast<double>(generator());
    const double g2 = static_cast<double>(generator());
    // Two 32-bit draws form a 64-bit fraction, g2 being its high half: g1 = 0 and g2 = 2^31 give u
    // = 0.5, so bounds 2 and 6 give 4.
    double u = (g1 + g2 * 4294967296.0) / 18446744073709551616.0;
    if (u >= 1.0) // the sum can round up to 2^64
        u = std::nextafter(1.0, 0.0);
    const double v = low + u * (static_cast<double>(high) - low);
    // With inclusive set, bounds 2 and 6 draw from [2, 7), and 6.4 comes out as 6.
    return static_cast<float>(std::min(v, static_cast<double>(std::max(low, b))));
}

} // namespace Vesk
