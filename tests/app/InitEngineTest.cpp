#include <string>

#include <gtest/gtest.h>

#include "app/InitEngine.hpp"

namespace
{

struct SizingCase
{
    int modeWidth, modeHeight;
    int width, height;
    float viewHeight;
};

void PrintTo(const SizingCase& c, std::ostream* out) { *out << c.modeWidth << "x" << c.modeHeight; }

class WindowSizingTest : public ::testing::TestWithParam<SizingCase>
{
};

TEST_P(WindowSizingTest, GivesTheLargestSixteenByNineArea)
{
    const SizingCase& c = GetParam();
    const Vesk::WindowArea area = Vesk::LargestSixteenByNine(c.modeWidth, c.modeHeight);
    EXPECT_EQ(area.width, c.width);
    EXPECT_EQ(area.height, c.height);
    EXPECT_FLOAT_EQ(area.viewHeight, c.viewHeight);
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowSizingTest,
                         ::testing::Values(SizingCase{1920, 1080, 1920, 1080, 1080.0f},
                                           SizingCase{1920, 1200, 1920, 1080, 1080.0f}, // too tall: width decides
                                           SizingCase{1280, 1024, 1280, 720, 720.0f},
                                           SizingCase{1366, 768, 1365, 768, 768.0f}, // cut to whole pixels
                                           SizingCase{2560, 1080, 1920, 1080, 1080.0f}, // too wide: height decides
                                           SizingCase{3840, 2160, 3840, 2160, 2160.0f},
                                           SizingCase{1024, 768, 1024, 576, 576.0f}),
                         [](const ::testing::TestParamInfo<SizingCase>& info) {
                             return "Mode" + std::to_string(info.param.modeWidth) + "x" +
                                    std::to_string(info.param.modeHeight);
                         });

} // namespace
