// The instanced batch: how many draws it issues for what, and which programs it binds.
#include <filesystem>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "core/Transform.hpp"
#include "render/GraphicsSystem.hpp"
#include "core/LightingSettings.hpp"
#include "render/ManagerLighting.hpp"
#include "render/ManagerShader.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Sprite.hpp"
#include "support/GlCallLog.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::GlCallLog;
using Vesk::Test::Sheet;
using Vesk::Test::Shape;
using Vesk::Test::SpriteObject;

// Stands in for the skeletal sprite: the batch only needs its type name and its Render.
class SkeletonStandIn : public Sprite
{
public:
    // The base gets a null source. The overrides here never touch one: Render only writes a mark
    // and RebuildSource only clears the flag.
    SkeletonStandIn() : Sprite(nullptr) {}
    Component* CreateFromJson(const nlohmann::json&) const override { return new SkeletonStandIn; }
    Component* Clone() const override { return new SkeletonStandIn; }
    bool IsInView(Transform*) override { return true; }
    const Hash_String& GetTypeName() const override
    {
        static const Hash_String type("SpriteSpine");
        return type;
    }
    void Render() override
    {
        // With no log current, Render does nothing, so a frame stepped before a test creates its
        // log leaves no mark behind.
        if (GlCallLog::Current())
            GlCallLog::Current()->Mark("skeleton");
    }
    void RebuildSource() override { dirty = false; }
};

// The tests that count calls step a frame first, create a GlCallLog next and then call DrawLayers,
// so the log holds the hand-run pass and not the draws of ordinary frames.
class SpriteBatchGlTest : public Vesk::Test::RenderFixture
{
protected:
    // Files the sprites for one draw pass of the sprite layers, in order, and runs the pass.
    void DrawLayers(const std::vector<Sprite*>& sprites)
    {
        // The order of the list matters: sprites of equal layer and precedence reach the batch in
        // the order they were added, and only neighbours can share a draw.
        for (Sprite* sprite : sprites)
            SpriteLayersManager()->AddSprite(sprite);
        SpriteLayersManager()->Draw();
    }

    // Handles are given out at run time, so the expected binds are looked up by program name
    // instead of being written as numbers.
    unsigned ProgramHandle(const char* name) { return ManagerShader::GetShader(Hash_String(name))->Handle(); }

    // The ambient level, no bloom and no colour correction: a lit white sprite shows the ambient level.
    static void PlainLight(float ambient)
    {
        // Bloom, gamma and exposure would each alter the pixel after lighting. With them off the
        // result can be worked out by hand: ambient 0.25 on white gives 0.25 * 255 = 63.75, read
        // back as 64.
        LightingSettings::Change([&](LightingSettings& s) {
            s.ambient = ambient;
            s.bloom = false;
            s.gammaOn = false;
            s.exposureOn = false;
        });
    }
};

TEST_F(SpriteBatchGlTest, TwoHundredFiftyShapesOfOneGroupDrawAsOneHundredOneHundredAndFifty)
{
    std::vector<Sprite*> sprites;
    // The shapes form a grid of 25 columns and 10 rows, 40 units apart and 30 wide, so none
    // overlap. Shape 249 is in column 24 and row 9, at x 460 and y 160. Layer, precedence, mesh
    // and program are equal throughout, which leaves the instance limit as the only reason to
    // split.
    for (int i = 0; i < 250; ++i)
    {
        GameObject* object = Spawn(SpriteObject("Shape" + std::to_string(i), static_cast<float>(i % 25) * 40.0f - 500.0f,
                                                static_cast<float>(i / 25) * 40.0f - 200.0f, 30, 30, "SpriteShape",
                                                Shape("Midground", 0, {1, 0.5f, 0, 1})));
        sprites.push_back(object->GetComponent<Sprite>());
    }
    // This step has to come before the log is created; otherwise its own draws would be counted
    // with those of the pass.
    Step();
    GlCallLog log;
    DrawLayers(sprites);
    // A call carries at most 100 instances: 250 goes out as two full calls and a remainder of 50
    // at the end. The program stays bound between them, hence one bind for three draws.
    EXPECT_EQ(log.instancedDraws, (std::vector<int>{100, 100, 50}));
    EXPECT_EQ(log.binds, (std::vector<GLuint>{ProgramHandle("ParticleColor")}));
}

TEST_F(SpriteBatchGlTest, GroupsOfOneProgramClassShareTheProgramAndAnotherClassSwitchesItOnce)
{
    std::vector<Sprite*> sprites;
    // Everything added here lies at the same place with the same layer and precedence, so type and
    // shader alone decide where a group ends.
    auto add = [&](const std::string& name, const nlohmann::json& sprite, const char* type) {
        sprites.push_back(Spawn(SpriteObject(name, 0, 0, 10, 10, type, sprite))->GetComponent<Sprite>());
    };
    for (int i = 0; i < 3; ++i)
        add("Color" + std::to_string(i), Shape("Foreground", 4, {1, 1, 1, 1}, "Color"), "SpriteShape");
    for (int i = 0; i < 2; ++i)
        add("Particle" + std::to_string(i), Shape("Foreground", 4, {1, 1, 1, 1}, "ParticleColor"), "SpriteShape");
    for (int i = 0; i < 2; ++i)
        add("Sheet" + std::to_string(i), Sheet("Foreground", 4, "./Kolt_Assets/Debug/Default_Texture.png", 1, 1, 0),
            "SpriteSheet");
    Step();

    GlCallLog log;
    DrawLayers(sprites);
    // Each change of group flushes, even from "Color" to "ParticleColor", giving 3, 2 and 2. Both
    // shape groups are drawn with the ParticleColor program, so the second flush needs no bind,
    // and the sheets cause the only switch.
    EXPECT_EQ(log.instancedDraws, (std::vector<int>{3, 2, 2}));
    EXPECT_EQ(log.binds, (std::vector<GLuint>{ProgramHandle("ParticleColor"), ProgramHandle("ParticleTexture")}));
}

TEST_F(SpriteBatchGlTest, MeshOrTextureChangesSplitTheBatchAndSkeletonsInterruptIt)
{
    const std::string texture = "./Kolt_Assets/Debug/Default_Texture.png";
    // Only the path varies between these sheets; layer, precedence 1, the 1 by 1 grid and frame 0
    // are shared, so a split between two neighbouring sheets comes from the image.
    auto sheet = [&](const std::string& name, const std::string& path) {
        return Spawn(SpriteObject(name, 0, 0, 10, 10, "SpriteSheet", Sheet("Midground", 1, path, 1, 1, 0)))
            ->GetComponent<Sprite>();
    };
    Sprite* a = sheet("A", texture);
    Sprite* b = sheet("B", texture);
    Sprite* c = sheet("C", texture);
    // No file exists at this path. The sprite is still drawn, but it must not join the draw of c,
    // which has a different path.
    Sprite* other = sheet("Other", "./tests/fixtures/render/NoSuchImage.png");

    auto* holder = new GameObject;
    holder->AddComponent(new Transform);
    auto* skeleton1 = new SkeletonStandIn;
    auto* skeleton2 = new SkeletonStandIn;
    // The skeletons take the sheets' precedence of 1 so that they are filed among them, between b
    // and c, and not in a group drawn before or after.
    for (SkeletonStandIn* skeleton : {skeleton1, skeleton2})
    {
        *skeleton->shader = ShaderTypeConversion("Texture");
        *skeleton->precedence = 1;
    }
    holder->AddComponent(skeleton1);
    holder->AddComponent(skeleton2);
    holder->SetName(Hash_String("Skeletons"));
    scene->AddObject(holder, false);
    Step();

    GlCallLog log;
    DrawLayers({a, b, skeleton1, skeleton2, c, other});
    // a and b share a call; the first skeleton flushes them, the second adds nothing; c draws alone
    // because the next sheet's texture differs.
    std::vector<std::string> expected{"draw 2", "skeleton", "skeleton"};
    std::vector<std::string> seen;
    for (const std::string& event : log.events)
    {
        // rfind with position 0 is a prefix test. Program binds are dropped because this test is
        // about the order of draws and skeletons, not about how often the program changes.
        if (event.rfind("use", 0) != 0)
            seen.push_back(event);
    }
    // The size is asserted first because the lines below index up to seen[4] and build a range of
    // three; a shorter list must stop the test here.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3), expected);
    EXPECT_EQ(seen[3], "draw 1");
    EXPECT_EQ(seen[4], "draw 1");
    // The checks above look at the first five events only. The total of three instanced draws, 2 +
    // 1 + 1, rules out another one later in the pass.
    EXPECT_EQ(log.instancedDraws.size(), 3u);
}

TEST_F(SpriteBatchGlTest, UnlitDrawsLeaveTheLightMapOutAndLookTheSame)
{
    PlainLight(0.25f);
    const std::string white = "tests/fixtures/render/Solid_Light.png";
    auto sheet = [&](const std::string& name, float x, int order, float light) {
        nlohmann::json form = Sheet("Midground", order, white, 1, 1, 0);
        // The factor is written into the form before spawning, so it arrives through the same JSON
        // path as the rest of the sprite's settings.
        form["ObjectLight"] = light;
        return Spawn(SpriteObject(name, x, 0, 100, 100, "SpriteSheet", form))->GetComponent<Sprite>();
    };
    // One draw each (orders apart): unlit, lit, half lit, unlit below zero.
    Sprite* unlit = sheet("Unlit", -300, 0, 0.0f);
    Sprite* lit = sheet("Lit", -100, 1, 1.0f);
    Sprite* half = sheet("Half", 100, 2, 0.5f);
    Sprite* below = sheet("Below", 300, 3, -2.0f);
    Step();
    Step();

    // Zero must be ruled out, since it is also the value expected on unit one for unlit draws; a
    // zero handle would make lit and unlit indistinguishable below.
    const unsigned lightMap = LightingManager()->LightMapTexture();
    ASSERT_NE(lightMap, 0u);
    // The light map is drawn before the log exists, which keeps the texture binds of that pass out
    // of unitOne.
    LightingManager()->Draw();
    GlCallLog log;
    DrawLayers({unlit, lit, half, below});
    // There is one entry per draw. Factors 0 and -2 both count as unlit and leave zero on the
    // unit, while 1 and 0.5 need the map.
    EXPECT_EQ(log.unitOne, (std::vector<GLuint>{0, lightMap, lightMap, 0}));
    GLint bound = 0;
    // GL_TEXTURE_BINDING_2D answers for the active unit only, so unit 1 is selected for the query.
    // Unit 0 is made active again before anything else draws.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<unsigned>(bound), lightMap) << "the light map is back for what draws next";

    const auto image = StepWithReadback("sprite-batch-unlit");
    // The unlit factor ignores the ambient level, so white stays 255, and a negative factor must
    // look the same instead of brightening or darkening the sprite.
    EXPECT_EQ(Rgb(image, 960 - 300, 540), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Rgb(image, 960 - 100, 540), (std::array<int, 3>{64, 64, 64}));
    // Half lit mixes full brightness and ambient evenly: 0.5 * 1 + 0.5 * 0.25 = 0.625, and 0.625 *
    // 255 is about 159.4. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(Rgb(image, 960 + 100, 540)[0], 159, 1);
    EXPECT_EQ(Rgb(image, 960 + 300, 540), (std::array<int, 3>{255, 255, 255}));
}

// A 256 x 128 image, clear but for a ring of opaque colours, a half-clear patch and single texels on
// either side of the cover's block edges (every 8 texels).
std::string ClearCentredImage()
{
    const int width = 256, height = 128;
    // Filling with zero makes every texel clear (alpha 0) from the start, so only the opaque and
    // half-clear parts have to be written.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    const auto set = [&](int x, int y, std::array<std::uint8_t, 4> p) {
        // Rows are stored one after another with four bytes per texel: (39, 80) starts at (80 *
        // 256 + 39) * 4 = 82076.
        std::copy(p.begin(), p.end(), rgba.begin() + (static_cast<std::ptrdiff_t>(y) * width + x) * 4);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The ring is 20 texels wide on the left, 12 on the right, 10 at the top and 16 at the
            // bottom, so three of its inner edges fall inside a block of 8. Red reaches 255 and
            // green 254, so both fit a byte. In the patch, alpha climbs from 0 at x 100 by 3 a
            // column to 117 at x 139.
            if (x < 20 || x >= width - 12 || y < 10 || y >= height - 16)
                set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(2 * y), 200, 255});
            else if (x >= 100 && x < 140 && y >= 40 && y < 70)
                set(x, y, {250, 120, 30, static_cast<std::uint8_t>(3 * (x - 100))});
        }
    // x 39 is the last column of the block 32 to 39 and x 40 the first of the next; 71 and 72 form
    // the same kind of pair. The y values also sit on the first or last row of a block, so a cover
    // that is one texel short loses one of these.
    for (const auto& [x, y] : {std::pair{39, 80}, {40, 88}, {71, 31}, {72, 47}, {200, 95}, {167, 24}})
        set(x, y, {255, 255, 255, 255});
    const std::filesystem::path folder = "build/test-fixtures/render";
    // The PNG writer opens the file but does not create folders, so the path has to exist first.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Clear_Centre.png").string();
    stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    return path;
}

TEST_F(SpriteBatchGlTest, LargeUprightSheetsWithClearPartsDrawOnACoverThatShowsTheSame)
{
    PlainLight(1.0f);
    const std::string image = ClearCentredImage();
    // An opaque coloured backdrop fills the screen, so that half-clear texels blend with a known
    // colour and a missing one shows as a difference.
    Spawn(SpriteObject("Backdrop", 0, 0, 1920, 1080, "SpriteShape", Shape("Background", 0, {0.2f, 0.5f, 0.3f, 1})));
    struct Case
    {
        const char* name;
        float x, y, width, height, rotation;
        bool flip;
        float light;
        bool cover; // turned sprites, and small ones, draw on the square
    };
    // The flipped sheet reaches past the screen: its right edge is at 700 + 512 = 1212, beyond
    // 960, and its top at 300 + 256 = 556, beyond 540. The odd size and fractional position put
    // texel edges between pixels.
    const Case cases[] = {{"wide", -100, 50, 1280, 640, 0.0f, false, 1.0f, true},
                          {"flipped-unlit-beyond-the-edge", 700, 300, 1024, 512, 0.0f, true, 0.0f, true},
                          {"magnified-odd", 13.3f, -7.7f, 777, 333, 0.0f, false, 1.0f, true},
                          {"turned", 150, -40, 900, 700, 0.3f, false, 0.5f, false},
                          {"small", 0, 0, 200, 100, 0.0f, false, 1.0f, false}};
    for (const Case& c : cases)
    {
        nlohmann::json form = Sheet("Midground", 0, image, 1, 1, 0);
        form["ObjectLight"] = c.light;
        form["Flip"]["X"] = c.flip;
        nlohmann::json full = SpriteObject(c.name, c.x, c.y, c.width, c.height, "SpriteSheet", form);
        full["Transform"]["Rotation"] = c.rotation;
        GameObject* object = Spawn(full);
        Step();
        SpriteBatch& batch = SpriteLayersManager()->batch;
        // The same object is drawn twice in the same place and only this switch changes, so a
        // difference between the images comes from the mesh. It is set back to true below, before
        // the next case.
        batch.useCovers = false;
        const auto square = StepWithReadback(std::string("sprite-batch-square-") + c.name);
        EXPECT_FALSE(batch.meshIsCover);
        batch.useCovers = true;
        const auto covered = StepWithReadback(std::string("sprite-batch-cover-") + c.name);
        EXPECT_EQ(batch.meshIsCover, c.cover) << c.name;
        // Both images are walked with one index, so their sizes must match before the loop.
        ASSERT_EQ(square.rgba.size(), covered.rgba.size());
        // A window without a depth buffer lets the software rasteriser blend on its 8-bit path, whose
        // rounding depends on how a tile is covered: the two draws may differ by one level in whole tiles.
        // A texel the cover left out shows by more (the faintest texel of the image has alpha 3).
        int worst = 0;
        for (std::size_t i = 0; i < square.rgba.size(); ++i)
            worst = std::max(worst, std::abs(static_cast<int>(square.rgba[i]) - static_cast<int>(covered.rgba[i])));
        // With ordinary alpha blending, leaving out the faintest patch texel would change red by
        // (250 - 51) * 3 / 255, about 2.3 levels, so a limit of 1 still catches it.
        EXPECT_LE(worst, 1) << c.name;
        // At 200 wide, the 256 texels of a row share fewer pixels than there are texels, so a
        // single white one need not show at full strength. The large sheets magnify each texel to
        // several pixels.
        if (c.width > 400.0f)
        {
            EXPECT_GT(covered.CountBrighterThan(250), 30) << c.name << ": the single white texels show";
        }
        *object->alive = false;
        // An object that is neither alive nor started takes no part in drawing, so the next case
        // is seen against the backdrop alone.
        object->started = false;
    }
}

} // namespace
} // namespace Vesk
