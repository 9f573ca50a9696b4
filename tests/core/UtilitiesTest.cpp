/*
 * Checks text padding against a table and random draws by their bounds, spread and repeatability.
 * The spread test counts many draws per whole number and accepts a tolerance, while the bounds are
 * checked on each draw. Seeding changes state that later draws share, so the seed test reseeds
 * before each series it compares.
 */
#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "core/Utilities.hpp"

namespace Vesk
{
namespace
{

TEST(PadText, PadsToTheWidth)
{
    struct Case
    {
        std::size_t width;
        std::string text;
        bool left;
        std::string expected;
    };
    // With left set the blanks follow the text, otherwise they precede it. Text wider than the
    // width is returned whole, not cut.
    const Case cases[] = {
        {6, "ab", true, "ab    "}, {6, "ab", false, "    ab"}, {1, "abc", true, "abc"},
        {3, "abc", false, "abc"},   {2, "", true, "  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadText(c.width, c.text, c.left), c.expected) << c.width << " " << c.text;
}

TEST(RandomRange, ExclusiveStaysBelowTheUpperBound)
{
    for (int i = 0; i < 10000; ++i)
    {
        const float v = RandomRange(-2.0f, 3.0f, false);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
    }
}

TEST(RandomRange, InclusiveCoversEveryIntegerEvenly)
{
    std::array<int, 4> counts{};
    constexpr int draws = 40000;
    int exactlyThree = 0;
    for (int i = 0; i < draws; ++i)
    {
        const float v = RandomRange(0.0f, 3.0f, true);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 3.0f);
        // The cast truncates, so 2.9 would count as 2 and only a draw of 3.0 reaches the last
        // slot. The assertions above keep the index within the array.
        ++counts[static_cast<int>(v)];
        exactlyThree += v == 3.0f;
    }
    for (int n : counts)
        EXPECT_NEAR(n, draws / 4, draws / 40); // within 10% of a quarter
    EXPECT_EQ(exactlyThree, counts[3]);        // every draw of 3 is clamped to exactly 3.0
}

TEST(RandomRange, ASeedRepeatsTheDrawsAfterIt)
{
    const auto draws = [](std::uint32_t seed) {
        SeedRandomRange(seed);
        std::array<float, 8> values{};
        for (float& v : values)
            v = RandomRange(-100.0f, 100.0f, false);
        return values;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(RandomRange, DegenerateBounds)
{
    EXPECT_EQ(RandomRange(5.0f, 5.0f, false), 5.0f);
    for (int i = 0; i < 100; ++i)
    {
        // With reversed bounds the second argument is the result, whichever mode is used.
        EXPECT_EQ(RandomRange(7.0f, 2.0f, false), 2.0f);
        EXPECT_EQ(RandomRange(7.0f, 2.0f, true), 2.0f);
    }
}

} // namespace
} // namespace Vesk
