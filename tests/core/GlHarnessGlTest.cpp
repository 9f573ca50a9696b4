/*
 * Paints two bands with scissored clears, reads the back buffer through the harness and checks
 * that row 0 of the image is the top one, then saves the picture.
 */
#include <filesystem>

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/GlHarness.hpp"

namespace
{

TEST(GlHarnessGlTest, ReadsTheBackBufferTopRowFirstAndSavesIt)
{
    if (!Vesk::Test::HaveDisplay())
        GTEST_SKIP() << "needs an X display";
    Vesk::Test::GlHarness harness(64, 32);
    ASSERT_TRUE(harness.Ready());
    GLint major = 0, profile = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major, 4);
    EXPECT_TRUE(profile & GL_CONTEXT_CORE_PROFILE_BIT);

    // Red everywhere, green in the bottom 8 rows (GL counts rows from the bottom).
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 8);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const Vesk::Test::Image image = harness.ReadPixels();
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.At(10, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(image.At(10, 31), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    // Green fills GL rows 0 to 7. In an image of 32 rows counted from the top these are rows 31
    // down to 24, so rows 24 and 23 lie on either side of the edge.
    EXPECT_EQ(image.At(63, 24), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(image.At(63, 23), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));

    const std::string path = Vesk::Test::SaveScreenshot(image, "harness-red-over-green");
    ASSERT_FALSE(path.empty());
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    // Comes last, since the content of the back buffer is undefined after a swap.
    harness.Swap();
}

} // namespace
