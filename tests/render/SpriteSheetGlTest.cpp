// Sheet sprites on the screen: which cell a frame shows, and the replacement image for a missing file.
#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "core/Transform.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Rgb;
using Vesk::Test::Sheet;
using Vesk::Test::SpriteObject;

// A 64 by 64 image of four 32-pixel quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right.
std::string WriteQuadrants()
{
    const std::string folder = "build/test-fixtures/render";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Quadrants.png";
    // Starting at 255 leaves alpha opaque everywhere, so the loop only has to set the three colour
    // bytes.
    std::vector<unsigned char> pixels(64 * 64 * 4, 255);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            unsigned char* p = &pixels[(y * 64 + x) * 4];
            const bool right = x >= 32, bottom = y >= 32;
            // Red is on in the red and the white quadrant, green in the right half and blue in the
            // bottom half. Pixel (40, 10) is right but not bottom and gives 0, 255, 0; pixel (40,
            // 40) is both and gives white.
            p[0] = (!right && !bottom) || (right && bottom) ? 255 : 0;
            p[1] = right ? 255 : 0;
            p[2] = bottom ? 255 : 0;
        }
    }
    // The first row in memory is the top row of a PNG, so "bottom" in the loop is the lower half
    // of the picture as seen.
    stbi_write_png(path.c_str(), 64, 64, 4, pixels.data(), 64 * 4);
    return "./" + path;
}

class SpriteSheetGlTest : public Vesk::Test::RenderFixture
{
};

TEST_F(SpriteSheetGlTest, FramesOfATwoByTwoSheetShowItsCellsFromTheTopLeft)
{
    const std::string quadrants = WriteQuadrants();
    const float xs[4] = {-600, -300, 0, 300};
    // The four sprites share the sheet and its grid and differ only in frame and x, so each shows
    // one cell beside the others in a single image.
    for (unsigned frame = 0; frame < 4; ++frame)
        Spawn(SpriteObject("Cell" + std::to_string(frame), xs[frame], 200, 100, 100, "SpriteSheet",
                           Sheet("HUD", 0, quadrants, 2, 2, frame)));
    // The whole image on one cell, drawn the right way up.
    Spawn(SpriteObject("Whole", 0, -200, 128, 128, "SpriteSheet", Sheet("HUD", 0, quadrants, 1, 1, 0)));

    const auto image = StepFrames(2, "sprite-sheet-cells");
    const std::array<int, 3> red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    const std::array<int, 3> cells[4] = {red, green, blue, white};
    for (int frame = 0; frame < 4; ++frame)
    {
        const auto [x, y] = ScreenOf(xs[frame], 200);
        // Nine points are read per cell, up to 40 from the centre of a sprite with half width 50.
        // They cover the cell but stay 10 pixels off its edge, where a neighbouring cell could
        // blend in.
        for (int dx : {-40, 0, 40})
            for (int dy : {-40, 0, 40})
                EXPECT_EQ(Rgb(image, x + dx, y + dy), cells[frame]) << "frame " << frame;
    }
    const auto [cx, cy] = ScreenOf(0, -200);
    // The 64-pixel image is drawn at 128, so each quadrant covers 64 pixels and its middle lies 32
    // from the centre. World y points up and screen rows count down, so minus is the upper half.
    EXPECT_EQ(Rgb(image, cx - 32, cy - 32), red);
    EXPECT_EQ(Rgb(image, cx + 32, cy - 32), green);
    EXPECT_EQ(Rgb(image, cx - 32, cy + 32), blue);
    EXPECT_EQ(Rgb(image, cx + 32, cy + 32), white);
}

TEST_F(SpriteSheetGlTest, AHiddenSpritesImageIsDecodedOnlyOnceItShowsAndIsDrawnRightThen)
{
    const std::string quadrants = WriteQuadrants();
    GameObject* object = Spawn(SpriteObject("Hidden", 0, 0, 128, 128, "SpriteSheet", Sheet("HUD", 0, quadrants, 1, 1, 0)));
    auto* sheet = object->GetComponent<SpriteSheet>();
    // Alpha goes to zero before the first frame is stepped, so the sprite has no chance to be
    // drawn and load its pixels.
    sheet->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    auto image = StepFrames(3);
    const Texture* texture = sheet->SheetSource()->texture;
    ASSERT_NE(texture, nullptr) << "asked for when the object was attached";
    EXPECT_FALSE(texture->Resident()) << "never drawn, never decoded";
    // The width is already right although the pixels are not resident, so code that needs the size
    // does not have to force a decode.
    EXPECT_EQ(texture->width, 64);
    EXPECT_EQ(Rgb(image, 960, 540), (std::array<int, 3>{0, 0, 0}));

    sheet->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    image = StepFrames(2, "sprite-sheet-shown-late");
    // The texture pointer taken earlier is still the one in use: showing the sprite fills the same
    // Texture object instead of replacing it.
    EXPECT_TRUE(texture->Resident());
    EXPECT_EQ(Rgb(image, 960 - 32, 540 - 32), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Rgb(image, 960 + 32, 540 - 32), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Rgb(image, 960 - 32, 540 + 32), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(Rgb(image, 960 + 32, 540 + 32), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(SpriteSheetGlTest, AChangedFrameShowsOnceTheSpriteIsMarkedDirty)
{
    const std::string quadrants = WriteQuadrants();
    GameObject* object = Spawn(SpriteObject("Cell", 0, 0, 100, 100, "SpriteSheet", Sheet("HUD", 0, quadrants, 2, 2, 0)));
    auto image = StepFrames(2);
    ASSERT_EQ(Rgb(image, 960, 540), (std::array<int, 3>{255, 0, 0}));
    auto* sheet = object->GetComponent<SpriteSheet>();
    // Cells count along the rows from the top left, so frame 3 of a 2 by 2 sheet is the white one.
    // The flag has to follow, or the source would keep the cell it was built with.
    sheet->frame = 3;
    sheet->dirty = true;
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960, 540), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(SpriteSheetGlTest, ACloneShowsItsFrameOnlyOnceItsObjectIsAttached)
{
    const std::string quadrants = WriteQuadrants();
    GameObject* original = Spawn(SpriteObject("Original", -200, 0, 100, 100, "SpriteSheet", Sheet("HUD", 0, quadrants, 2, 2, 0)));
    auto* sheet = original->GetComponent<SpriteSheet>();
    // This changes the running frame only. The "Frame" setting the sprite was created with stays
    // 0, and that difference decides what the clone shows.
    sheet->frame = 3;
    sheet->dirty = true;
    StepFrames(2);

    auto* copy = new GameObject(*original);
    // The copy starts with the original's position, so it is moved to the other side, where its
    // pixels can be told from the original's.
    copy->GetComponent<Transform>()->position = {200, 0};
    copy->SetName(Hash_String("Copy"));
    scene->AddObject(copy, false);
    // Not attached, so not started: neither updated nor drawn.
    auto image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 - 200, 540), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Rgb(image, 960 + 200, 540), (std::array<int, 3>{0, 0, 0}));

    // Attaching starts the copy and builds its source from the "Frame" setting, so it shows red,
    // cell 0, while the original goes on showing white.
    copy->AttachComponents();
    image = StepFrames(2, "sprite-sheet-clone");
    EXPECT_EQ(Rgb(image, 960 + 200, 540), (std::array<int, 3>{255, 0, 0})) << "the cell of its \"Frame\", 0";
}

TEST_F(SpriteSheetGlTest, AMissingImageDrawsTheDefaultTexture)
{
    // One HUD unit is one pixel on the 1920 by 1080 screen, so the 64 by 64 sprite shows every texel once.
    Spawn(SpriteObject("Missing", 0, 0, 64, 64, "SpriteSheet",
                       Sheet("HUD", 0, "./tests/fixtures/render/NoSuchImage.png", 1, 1, 0)));
    const auto image = StepFrames(2, "sprite-sheet-missing-image");

    int width = 0, height = 0, channels = 0;
    // This flag is shared by loads made through stb_image, and another loader may have changed it.
    // Row 0 has to be the top row here to match the rows of the screen image.
    stbi_set_flip_vertically_on_load(0);
    // Asking for four channels fixes the stride at 4 bytes a texel, whatever the file itself
    // stores.
    unsigned char* expected = stbi_load("./Kolt_Assets/Debug/Default_Texture.png", &width, &height, &channels, 4);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(width, 64);
    int mismatches = 0;
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // The sprite is centred on (960, 540) with half width 32, so its top left pixel is
            // (928, 508).
            const auto shown = image.At(928 + x, 508 + y);
            const unsigned char* texel = &expected[(y * 64 + x) * 4];
            // The comparison adds 1 for a texel that differs in any colour channel. Counting gives
            // one failure with a total instead of up to 4096 messages; alpha is left out because
            // the screen holds the blended result.
            mismatches += shown[0] != texel[0] || shown[1] != texel[1] || shown[2] != texel[2];
        }
    }
    stbi_image_free(expected);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace Vesk
