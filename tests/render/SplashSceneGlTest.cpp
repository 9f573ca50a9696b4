// The shipped splash and loading screens (the pack's own scene files read by the real scene reader),
// lit by real lights: a glowing lantern in a dark cave, with bloom around its flame; and the cave frame
// of the splash screen and the main menu, whose pieces must make one picture.
#include <algorithm>
#include <filesystem>

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include "core/LightingSettings.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "core/Transform.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Light.hpp"
#include "render/ManagerLighting.hpp"
#include "render/SpriteSheet.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Shape;
using Vesk::Test::Sheet;
using Vesk::Test::SpriteObject;

// A piece of the cave frame as a scene places it: its image and its rectangle in the 1920 by 1080 view
// (pixels, top row 0).
struct FramePiece
{
    std::string texture;
    float left, top, width, height;
    bool operator==(const FramePiece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FramePiece& piece)
{
    return out << piece.texture << " at (" << piece.left << ", " << piece.top << ") " << piece.width << " by "
               << piece.height;
}

class SplashSceneGlTest : public Vesk::Test::RenderFixture
{
protected:
    void Load(const char* archetypes, const char* level) { ShowSceneFiles(SerialSystem::DataFolder, archetypes, level); }

    int Lights()
    {
        int count = 0;
        for (GameObject* object : files.Front().objects)
            count += object->GetComponent<Light>() ? 1 : 0;
        return count;
    }

    // The finished light map's red channel at a screen pixel (top row 0).
    static float FinishedLight(int x, int y)
    {
        const Framebuffer* output = LightingManager()->LightMap();
        float texel[4] = {0, 0, 0, 0};
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, output->Handle());
        const int tx = x * output->Width() / 1920, ty = (1079 - y) * output->Height() / 1080;
        glReadPixels(tx, ty, 1, 1, GL_RGBA, GL_FLOAT, texel);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
        return texel[0];
    }

    // The cave frame's pieces among the shown scene's objects, in their order.
    std::vector<FramePiece> FramePieces()
    {
        std::vector<FramePiece> pieces;
        for (GameObject* object : files.Front().objects)
        {
            const auto* sheet = object->GetComponent<SpriteSheet>();
            const auto* at = object->GetComponent<Transform>();
            if (!sheet || !at || sheet->texture->str().find("/Cave_Frame") == std::string::npos)
                continue;
            pieces.push_back({sheet->texture->str(), 960.0f + *at->x - *at->width / 2.0f,
                              540.0f - *at->y - *at->height / 2.0f, *at->width, *at->height});
        }
        return pieces;
    }
};

bool Overlap(const FramePiece& a, const FramePiece& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// The pieces' texels put together at their places in one 1920 by 1080 picture (RGBA, top row first),
// transparent elsewhere; empty when a piece's image cannot be read.
std::vector<unsigned char> WholeFrame(const std::vector<FramePiece>& pieces)
{
    std::vector<unsigned char> whole(1920 * 1080 * 4, 0);
    stbi_set_flip_vertically_on_load(0); // the renderer leaves it on for its uploads
    for (const FramePiece& piece : pieces)
    {
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load(piece.texture.c_str(), &width, &height, &channels, 4);
        if (!pixels)
            return {};
        for (int y = 0; y < height; ++y)
            std::copy_n(pixels + y * width * 4, width * 4,
                        whole.data() + ((static_cast<int>(piece.top) + y) * 1920 + static_cast<int>(piece.left)) * 4);
        stbi_image_free(pixels);
    }
    return whole;
}

TEST_F(SplashSceneGlTest, TheSplashScreenShowsTheTitleAndTheLanternInTheCave)
{
    Load("SplashScreenArch.json", "SplashScreen.json");
    ASSERT_EQ(files.Front().objects.size(), 36u); // the picture and "SplashFlow", which leads on to the menu
    const auto image = StepFrames(3, "splash-screen");
    EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();

    // The title glows above, the lantern's light pools below it, the corners stay dark.
    const double title = Brightness(image, 700, 230, 1220, 350);
    const double lantern = Brightness(image, 900, 600, 1020, 760);
    const double corner = Brightness(image, 0, 0, 160, 120);
    EXPECT_GT(title, 60.0);
    EXPECT_GT(lantern, 80.0);
    EXPECT_LT(corner, 20.0);
    // The flame burns white-hot in a warm glow.
    const auto flame = image.At(960, 730);
    EXPECT_GT(std::min({flame[0], flame[1], flame[2]}), 160);
    const auto glow = image.At(860, 640);
    EXPECT_GT(glow[0], glow[2] + 40);
}

TEST_F(SplashSceneGlTest, TheCaveFramePiecesMeetWithoutASeamOrAGap)
{
    Load("SplashScreenArch.json", "SplashScreen.json");
    const std::vector<FramePiece> pieces = FramePieces();
    ASSERT_GE(pieces.size(), 4u);
    Load("MainMenuArch.json", "MainMenu.json");
    EXPECT_EQ(FramePieces(), pieces) << "the main menu's frame is the splash screen's";

    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        const FramePiece& piece = pieces[i];
        SCOPED_TRACE(::testing::PrintToString(piece));
        // One texel a pixel, on whole pixels, inside the view: nothing is resampled.
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info(piece.texture.c_str(), &width, &height, &channels));
        EXPECT_EQ(piece.width, static_cast<float>(width));
        EXPECT_EQ(piece.height, static_cast<float>(height));
        EXPECT_EQ(piece.left, std::floor(piece.left));
        EXPECT_EQ(piece.top, std::floor(piece.top));
        EXPECT_TRUE(piece.left >= 0.0f && piece.top >= 0.0f && piece.left + piece.width <= 1920.0f &&
                    piece.top + piece.height <= 1080.0f);
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_FALSE(Overlap(piece, pieces[j])) << "overlaps " << pieces[j];
    }
    const std::vector<unsigned char> frame = WholeFrame(pieces);
    ASSERT_FALSE(frame.empty());
    // Rock all round the view's edge: no piece is missing there or pulled in from it.
    int open = 0;
    for (int x = 0; x < 1920; ++x)
        open += (frame[x * 4 + 3] < 255) + (frame[(1079 * 1920 + x) * 4 + 3] < 255);
    for (int y = 0; y < 1080; ++y)
        open += (frame[y * 1920 * 4 + 3] < 255) + (frame[(y * 1920 + 1919) * 4 + 3] < 255);
    EXPECT_EQ(open, 0) << "pixels of the view's edge are not opaque rock";
    std::filesystem::create_directories("build/test-fixtures/render");
    const std::string whole = "./build/test-fixtures/render/Cave_Frame_Whole.png";
    ASSERT_TRUE(stbi_write_png(whole.c_str(), 1920, 1080, 4, frame.data(), 1920 * 4));

    // Over a bright wall, unlit, the pieces against the same texels drawn as one picture: a gap between
    // two pieces would let the wall through, an overlap darken the soft rim it covers twice.
    shown = scene.get();
    Spawn(SpriteObject("Wall", 0, 0, 1920, 1080, "SpriteShape", Shape("HUD", 0, {0.9f, 0.75f, 0.5f, 1.0f})));
    GameObject* one = Spawn(SpriteObject("Whole", 0, 0, 1920, 1080, "SpriteSheet", Sheet("HUD", 4, whole, 1, 1, 0)));
    std::vector<SpriteSheet*> sheets;
    for (const FramePiece& piece : pieces)
    {
        GameObject* object = Spawn(SpriteObject("Piece", piece.left + piece.width / 2.0f - 960.0f,
                                                540.0f - piece.top - piece.height / 2.0f, piece.width,
                                                piece.height, "SpriteSheet", Sheet("HUD", 4, piece.texture, 1, 1, 0)));
        sheets.push_back(object->GetComponent<SpriteSheet>());
        sheets.back()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    const auto picture = StepFrames(3, "cave-frame-whole");
    one->GetComponent<SpriteSheet>()->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    for (SpriteSheet* sheet : sheets)
        sheet->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    const auto joined = StepFrames(3, "cave-frame-pieces");
    EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();

    ASSERT_EQ(joined.width, picture.width);
    const int w = picture.width, h = picture.height;
    EXPECT_GT(picture.Brightness(w / 4, h / 4, w * 3 / 4, h * 3 / 4), 150.0) << "the wall shows in the middle";
    EXPECT_LT(picture.Brightness(0, 0, w / 40, h / 40), 40.0) << "rock in the corner";
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const auto a = picture.At(x, y), b = joined.At(x, y);
            if (std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) <= 2)
                continue;
            if (differing++ == 0)
                firstX = x, firstY = y;
        }
    EXPECT_EQ(differing, 0) << "pixels differ from the whole picture, the first at (" << firstX << ", " << firstY << ")";
}

TEST_F(SplashSceneGlTest, TheLoadingScreenIsAGlowingLanternMarkOnTheHud)
{
    Load("LoadingArch.json", "Loading.json");
    const auto image = StepFrames(3, "loading-screen");
    EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();
    EXPECT_GT(Brightness(image, 1700, 880, 1780, 960), 60.0);
    EXPECT_LT(Brightness(image, 0, 0, 1400, 700), 12.0);
}

TEST_F(SplashSceneGlTest, TheLitSplashIsADarkCaveAroundAGlowingLantern)
{
    Load("SplashScreenArch.json", "SplashScreen.json");
    EXPECT_EQ(Lights(), 3);
    EXPECT_FLOAT_EQ(LightingSettings::Get().ambient, 0.1f);
    const auto image = StepFrames(4, "lit-splash");
    EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();

    // Light pools around the lantern and falls off into the dark cave.
    const double lantern = Brightness(image, 760, 560, 900, 700);
    const double middle = Brightness(image, 400, 600, 520, 700);
    const double corner = Brightness(image, 40, 900, 200, 1040);
    EXPECT_GT(lantern, 90.0);
    EXPECT_GT(lantern, middle + 25.0);
    EXPECT_GT(middle, corner);
    EXPECT_LT(corner, 25.0);
    // The flame's light is above the bloom cutoff and blooms beyond the lantern; the corner sits at the
    // ambient level.
    EXPECT_GT(FinishedLight(960, 726), 1.2f);
    EXPECT_NEAR(FinishedLight(60, 1000), 0.1f, 0.05f);
    // The title stays readable.
    EXPECT_GT(Brightness(image, 700, 230, 1220, 350), 60.0);
}

TEST_F(SplashSceneGlTest, TheLitLoadingScreenIsALanternLightingTheCaveCorner)
{
    Load("LoadingArch.json", "Loading.json");
    EXPECT_EQ(Lights(), 2);
    const auto image = StepFrames(4, "lit-loading");
    EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();
    const double lantern = Brightness(image, 1700, 880, 1780, 960);
    const double nearby = Brightness(image, 1500, 700, 1600, 800);
    const double far = Brightness(image, 100, 100, 700, 500);
    EXPECT_GT(lantern, 60.0);
    EXPECT_GT(nearby, far + 10.0);
    EXPECT_LT(far, 12.0);
}

} // namespace
} // namespace Vesk
