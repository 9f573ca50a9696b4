// The light pass read back from its targets and from the screen: ambient level, target sizes, light
// placement, blend groups, bloom and the GL state the pass leaves for the sprite pass.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "app/MainLoop.hpp"
#include "core/LightingSettings.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "core/Transform.hpp"
#include "core/WindowSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Light.hpp"
#include "render/ManagerLighting.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Sheet;
using Vesk::Test::SpriteObject;
using json = nlohmann::json;

// A texture without falloff: a light using it is at full strength right up to its edges, so texels
// can be compared with plain sums of tints. It also serves as the white sheet of the backdrop
// sprite.
const std::string SolidLight = "tests/fixtures/render/Solid_Light.png";
const std::string SoftLight = "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png";

// The float texels of a target, bottom row first.
struct Texels
{
    int width = 0;
    int height = 0;
    std::vector<float> rgba;

    std::array<float, 4> At(int x, int y) const
    {
        // Four floats a texel, row after row without gaps. There is no range check, so x and y
        // must lie inside the target.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Copies a target's colour texture into memory. A null target gives an empty result of size 0 by
// 0, so callers that index into it should check the size first.
Texels Read(const Framebuffer* target)
{
    Texels texels;
    if (!target)
        return texels;
    texels.width = target->Width();
    texels.height = target->Height();
    texels.rgba.resize(static_cast<std::size_t>(texels.width) * texels.height * 4);
    // The texture is bound on unit 0, which stays the active unit afterwards with no 2D texture
    // bound. Unit 1, where the light map sits, is left alone.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target->Texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading as floats keeps values above 1 and below 0, which the bloom and subtract tests
    // depend on. The call also waits for the drawing that is still pending.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, texels.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// Describes an object carrying one light. Its 40 by 10 transform does not decide how large the
// light is; Strength does, as the side of the lit square in world units.
json LightObject(const std::string& name, float x, float y, float strength, const std::string& blend,
                 std::array<float, 4> tint, const std::string& texture = SolidLight)
{
    // An object with neither sprite nor collider is visible (so updated) only when exempt from culling.
    return {{"Name", name},
            {"EditorType", json::array()},
            {"Override", true},
            {"Transform", {{"X", x}, {"Y", y}, {"Width", 40.0}, {"Height", 10.0}}},
            {"Light",
             {{"Strength", strength},
              {"Texture", texture},
              {"Blend_Type", blend},
              {"R", tint[0]},
              {"G", tint[1]},
              {"B", tint[2]},
              {"A", tint[3]}}}};
}

class LightingGlTest : public Vesk::Test::RenderFixture
{
protected:
    void TearDown() override
    {
        // Counted before the base class tears down. A test that never built the engine has set no
        // uniforms, so there is nothing to check.
        if (engineBuilt)
        {
            EXPECT_EQ(UniformTraces(), 0) << "a uniform the light pass sets is not active";
        }
        RenderFixture::TearDown();
    }

    int UniformTraces() const
    {
        int count = 0;
        // Searching backwards from position 0 can match only at the very start, so this counts the
        // traces that begin with the phrase.
        for (const auto& trace : traces->Traces())
            count += trace.text.rfind("Uniform variable", 0) == 0 ? 1 : 0;
        return count;
    }

    // No ambient, no bloom, no colour correction: a fully lit white sprite shows the light map as is.
    static void PlainLight(float ambient = 0.0f, bool bloom = false)
    {
        // The settings are shared rather than owned by one light or manager, so they must be set
        // before the frames that are read back. With gamma and exposure off, a light level of 0.5
        // reaches the screen as about 128 of 255.
        LightingSettings::Change([&](LightingSettings& s) {
            s.ambient = ambient;
            s.bloom = bloom;
            s.gammaOn = false;
            s.exposureOn = false;
        });
    }

    // A white sheet sprite over the whole screen, fully lit.
    void LitBackdrop()
    {
        json sheet = Sheet("Background", 0, SolidLight, 1, 1, 0);
        // At full object light the sprite's brightness comes from the light map, so a screen pixel
        // can stand in for the map texel behind it.
        sheet["ObjectLight"] = 1.0;
        Spawn(SpriteObject("Backdrop", 0, 0, 1920, 1080, "SpriteSheet", sheet));
    }

    // A world point's texel in the light map (camera at the origin, one unit a pixel on a 1920 by 1080
    // window).
    static std::array<int, 2> TexelOf(const Texels& map, float x, float y)
    {
        // The world's x from -960 to 960 is spread over the map's width and y from -540 to 540
        // over its height, with row 0 at the bottom. The origin falls on texel (960, 527) of a
        // 1920 by 1055 map. A point at x = 960 would give column 1920, one past the end, so points
        // must stay below the upper limits.
        return {static_cast<int>((x + 960.0f) / 1920.0f * map.width),
                static_cast<int>((y + 540.0f) / 1080.0f * map.height)};
    }

};

TEST_F(LightingGlTest, WithNoLightsEveryTexelOfTheFinishedMapIsTheAmbientLevel)
{
    LightingSettings::Change([](LightingSettings& s) {
        s.ambient = 0.45f;
        s.bloom = true;
    });
    Step();
    Step();
    ManagerLighting* lighting = LightingManager();
    for (const Framebuffer* target : {lighting->LightMap()})
    {
        const Texels texels = Read(target);
        ASSERT_EQ(texels.width, 1920);
        // The map is 25 rows shorter than the 1080 pixel window, the same reduction that the blur
        // sizes start from.
        ASSERT_EQ(texels.height, 1055);
        // Deviating texels are counted and checked once, so a wrong map gives one failure rather
        // than up to two million.
        int off = 0;
        for (int y = 0; y < texels.height; ++y)
            for (int x = 0; x < texels.width; ++x)
            {
                const auto t = texels.At(x, y);
                off += (std::abs(t[0] - 0.45f) > 1e-3f || std::abs(t[1] - 0.45f) > 1e-3f ||
                        std::abs(t[2] - 0.45f) > 1e-3f || t[3] != 1.0f)
                           ? 1
                           : 0;
            }
        EXPECT_EQ(off, 0);
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(traces->Traces().empty()) << traces->Traces().front().text;
}

TEST_F(LightingGlTest, TargetSizesFollowTheWindowAndDownsampling)
{
    struct Case
    {
        float downsampling;
        int width, height;
    };
    // Below 1 counts as 1; a huge factor still leaves one texel.
    const Case cases[] = {{4.0f, 480, 263}, {2.0f, 960, 527}, {1.0f, 1920, 1055}, {0.5f, 1920, 1055},
                          {0.0f, 1920, 1055}, {-3.0f, 1920, 1055}, {100000.0f, 1, 1}, {NAN, 1920, 1055}};
    ManagerLighting* lighting = LightingManager();
    for (const Case& c : cases)
    {
        // The new factor takes effect when the next frame is drawn, so the sizes are read after
        // the step.
        LightingSettings::Change([&](LightingSettings& s) { s.downsampling = c.downsampling; });
        Step();
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(lighting->Blur(i)->Width(), c.width) << c.downsampling;
            EXPECT_EQ(lighting->Blur(i)->Height(), c.height) << c.downsampling;
        }
        EXPECT_EQ(lighting->LightMap()->Width(), 1920);
        EXPECT_EQ(lighting->LightMap()->Height(), 1055);
        // The bright parts' target is just what the first blur pass reads.
        const BloomLayout layout = BloomLayoutFor(1920, 1055, c.width, c.height);
        EXPECT_EQ(lighting->Bright()->Width(), layout.width) << c.downsampling;
        EXPECT_EQ(lighting->Bright()->Height(), layout.height) << c.downsampling;
        // The bright target is already reduced in height, to at most one row more than the blur
        // target. At factor 1 that would allow 1056 rows, so the map's own 1055 is the limit
        // there.
        EXPECT_LE(lighting->Bright()->Height(), std::min(c.height + 1, 1055)) << c.downsampling;
    }

    // The blur targets follow the window (the light map keeps its creation size).
    LightingSettings::Change([](LightingSettings& s) { s.downsampling = 4.0f; });
    // The window size is shared by everything that draws, so it is saved here and put back before
    // the last step.
    const int width = ScreenWidth(), height = ScreenHeight();
    ScreenWidth() = 1280;
    ScreenHeight() = 745;
    lighting->Draw();
    // 1280 / 4 = 320 for the width, and (745 - 25) / 4 = 180 for the height.
    EXPECT_EQ(lighting->Blur(0)->Width(), 320);
    EXPECT_EQ(lighting->Blur(1)->Height(), 180);
    EXPECT_EQ(lighting->LightMap()->Width(), 1920);
    ScreenWidth() = width;
    ScreenHeight() = height;
    Step();
    EXPECT_EQ(lighting->Blur(0)->Width(), 480);
    EXPECT_EQ(lighting->Blur(1)->Height(), 263);
}

TEST_F(LightingGlTest, GoingBackToTheBlurSizeBeforeReusesTheBloomTargets)
{
    ManagerLighting* lighting = LightingManager();
    // The bloom's targets: the bright parts' and the two blur targets.
    const auto targets = [&] {
        // Targets are compared by address: equal pointers mean that the same objects are in use
        // again, not merely targets of equal size.
        return std::array<const Framebuffer*, 3>{lighting->Bright(), lighting->Blur(0), lighting->Blur(1)};
    };
    const auto use = [&](float downsampling) {
        // Changing the setting does nothing by itself; the step draws a frame, and that is when
        // the targets are swapped or resized.
        LightingSettings::Change([&](LightingSettings& s) { s.downsampling = downsampling; });
        Step();
    };
    use(4.0f);
    const auto small = targets();
    use(2.0f);
    const auto large = targets();
    EXPECT_NE(large[0], small[0]);
    EXPECT_NE(large[1], small[1]);
    EXPECT_EQ(lighting->Blur(0)->Width(), 960);
    use(4.0f);
    // Returning to factor 4 brings back the very objects from the first round, so two sets are
    // kept alive side by side.
    EXPECT_EQ(targets(), small);
    EXPECT_EQ(lighting->Blur(1)->Width(), 480);
    use(2.0f);
    EXPECT_EQ(targets(), large);
    // A third size takes over the spare set rather than making a third.
    use(3.0f);
    // The set for factor 2 is in use at this moment, so the one for factor 4 is resized: 1920 / 3
    // = 640, and 1055 / 3 = 351.67 is cut to 351. The factor 2 set stays intact for the switch
    // that follows.
    EXPECT_EQ(targets(), small);
    EXPECT_EQ(lighting->Blur(0)->Width(), 640);
    EXPECT_EQ(lighting->Blur(1)->Height(), 351);
    use(2.0f);
    EXPECT_EQ(targets(), large);
    EXPECT_NE(lighting->Blur(0)->Handle(), 0u);
}

TEST_F(LightingGlTest, ALevelsAmbientAppliesAndItsGammaDoesNot)
{
    const std::filesystem::path folder = "build/test-fixtures/lighting/";
    // Opening an output file does not create its folders, so they must exist before the level is
    // written.
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the level is
    // completely on disk before it is loaded.
    std::ofstream(folder / "Dim_Level.json") << json{
        {"LightLevels",
         {{"Ambient", 0.6}, {"Gamma", 2.5}, {"Bloom", false}, {"Exposure", 1.0}, {"BlurPasses", 2},
          {"BloomCuttoff", 1.2}, {"Downsampling", 4.0}}},
        {"Scene", json::array()}}
                                                     .dump(2);
    // Set before loading, so that a level which overwrote the gamma would show up as 2.5 in the
    // check below.
    LightingSettings::Change([](LightingSettings& s) {
        s.gamma = 1.3f;
        s.gammaOn = true;
        s.exposureOn = false;
    });
    SceneBuffers buffers;
    SerialSystem serial(buffers, folder.string());
    serial.LoadFile(Hash_String("Dim_Level.json"), SerialSystem::Level);
    const LightingSettings loaded = LightingSettings::Get();
    EXPECT_FLOAT_EQ(loaded.ambient, 0.6f);
    EXPECT_FLOAT_EQ(loaded.gamma, 1.3f);
    EXPECT_FALSE(loaded.bloom);

    LitBackdrop();
    const auto image = StepFrames(2, "lighting-level-ambient");
    const Texels map = Read(LightingManager()->LightMap());
    EXPECT_NEAR(map.At(960, 527)[0], 0.6f, 1e-3f);
    // The white sprite under ambient 0.6 with the player's gamma 1.3 (2.5 would give 208).
    const int expected = static_cast<int>(std::lround(std::pow(0.6, 1.0 / 1.3) * 255.0));
    // The centre and two points close to opposite corners must agree, since ambient light has no
    // position.
    for (const auto& [x, y] : {std::pair{960, 540}, {10, 10}, {1900, 1070}})
        EXPECT_NEAR(image.At(x, y)[0], expected, 2) << x << "," << y;
}

// One case of the placement test. The rotation is in radians, and width and height belong to the
// owner, not to the light.
struct Placement
{
    const char* name;
    float x, y, rotation, width, height;
};

class LightPlacementGlTest : public LightingGlTest, public ::testing::WithParamInterface<Placement>
{
};

TEST_P(LightPlacementGlTest, AStrength300LightLightsA300SquareCentredOnItsOwnerAndTurnedWithIt)
{
    const Placement p = GetParam();
    PlainLight();
    LitBackdrop();
    json light = LightObject("Lamp", p.x, p.y, 300.0f, "Add", {1, 1, 1, 1});
    // Replaces the whole transform from LightObject, so that each case decides the owner's
    // position, rotation and size.
    light["Transform"] = {{"X", p.x}, {"Y", p.y}, {"Rotation", p.rotation}, {"Width", p.width}, {"Height", p.height}};
    Spawn(light);
    const auto image = StepFrames(3, std::string("lighting-square-") + p.name);

    const auto lit = [&](float u, float v) {
        // A point at (u, v) in the light's own axes.
        const float c = std::cos(p.rotation), s = std::sin(p.rotation);
        // Turns the offset by the light's rotation and adds the centre. With a rotation of pi / 4,
        // the corner (148, 148) ends up about 209 units straight above the centre.
        const float wx = p.x + u * c - v * s, wy = p.y + u * s + v * c;
        const auto [px, py] = ScreenOf(wx, wy);
        return image.At(px, py)[0] > 128;
    };
    // Half of 300 is 150, so points at 148 must be lit and those at 152 must not. The two units on
    // either side leave room for pixel rounding along turned edges.
    for (float t : {-148.0f, -100.0f, 0.0f, 100.0f, 148.0f})
    {
        EXPECT_TRUE(lit(t, 0)) << t;
        EXPECT_TRUE(lit(0, t)) << t;
        EXPECT_TRUE(lit(t, t)) << t; // the corners come along: the square is turned, not skewed
        EXPECT_TRUE(lit(t, -t)) << t;
    }
    for (float t : {-152.0f, 152.0f})
    {
        EXPECT_FALSE(lit(t, 0)) << t;
        EXPECT_FALSE(lit(0, t)) << t;
        EXPECT_FALSE(lit(t, t)) << t;
    }

    // Walking along a row and a column measures the sides only while the square is parallel to the
    // screen, so turned cases skip this part.
    if (p.rotation == 0.0f)
    {
        // Exact edges on the screen: 300 pixels each way, centred within one pixel.
        const auto [cx, cy] = ScreenOf(p.x, p.y);
        // Each edge starts at the centre and moves outwards while the next pixel is lit. The
        // limits of 1919 and 1079 keep the walk inside the image if the light should cover it to
        // the border.
        int left = cx, right = cx, top = cy, bottom = cy;
        while (left > 0 && image.At(left - 1, cy)[0] > 128)
            --left;
        while (right < 1919 && image.At(right + 1, cy)[0] > 128)
            ++right;
        while (top > 0 && image.At(cx, top - 1)[0] > 128)
            --top;
        while (bottom < 1079 && image.At(cx, bottom + 1)[0] > 128)
            ++bottom;
        // Both end pixels are lit, hence the + 1: from 810 to 1109 makes 300 pixels.
        EXPECT_NEAR(right - left + 1, 300, 1);
        EXPECT_NEAR(bottom - top + 1, 300, 1);
        // A square with an even number of pixels has its middle between two of them. From 810 to
        // 1109 around cx = 960 the middle is 959.5, which is cx - 0.5.
        EXPECT_NEAR((left + right) / 2.0, cx - 0.5, 1.0);
        EXPECT_NEAR((top + bottom) / 2.0, cy - 0.5, 1.0);
    }
}

// The owners range from 1 by 1 to 400 by 20 while the expected square stays at 300, so a light
// that took on its owner's size or proportions would fail. The rotation 0.785398 is pi / 4.
INSTANTIATE_TEST_SUITE_P(Placements, LightPlacementGlTest,
                         ::testing::Values(Placement{"centre", 0, 0, 0, 40, 10},
                                           Placement{"high-right", 400, 300, 0, 10, 400},
                                           Placement{"low-left", -500, -320, 0, 1, 1},
                                           Placement{"turned", 100, -50, 0.785398f, 50, 200},
                                           Placement{"turned-flat", -200, 100, 0.3f, 400, 20}),
                         [](const auto& info) {
                             // Googletest accepts only letters, digits and underscores in such
                             // names, so "low-left" becomes "low_left". The picture name built in
                             // the test keeps the dash.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = c == '-' ? '_' : c;
                             return name;
                         });

TEST_F(LightingGlTest, ALightRidingARotatedParentIsTurnedByBothRotations)
{
    PlainLight();
    LitBackdrop();
    Spawn({{"Name", "Cart"},
           {"EditorType", json::array()},
           {"Transform", {{"X", 100.0}, {"Y", 0.0}, {"Rotation", 0.5}, {"Width", 30.0}, {"Height", 300.0}}}});
    json light = LightObject("Lamp", 0, 0, 200.0f, "Add", {1, 1, 1, 1});
    light["Transform"] = {{"X", 120.0}, {"Y", 0.0}, {"Rotation", 0.285398}, {"Width", 80.0}, {"Height", 5.0},
                          {"Parent", "Cart"}};
    GameObject* lamp = Spawn(light);
    ASSERT_NE(lamp, nullptr);
    // Riding starts at the parent's origin; move the lamp along the parent's turned axis.
    auto* transform = lamp->GetComponent<Transform>();
    // The rest of the test makes sense only when the lamp really rides the cart, and a lamp
    // without a parent would be placed in world units instead.
    ASSERT_NE(transform->LiveParent(), nullptr);
    transform->position = {120.0f, 0.0f};
    // The position is written directly into the field, so the transform has to be marked as
    // changed by hand.
    transform->dirty = true;
    const auto image = StepFrames(3, "lighting-parented");
    // World centre: the parent's position plus its rotation applied to the child's offset; turned by
    // 0.5 + 0.285398 = pi / 4.
    const float cx = 100.0f + 120.0f * std::cos(0.5f), cy = 120.0f * std::sin(0.5f);
    const auto lit = [&](float dx, float dy) {
        const auto [px, py] = ScreenOf(cx + dx, cy + dy);
        return image.At(px, py)[0] > 128;
    };
    EXPECT_TRUE(lit(0, 0));
    // The square has a half side of 100 and so a half diagonal of about 141. Turned by pi / 4, its
    // corners point straight up and sideways: 135 is inside and 148 is outside.
    EXPECT_TRUE(lit(0, 135));   // a corner of the turned square straight above
    EXPECT_TRUE(lit(-135, 0));
    // This point is about 134 from the centre along the normal of a turned side, beyond the half
    // side of 100. In an unturned square it would be lit.
    EXPECT_FALSE(lit(95, 95));  // the unturned square's corner
    EXPECT_FALSE(lit(0, 148));
}

TEST_F(LightingGlTest, AHudLightStaysInHudUnitsWhileTheViewMoves)
{
    PlainLight();
    Spawn(LightObject("WorldLamp", 0, 0, 100, "Add", {1, 1, 1, 1}));
    // A light whose object's sprite is on the HUD: a tiny unlit dot there.
    json hud = LightObject("HudLamp", 600, 300, 100, "Add", {1, 1, 1, 1});
    // The sprite's HUD layer is what puts the light into HUD units as well; the light's own
    // properties say nothing about it.
    hud["SpriteSheet"] = Sheet("HUD", 0, SolidLight, 1, 1, 0);
    hud["Transform"]["Width"] = 1.0;
    hud["Transform"]["Height"] = 1.0;
    Spawn(hud);
    // Runs two frames and returns the map's red value at a point given in view units. Each call
    // therefore also moves the game on.
    const auto lightAt = [&](float x, float y) {
        Step();
        Step();
        const Texels map = Read(LightingManager()->LightMap());
        const auto [tx, ty] = TexelOf(map, x, y);
        return map.At(tx, ty)[0];
    };
    EXPECT_GT(lightAt(0, 0), 0.9f);
    EXPECT_GT(lightAt(600, 300), 0.9f);

    // Moves the view to (300, 100). Seen from there, the world lamp at the origin lies at (-300,
    // -100), while the HUD lamp should not notice.
    auto* options = new CamOptionsMessageData;
    options->usePosition = true;
    options->positionX = 300;
    options->positionY = 100;
    options->Send();
    // Several frames pass so that the message is handled and the view has moved before the map is
    // read.
    for (int i = 0; i < 4; ++i)
        Step();
    // The world light moved with the view; the HUD light stayed where the HUD put it.
    EXPECT_GT(lightAt(-300, -100), 0.9f);
    EXPECT_LT(lightAt(0, 0), 0.1f);
    EXPECT_GT(lightAt(600, 300), 0.9f);
}

TEST_F(LightingGlTest, BlendGroupsAddSubtractAndCapTheMap)
{
    PlainLight(0.5f);
    // This light and the next lie on the same spot, so their contributions add up: 0.5 ambient +
    // 0.5 + 1 * 0.5 = 1.5.
    Spawn(LightObject("Added", -600, 0, 200, "Add", {0.5f, 0.5f, 0.5f, 1}));
    Spawn(LightObject("Halved", -600, 0, 200, "Add", {1, 1, 1, 0.5f})); // weighted by its alpha: + 0.5
    Spawn(LightObject("Shadow", 0, 0, 200, "Subtract", {0.25f, 0.25f, 0.25f, 1}));
    Spawn(LightObject("Deep", 200, -300, 100, "Subtract", {4, 4, 4, 1}));
    Spawn(LightObject("Tinted", 600, 0, 200, "Multiply", {0.2f, 1.0f, 3.0f, 1}));
    Spawn(LightObject("Unnamed", 0, 350, 100, "", {0.25f, 0.25f, 0.25f, 1}));
    // A light's registration is posted rather than sent at once, so one frame may be drawn without
    // it. After the second frame the lights are in the map.
    Step();
    Step();
    const Texels map = Read(LightingManager()->LightMap());
    const auto at = [&](float x, float y) {
        const auto [tx, ty] = TexelOf(map, x, y);
        return map.At(tx, ty);
    };
    EXPECT_NEAR(at(-600, 0)[0], 1.5f, 2e-3f);
    // 0.5 ambient minus 0.25 leaves 0.25. The deeper shadow takes 4 from the same 0.5, which a
    // target limited to the range 0 to 1 could not hold.
    EXPECT_NEAR(at(0, 0)[0], 0.25f, 2e-3f);
    EXPECT_LT(at(200, -300)[0], 0.0f); // the map itself may go below zero ...
    // Despite its name, Multiply takes the smaller of map and tint in each channel: from 0.5 with
    // (0.2, 1, 3) it makes 0.2, 0.5 and 0.5. A product would give 0.1, 0.5 and 1.5.
    EXPECT_NEAR(at(600, 0)[0], 0.2f, 2e-3f);
    EXPECT_NEAR(at(600, 0)[1], 0.5f, 2e-3f);
    EXPECT_NEAR(at(600, 0)[2], 0.5f, 2e-3f);
    EXPECT_NEAR(at(0, 350)[0], 0.75f, 2e-3f); // an empty blend text is drawn as "Add"
    // This point lies between the two nearest squares, which end at -500 and begin at -100, so it
    // shows the ambient level alone.
    EXPECT_NEAR(at(-300, 0)[0], 0.5f, 1e-3f);
    EXPECT_GE(traces->Count("No corresponding blend type found for: \"\". Check spelling. Returning Add as default."),
              1);

    // ... the lit screen never does: a fully lit white sprite there is black, not garbage.
    LitBackdrop();
    const auto image = StepFrames(2, "lighting-blend-groups");
    const auto [px, py] = ScreenOf(200, -300);
    // The map holds about -3.5 here, so the value has to be held at 0 on its way to the screen.
    EXPECT_EQ(image.At(px, py)[0], 0);
    const auto [qx, qy] = ScreenOf(-300, 0);
    EXPECT_NEAR(image.At(qx, qy)[0], 128, 2);
}

TEST_F(LightingGlTest, ALightAboveTheCutoffGrowsAHaloAndOneBelowItNone)
{
    struct Case
    {
        float brightness;
        bool halo;
    };
    // The tints are grey, so brightness and luminance are the same number: 3 is above the cutoff
    // of 1.2 and 1 is below it.
    for (const Case c : {Case{3.0f, true}, Case{1.0f, false}})
    {
        PlainLight(0.0f, true);
        LightingSettings::Change([](LightingSettings& s) {
            s.bloomCutoff = 1.2f;
            s.blurPasses = 2;
            s.downsampling = 4.0f;
        });
        GameObject* lamp = Spawn(LightObject("Lamp", 0, 0, 100, "Add", {c.brightness, c.brightness, c.brightness, 1}));
        // The light map without the halo is the finished map with bloom off.
        LightingSettings::Change([](LightingSettings& s) { s.bloom = false; });
        Step();
        Step();
        // Read with bloom off first, because both readings come from the same target and the
        // finished map replaces this one.
        const Texels map = Read(LightingManager()->LightMap());
        LightingSettings::Change([](LightingSettings& s) { s.bloom = true; });
        Step();
        Step();
        const Texels output = Read(LightingManager()->LightMap());
        const auto [cx, cy] = TexelOf(output, 0, 0);
        EXPECT_NEAR(map.At(cx, cy)[0], c.brightness, 1e-2f);
        // Bloom is added on top of the map, so the centre may become brighter but not darker.
        EXPECT_GE(output.At(cx, cy)[0], c.brightness - 1e-2f);
        // 15 texels outside the square's edge, where the light map holds nothing.
        const float beside = output.At(cx + 65, cy)[0], above = output.At(cx, cy + 65)[0];
        EXPECT_EQ(map.At(cx + 65, cy)[0], 0.0f);
        if (c.halo)
        {
            EXPECT_GT(beside, 0.02f) << c.brightness;
            EXPECT_GT(above, 0.02f) << c.brightness;
        }
        else
        {
            // Exactly 0 is expected, not just a small value: nothing passes the cutoff, so the
            // blur adds up zeros.
            EXPECT_EQ(beside, 0.0f) << c.brightness;
            EXPECT_EQ(above, 0.0f) << c.brightness;
        }
        // Takes the lamp out of the scene and lets a frame pass, so that its light does not add to
        // the next case's.
        lamp->started = false;
        *lamp->alive = false;
        Step();
    }
}

TEST_F(LightingGlTest, BlurPassesAreKeptWithinZeroAndSixteen)
{
    PlainLight(0.0f, true);
    Spawn(LightObject("Lamp", 0, 0, 100, "Add", {3, 3, 3, 1}));
    // Returns the finished map for a given setting. Nothing in the scene moves, so two results can
    // differ only through the number of passes.
    const auto outputWith = [&](int passes) {
        LightingSettings::Change([&](LightingSettings& s) { s.blurPasses = passes; });
        Step();
        Step();
        return Read(LightingManager()->LightMap());
    };
    // None (or fewer than none): the bright parts are not blurred, so no halo, and the mix adds the
    // cleared blur target: the finished map is the light map alone.
    for (int passes : {0, -3})
    {
        const Texels output = outputWith(passes);
        const auto [cx, cy] = TexelOf(output, 0, 0);
        EXPECT_NEAR(output.At(cx, cy)[0], 3.0f, 1e-2f) << passes;
        // 55 is five texels beyond the edge at 50, where even a short blur would leave some light.
        EXPECT_EQ(output.At(cx + 55, cy)[0], 0.0f) << passes;
    }
    // Far more than sixteen blurs as much as sixteen.
    const Texels sixteen = outputWith(16);
    const Texels many = outputWith(100000);
    ASSERT_EQ(sixteen.rgba.size(), many.rgba.size());
    // Compared without tolerance: if the count is held at sixteen, both frames do the same work
    // and give identical floats.
    EXPECT_TRUE(sixteen.rgba == many.rgba);
    const auto [cx, cy] = TexelOf(sixteen, 0, 0);
    // Makes sure there is a halo at all, as two maps without any bloom would also be equal.
    EXPECT_GT(sixteen.At(cx + 55, cy)[0], 0.05f);
}

// The bloom of a full-size chain, worked out on the processor from the light map: the bright parts of
// every texel, a first horizontal pass from them with nine linearly filtered taps two texels apart at the
// blur targets' size, passes of nine whole texels two apart between the blur targets, and the light map
// plus the last blur target filtered up to its size.
Texels ReferenceBloom(const Texels& map, int blurWidth, int blurHeight, float cutoff, int passes)
{
    // Indexed by the distance from the middle tap. The middle one plus twice the other four comes
    // to almost exactly 1, so blurring spreads light without adding any.
    const float weights[5] = {0.227027f, 0.1945946f, 0.1216216f, 0.054054f, 0.016216f};
    // Coordinates outside the image are held at its border, so taps beyond an edge repeat the edge
    // texel. The lights placed against the edges in the test depend on this.
    const auto index = [](const Texels& t, int x, int y) {
        return (static_cast<std::size_t>(std::clamp(y, 0, t.height - 1)) * t.width + std::clamp(x, 0, t.width - 1)) * 4;
    };
    const auto linear = [&](const Texels& t, float u, float v, int channel) {
        // Texel centres lie at half steps, hence the - 0.5. In an image 4 wide, u = 0.5 gives 1.5,
        // an equal mix of texels 1 and 2.
        const float s = u * t.width - 0.5f, r = v * t.height - 0.5f;
        const int x = static_cast<int>(std::floor(s)), y = static_cast<int>(std::floor(r));
        const float fx = s - x, fy = r - y;
        const auto at = [&](int dx, int dy) { return t.rgba[index(t, x + dx, y + dy) + channel]; };
        return (1 - fy) * ((1 - fx) * at(0, 0) + fx * at(1, 0)) + fy * ((1 - fx) * at(0, 1) + fx * at(1, 1));
    };
    Texels bright = map;
    for (std::size_t i = 0; i < bright.rgba.size(); i += 4)
    {
        // The usual Rec. 709 weights for luminance. A texel above the cutoff keeps its whole
        // colour, not just the part above it, and one exactly at the cutoff is dropped.
        const float luminance = 0.2126f * map.rgba[i] + 0.7152f * map.rgba[i + 1] + 0.0722f * map.rgba[i + 2];
        for (int c = 0; c < 3; ++c)
            bright.rgba[i + c] = luminance > cutoff ? map.rgba[i + c] : 0.0f;
    }
    Texels blur[2];
    for (Texels& target : blur)
    {
        target.width = blurWidth;
        target.height = blurHeight;
        // Starting from zeros means that with no passes at all the glow is 0 and the result equals
        // the map.
        target.rgba.assign(static_cast<std::size_t>(blurWidth) * blurHeight * 4, 0.0f);
    }
    // Each pass setting means one horizontal and one vertical pass. Even passes write to blur[0]
    // and odd ones to blur[1], so the last result is in blur[1] for any count above zero.
    for (int pass = 0; pass < 2 * passes; ++pass)
    {
        Texels& out = blur[pass % 2];
        const Texels& in = pass == 0 ? bright : blur[(pass - 1) % 2];
        const bool horizontal = pass % 2 == 0;
        for (int y = 0; y < blurHeight; ++y)
            for (int x = 0; x < blurWidth; ++x)
                for (int c = 0; c < 3; ++c)
                {
                    float sum = 0.0f;
                    for (int k = -4; k <= 4; ++k)
                    {
                        const float w = weights[std::abs(k)];
                        // The step is two texels of the image being read. In the first pass that
                        // is the full-size bright image, so at a factor of 4 each tap moves by
                        // only half a blur texel, which is why this pass needs linear filtering.
                        const float u = (x + 0.5f) / blurWidth + 2.0f * k / in.width, v = (y + 0.5f) / blurHeight;
                        const int dx = horizontal ? 2 * k : 0, dy = horizontal ? 0 : 2 * k;
                        sum += w * (pass == 0 ? linear(in, u, v, c) : in.rgba[index(in, x + dx, y + dy) + c]);
                    }
                    out.rgba[index(out, x, y) + c] = sum;
                }
    }
    Texels finished = map;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            for (int c = 0; c < 3; ++c)
            {
                // Sampled at the centre of each map texel in relative coordinates, which scales
                // the small blur target up smoothly to the map's size.
                const float glow = linear(blur[1], (x + 0.5f) / map.width, (y + 0.5f) / map.height, c);
                finished.rgba[index(map, x, y) + c] = map.rgba[index(map, x, y) + c] + glow;
            }
    return finished;
}

TEST_F(LightingGlTest, TheBloomIsTheFullSizeChainsForEveryDownsampling)
{
    // Even multiples of the blur width (4, 2, 6, 8), others (3, 2.5) and none (1); lights against the
    // edges, a subtracted one and a dim one below the cutoff.
    PlainLight(0.1f, true);
    // Reaches from -1010 to -850 and so crosses the left border at -960. The next two cross the
    // top border and the lower right corner.
    Spawn(LightObject("Left", -930, 100, 160, "Add", {3.0f, 2.0f, 1.0f, 1}));
    Spawn(LightObject("Top", 200, 500, 120, "Add", {1.5f, 2.5f, 3.5f, 1}));
    Spawn(LightObject("Corner", 940, -520, 90, "Add", {4, 4, 4, 1}));
    Spawn(LightObject("Middle", -100, -80, 60, "Add", {2.2f, 1.2f, 0.4f, 1}));
    // Pushes red below zero at the middle of a bright light: 0.1 + 2.2 - 3 = -0.7. The negative
    // values take part in the comparison too.
    Spawn(LightObject("Shadow", -100, -80, 30, "Subtract", {3, 3, 3, 1}));
    // With the ambient level this reaches 0.9, below the cutoff of 1.2, so it must not glow.
    Spawn(LightObject("Dim", 500, 0, 100, "Add", {0.8f, 0.8f, 0.8f, 1}));
    // The light map without the halo is the finished map with bloom off.
    const auto withBloom = [&](bool bloom) {
        LightingSettings::Change([&](LightingSettings& s) { s.bloom = bloom; });
        Step();
        Step();
    };
    for (const float downsampling : {4.0f, 2.0f, 6.0f, 8.0f, 3.0f, 2.5f, 1.0f})
    {
        LightingSettings::Change([&](LightingSettings& s) {
            s.downsampling = downsampling;
            s.bloomCutoff = 1.2f;
            s.blurPasses = 2;
        });
        withBloom(false);
        const Texels map = Read(LightingManager()->LightMap());
        withBloom(true);
        const Texels output = Read(LightingManager()->LightMap());
        // The blur size is taken from the target the pass really used, after the frames with
        // bloom, so the reference works at the same resolution.
        const Framebuffer* blur = LightingManager()->Blur(1);
        const Texels expected = ReferenceBloom(map, blur->Width(), blur->Height(), 1.2f, 2);
        ASSERT_EQ(output.rgba.size(), expected.rgba.size());
        float worst = 0.0f, glow = 0.0f;
        for (std::size_t i = 0; i < expected.rgba.size(); ++i)
        {
            // Alpha is skipped because the reference blurs only the three colour channels.
            if (i % 4 == 3)
                continue;
            // The error is nearly absolute for dark texels and relative for bright ones: at an
            // expected value of 4 the limit of 0.004 allows a difference of 0.02.
            worst = std::max(worst, std::abs(output.rgba[i] - expected.rgba[i]) / (1.0f + std::abs(expected.rgba[i])));
            glow = std::max(glow, expected.rgba[i] - map.rgba[i]);
        }
        EXPECT_GT(glow, 0.2f) << downsampling; // a real halo to compare
        EXPECT_LT(worst, 4e-3f) << downsampling;
    }
}

TEST_F(LightingGlTest, BloomShowsAsAHaloOnTheScreen)
{
    PlainLight(0.05f, true);
    LitBackdrop();
    Spawn(LightObject("Hot", -300, 0, 120, "Add", {4, 3, 1.5f, 1}));
    Spawn(LightObject("Warm", 300, 0, 120, "Add", {1, 0.8f, 0.4f, 1}));
    const auto image = StepFrames(3, "lighting-bloom");
    // Each light has a half side of 60, so both points lie 8 units outside the edge and get no
    // direct light.
    const auto [hx, hy] = ScreenOf(-300 + 68, 0);
    const auto [wx, wy] = ScreenOf(300 + 68, 0);
    EXPECT_GT(image.At(hx, hy)[0], image.At(wx, wy)[0] + 20);
    // 0.05 * 255 = 12.75, which is 13 when rounded.
    EXPECT_NEAR(image.At(wx, wy)[0], 13, 2); // the ambient level alone beside the warm light
}

TEST_F(LightingGlTest, ThePassLeavesTheStateTheSpritePassExpects)
{
    // Both settings are run because the pass ends with different work in each, yet must leave the
    // same state behind.
    for (const bool bloom : {true, false})
    {
        LightingSettings::Change([&](LightingSettings& s) { s.bloom = bloom; });
        Spawn(LightObject("Add", -300, 0, 100, "Add", {3, 3, 3, 1}));
        Spawn(LightObject("Sub", 0, 0, 100, "Subtract", {0.1f, 0.1f, 0.1f, 1}));
        Spawn(LightObject("Mul", 300, 0, 100, "Multiply", {0.1f, 0.1f, 0.1f, 1}));
        Step();
        // Updates without drawing, so the lights are filed and still waiting when the test calls
        // Draw itself.
        StepSystems(static_cast<float>(FramePeriod)); // files the lights
        ManagerLighting* lighting = LightingManager();
        ASSERT_EQ(lighting->LightCount(), 3u);

        // Disturb what the pass must restore or set.
        glViewport(10, 20, 300, 200);
        glBlendEquation(GL_FUNC_SUBTRACT);
        glBlendFunc(GL_ONE, GL_ONE);
        glActiveTexture(GL_TEXTURE3);
        lighting->Draw();

        GLint value = 0, viewport[4];
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &value);
        EXPECT_EQ(value, GL_FUNC_ADD);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &value);
        EXPECT_EQ(value, GL_FUNC_ADD);
        glGetIntegerv(GL_BLEND_SRC_RGB, &value);
        EXPECT_EQ(value, GL_SRC_ALPHA);
        glGetIntegerv(GL_BLEND_DST_RGB, &value);
        EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &value);
        EXPECT_EQ(value, 0);
        // The pass draws into targets of other sizes and has to change the viewport for them, so
        // this shows that it puts the caller's back.
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ((std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}),
                  (std::array<GLint, 4>{10, 20, 300, 200}));
        glGetIntegerv(GL_CURRENT_PROGRAM, &value);
        EXPECT_EQ(value, 0);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
        EXPECT_EQ(value, GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        EXPECT_EQ(value, 0);
        // Unit 1 is where the sprite pass samples the light map, so the finished map must still be
        // bound there while unit 0 is empty.
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
        const unsigned finished = lighting->LightMap()->Texture();
        EXPECT_EQ(static_cast<unsigned>(value), finished) << bloom;
        EXPECT_EQ(lighting->LightMapTexture(), finished);
        glActiveTexture(GL_TEXTURE0);
        // Drawing uses up the filed lights. Enabled ones register again with every update, so a
        // list that was kept would count them twice.
        EXPECT_EQ(lighting->LightCount(), 0u);
        // The small viewport from above would squeeze the rest of the frame, so the full window is
        // set before it is drawn and presented.
        glViewport(0, 0, 1920, 1080);
        DrawFrame();
        PresentFrame();
        // Takes all objects out of the running before the next round, which again expects exactly
        // three lights.
        for (GameObject* object : scene->objects)
            object->started = false;
        Step();
    }
}

TEST_F(LightingGlTest, AnIncompleteFramebufferReportsItsStatus)
{
    // A framebuffer object without any attachment is incomplete by the rules of OpenGL, which
    // makes it a simple way to provoke the error.
    GLuint empty = 0;
    glGenFramebuffers(1, &empty);
    glBindFramebuffer(GL_FRAMEBUFFER, empty);
    EXPECT_FALSE(CheckBuff());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &empty);
    EXPECT_TRUE(traces->Contains("CheckBuff: Frame buffer was completely missing an attachment.", 1));
    // With 0 bound, the check looks at the window's own framebuffer, which is complete.
    EXPECT_TRUE(CheckBuff());
}

TEST_F(LightingGlTest, AFramebufferClearRestoresTheStateAroundIt)
{
    // The constructor takes the height first and the width second, as the next two checks show.
    Framebuffer target(20, 30);
    EXPECT_EQ(target.Width(), 30);
    EXPECT_EQ(target.Height(), 20);
    glViewport(1, 2, 3, 4);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    // 2.0 is above what a plain colour target could store, and the clear colour differs from the
    // one set before, so a Clear that did not restore it would be noticed.
    target.Clear(0.5f, 0.25f, 2.0f, 1.0f, -1);
    GLint viewport[4];
    GLfloat clear[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(viewport[2], 3);
    EXPECT_FLOAT_EQ(clear[2], 0.3f);
    Texels texels = Read(&target);
    EXPECT_FLOAT_EQ(texels.At(29, 19)[2], 2.0f); // floating point: above 1 is kept
    // Resize also takes the height first. The width of 0 is raised to 1, as a texture without any
    // columns could not be drawn into.
    target.Resize(5, 0);
    EXPECT_EQ(target.Width(), 1);
    EXPECT_EQ(target.Height(), 5);
    // After resizing, the target must still be complete with its new storage, so it is bound and
    // checked once more.
    target.Bind();
    EXPECT_TRUE(CheckBuff());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Puts the full window's viewport back in place of the small one set above.
    glViewport(0, 0, 1920, 1080);
}

} // namespace
} // namespace Vesk
