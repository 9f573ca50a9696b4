#pragma once

#include <cstdint>
#include <string>

namespace Vesk
{

// The text padded with spaces to at least width characters: the text first when leftAlign is set, last
// otherwise. A text as long as the width or longer comes back unchanged.
std::string PadText(std::size_t width, const std::string& text, bool leftAlign);

// A float from one process-wide Mersenne Twister seeded from the clock at first use. With a <= b it is
// uniform in [a, b); with inclusive set it is drawn from [a, b + 1) and clamped to b, so for integer
// bounds its integer part is uniform over a..b. With a > b the result is b. Main thread only.
float RandomRange(float a, float b, bool inclusive);

// Restarts RandomRange's generator from the seed, so that the draws after it are the same in every run
// (tests do, to replay a sequence; the game keeps the clock's seed). Main thread only.
void SeedRandomRange(std::uint32_t seed);

} // namespace Vesk
