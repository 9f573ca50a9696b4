// How the frame-animation panel shows a sheet's cells.
#include <gtest/gtest.h>

#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

struct CellCase
{
    int width, height;
    unsigned rows, columns, frame;
    float limit;
    glm::vec2 size, topLeft, bottomRight;
};

TEST(AnimationSequencePanel, ACellIsShownAtHalfSizeWithinTheLimitFromItsTopLeftCorner)
{
    const CellCase cases[] = {
        {64, 64, 2, 2, 3, 256.0f, {16, 16}, {0.5f, 0.5f}, {1.0f, 0.0f}},          // bottom-right cell
        {64, 64, 2, 2, 0, 256.0f, {16, 16}, {0.0f, 1.0f}, {0.5f, 0.5f}},          // top-left cell
        {2048, 512, 1, 2, 1, 256.0f, {256, 128}, {0.5f, 1.0f}, {1.0f, 0.0f}},     // scaled down, aspect kept
        {1024, 1024, 4, 4, 5, 128.0f, {128, 128}, {0.25f, 0.75f}, {0.5f, 0.5f}},  // exactly the limit
        {100, 50, 0, 0, 0, 256.0f, {50, 25}, {0.0f, 1.0f}, {1.0f, 0.0f}},         // no rows or columns: one cell
        {0, 0, 2, 2, 1, 256.0f, {0, 0}, {0.5f, 1.0f}, {1.0f, 0.5f}},              // no texture: no size
    };
    for (const CellCase& c : cases)
    {
        const auto view = AnimationSequence::ViewOfCell(c.width, c.height, c.rows, c.columns, c.frame, c.limit);
        EXPECT_EQ(view.size, c.size) << c.width << "x" << c.height << " frame " << c.frame;
        EXPECT_EQ(view.topLeft, c.topLeft) << c.width << "x" << c.height << " frame " << c.frame;
        EXPECT_EQ(view.bottomRight, c.bottomRight) << c.width << "x" << c.height << " frame " << c.frame;
    }
}

} // namespace
} // namespace Vesk
