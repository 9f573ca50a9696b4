// The shipped animatics, each cut onto a page of its own, drawn against the drawing board they were cut
// from (both animatics' regions whole on one page, one skeleton with both clips, made here by assetgen's
// own code): the frames of each clip, at times through it, must come out the same.
//
// Textures are sampled nearest, so a frame is the board's pixel for pixel except where a pixel's centre
// falls on the edge between two texels, within the float noise of the texture coordinates: which of the two
// texels it takes there depends on where the region lies on its page. The sky and the dawn (gradients of
// 256 texels stretched over 1100 pixels) meet that on whole rows, where neighbouring texels differ by a
// level or two; a part that turns or moves meets it at a pixel now and then. So a frame may differ from the
// board's by at most two levels in a few rows' worth of pixels, and by more in a few single pixels that
// each took a neighbour's colour. A region misplaced by a pixel, cut short, or left out changes far more.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../../tools/assetgen/Animatics.hpp"
#include "platform/spine/Spine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

const std::string BoardFolder = "build/test-fixtures/animatics/";
const std::string ShippedFolder = "./Kolt_Assets/Art_Assets/Menu/";

struct Animatic
{
    const char* files; // under Art_Assets/Menu/
    const char* clip;
    std::vector<float> times;
};

const Animatic Opening{"Opening_Animatic",
                       "Opening_Animatic_01",
                       {0.0f, 0.5f, 1.3f, 2.6f, 4.1f, 5.0f, 6.4f, 7.3f, 7.75f, 8.6f}};
const Animatic Closing{"Closing_Animatic",
                       "Closing_Animatic_Anim_01",
                       {0.0f, 0.7f, 1.4f, 3.2f, 4.7f, 6.2f, 7.1f, 8.4f, 9.9f, 10.7f}};

// The largest difference of red, green and blue.
int Distance(const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b)
{
    return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// How a frame differs from the board's: pixels off by a level or two, pixels that took the colour of one
// of their neighbours in the board's frame, and pixels of a colour found nowhere near (the first of them).
struct Differences
{
    int slight = 0, flipped = 0, foreign = 0;
    int foreignX = -1, foreignY = -1;
};

Differences Compare(const Vesk::Test::Image& want, const Vesk::Test::Image& got)
{
    const auto nearby = [&](int x, int y, const std::array<std::uint8_t, 4>& colour) {
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, want.height - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, want.width - 1); ++nx)
                if (Distance(want.At(nx, ny), colour) <= 2)
                    return true;
        return false;
    };
    Differences found;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x)
        {
            const int difference = Distance(want.At(x, y), got.At(x, y));
            if (difference == 0)
                continue;
            if (difference <= 2)
                ++found.slight;
            else if (nearby(x, y, got.At(x, y)))
                ++found.flipped;
            else if (found.foreign++ == 0)
                found.foreignX = x, found.foreignY = y;
        }
    return found;
}

class AnimaticsGlTest : public Vesk::Test::RenderFixture
{
protected:
    // The board's files, written once for the suite. Each is written aside and then renamed into place,
    // so that a test program running beside this one never reads a file half written.
    static void SetUpTestSuite()
    {
        std::filesystem::create_directories(BoardFolder);
        const std::string aside = ".part" + std::to_string(getpid());
        ASSERT_TRUE(AssetGen::MakeAnimaticsPage().WritePng(BoardFolder + "Animatics.png" + aside));
        std::ofstream(BoardFolder + "Animatics.txt" + aside, std::ios::binary) << AssetGen::MakeAnimaticsAtlas();
        std::ofstream(BoardFolder + "Animatics.json" + aside, std::ios::binary) << AssetGen::MakeAnimaticsSkeleton();
        for (const char* file : {"Animatics.png", "Animatics.txt", "Animatics.json"})
            std::filesystem::rename(BoardFolder + file + aside, BoardFolder + file);
    }

    // The "Animatic" object as the scenes place it (HUD, the view's centre, its own size), hidden.
    GameObject* SpawnAnimatic(const std::string& name, const std::string& root)
    {
        const json spine{{"LayerType", "HUD"}, {"LayerPrecedence", 40}, {"Shader", "Texture"}, {"Scalar", 1.0},
                         {"SpineAtlas", root + ".txt"}, {"SpineJSON", root + ".json"}};
        GameObject* object = Spawn(Vesk::Test::SpriteObject(name, 0.0f, 0.0f, 1.0f, 1.0f, "SpriteSpine", spine));
        if (object)
            SpriteOf(object)->SetEnabled(false);
        return object;
    }

    static SpriteSpine* SpriteOf(GameObject* object)
    {
        return static_cast<SpriteSpine*>(object->FindComponent(Hash_String("Sprite")));
    }

    // One frame with only this animatic shown, its clip at the given time.
    Vesk::Test::Image FrameAt(GameObject* object, const char* clip, float time, const std::string& screenshot = "")
    {
        SpriteSpine* sprite = SpriteOf(object);
        sprite->SetEnabled(true);
        // Set afresh each time: a clip set over another mixes in the pose it had.
        spAnimationState_clearTracks(sprite->SpineSource()->state);
        EXPECT_TRUE(sprite->SpineSource()->SetAnimation(clip, false)) << clip;
        // The frame's own step comes on top; the same for every skeleton drawn.
        spAnimationState_getCurrent(sprite->SpineSource()->state, 0)->trackTime = time;
        // The first frame after a sprite is shown again may still draw its pose from before; the second
        // draws the time set, two frame steps on, as for every skeleton compared.
        const Vesk::Test::Image image = StepFrames(2, screenshot);
        sprite->SetEnabled(false);
        return image;
    }

    void ExpectTheBoardsFrames(const Animatic& animatic)
    {
        GameObject* board = SpawnAnimatic("Board", BoardFolder + "Animatics");
        GameObject* shipped = SpawnAnimatic("Shipped", ShippedFolder + animatic.files);
        ASSERT_NE(board, nullptr);
        ASSERT_NE(shipped, nullptr);
        std::vector<double> brightness;
        for (std::size_t i = 0; i < animatic.times.size(); ++i)
        {
            const float time = animatic.times[i];
            SCOPED_TRACE(std::string(animatic.clip) + " at " + std::to_string(time) + " s");
            // Two of the frames saved to be looked at, from both sources.
            const bool keep = i == 3 || i == 7;
            const std::string name = std::string("animatic-") + animatic.files + "-" + std::to_string(i);
            const Vesk::Test::Image want = FrameAt(board, animatic.clip, time, keep ? name + "-board" : "");
            const Vesk::Test::Image got = FrameAt(shipped, animatic.clip, time, keep ? name : "");
            ASSERT_EQ(got.width, want.width);
            ASSERT_EQ(got.height, want.height);
            const Differences found = Compare(want, got);
            EXPECT_EQ(found.foreign, 0) << "pixels take a colour the board's frame has nowhere near them, the first at ("
                                        << found.foreignX << ", " << found.foreignY << ")";
            EXPECT_LE(found.flipped, 16) << "pixels take a neighbour's colour";
            EXPECT_LE(found.slight, 4 * want.width) << "pixels differ by a level or two";
            brightness.push_back(want.Brightness(0, 0, want.width, want.height));
        }
        EXPECT_TRUE(RendererTraces().empty()) << RendererTraces().front();
        // Each clip opens and ends in black and shows its scene in between, so the frames compared are not
        // all alike.
        EXPECT_LT(brightness.front(), 2.0) << "the first frame is black";
        EXPECT_GT(*std::max_element(brightness.begin(), brightness.end()), 25.0) << "the scene shows";
    }
};

TEST_F(AnimaticsGlTest, TheOpeningCutOntoItsOwnPageLooksAsOnTheBoard) { ExpectTheBoardsFrames(Opening); }

TEST_F(AnimaticsGlTest, TheClosingCutOntoItsOwnPageLooksAsOnTheBoard) { ExpectTheBoardsFrames(Closing); }

} // namespace
} // namespace Vesk
