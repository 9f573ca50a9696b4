// Skeletal sprites drawn by the real engine: the shipped player skeleton posed beside a sheet that
// cycles its frames (the fixture scene read by the real scene reader), page textures from the host
// hook, and the blend modes of slots.
#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpineCache.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "render/Texture.hpp"
#include "support/RenderFixture.hpp"

// The blend factors and plain draws the renderer asks GL for, recorded while a test listens. These two
// entry points are GL 1.x symbols of libGL (not GLEW pointers), so they are interposed here and passed on.
namespace
{
struct GlRecord
{
    std::vector<std::pair<GLenum, GLenum>> blends;
    std::vector<int> draws;          // vertex count of each glDrawArrays
    std::vector<std::string> events; // "blend <src> <dst>" and "draw <n>", in order
};
GlRecord*& Recording()
{
    static GlRecord* record = nullptr;
    return record;
}
} // namespace

extern "C" void glBlendFunc(GLenum source, GLenum destination)
{
    static auto real = reinterpret_cast<void (*)(GLenum, GLenum)>(dlsym(RTLD_NEXT, "glBlendFunc"));
    if (GlRecord* record = Recording())
    {
        record->blends.emplace_back(source, destination);
        record->events.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
    }
    real(source, destination);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static auto real = reinterpret_cast<void (*)(GLenum, GLint, GLsizei)>(dlsym(RTLD_NEXT, "glDrawArrays"));
    if (GlRecord* record = Recording())
    {
        record->draws.push_back(count);
        record->events.push_back("draw " + std::to_string(count));
    }
    real(mode, first, count);
}

namespace Vesk
{
namespace
{

using json = nlohmann::json;

class SpineGlTest : public Vesk::Test::RenderFixture
{
protected:
    void TearDown() override
    {
        Recording() = nullptr;
        RenderFixture::TearDown();
    }

    // Warm (lantern-lit rim, flame) pixels of a rectangle: their count and vertical extent in rows.
    struct Warm
    {
        int count = 0, top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    };
    static Warm WarmPixels(const Vesk::Test::Image& image, int x0, int y0, int x1, int y1)
    {
        Warm warm;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const auto p = image.At(x, y);
                if (p[0] > 170 && p[0] > p[2] + 80)
                {
                    ++warm.count;
                    warm.top = std::min(warm.top, y);
                    warm.bottom = std::max(warm.bottom, y);
                    warm.left = std::min(warm.left, x);
                    warm.right = std::max(warm.right, x);
                }
            }
        return warm;
    }
    // The skeletal sprite of an object.
    static SpriteSpine* SpineOf(GameObject* object)
    {
        return static_cast<SpriteSpine*>(object->FindComponent(Hash_String("Sprite")));
    }

    // The small "Stepper" fixture skeleton as a HUD sprite at the origin, twice its size; no animation set.
    GameObject* SpawnStepper()
    {
        const json spine{{"LayerType", "HUD"}, {"Shader", "Texture"}, {"Scalar", 1.0},
                         {"SpineAtlas", "tests/fixtures/stepper/Stepper.txt"},
                         {"SpineJSON", "tests/fixtures/stepper/Stepper.json"}};
        return Spawn(Vesk::Test::SpriteObject("Stepper", 0.0f, 0.0f, 2.0f, 2.0f, "SpriteSpine", spine));
    }

    static long Difference(const Vesk::Test::Image& a, const Vesk::Test::Image& b, int x0, int y0, int x1, int y1)
    {
        long sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const auto p = a.At(x, y), q = b.At(x, y);
                for (int c = 0; c < 3; ++c)
                    sum += std::abs(p[c] - q[c]);
            }
        return sum;
    }

};

TEST_F(SpineGlTest, ThePlayerRunsUprightBesideASheetCyclingItsFrames)
{
    ShowSceneFiles("tests/fixtures/render/", "Spine_Archetypes.json", "Spine_Level.json");
    GameObject* player = files.Front().FindByName(Hash_String("SplashPlayer"));
    GameObject* embers = files.Front().FindByName(Hash_String("SplashEmbers"));
    ASSERT_NE(player, nullptr);
    ASSERT_NE(embers, nullptr);
    auto* animation = player->GetComponent<AnimationSpine>();
    auto* sequence = embers->GetComponent<AnimationSequence>();
    ASSERT_NE(animation, nullptr);
    ASSERT_NE(sequence, nullptr);
    ASSERT_NE(animation->sprite, nullptr);
    ASSERT_NE(animation->sprite->SpineSource()->skeleton, nullptr);

    animation->SetAnimation("G1_Anim_RunL_01", true);
    sequence->Play();
    // Cell 0 shown, then a few frames later the next cell; the run is a stride in by then.
    const auto first = StepFrames(2);
    const auto image = StepFrames(7, "spine-player-and-sheet");
    EXPECT_FALSE(traces->Contains("Spine has no animation!"));
    EXPECT_FALSE(traces->Contains("Could not create atlas, possibly bad name: ./Kolt_Assets/Art_Assets/Olvi.txt"));
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_GT(animation->GetAnimationTime(), 0.2f);

    // The player (feet at (-160, -300), twice the skeleton's 128 pixels tall) stands upright: its
    // lantern-lit rim runs from about the head (screen row ~560) down to the feet (~840).
    const auto [fx, fy] = ScreenOf(-160.0f, -300.0f);
    const Warm warm = WarmPixels(image, fx - 140, fy - 320, fx + 140, fy + 20);
    EXPECT_GT(warm.count, 500);
    EXPECT_LT(warm.top, fy - 200);
    EXPECT_GT(warm.bottom, fy - 40);
    EXPECT_LT(warm.right - warm.left, 200); // a standing figure, not one lying down

    // The embers sheet changed cell between the two frames.
    const auto [ex, ey] = ScreenOf(160.0f, -180.0f);
    EXPECT_GT(Difference(first, image, ex - 96, ey - 96, ex + 96, ey + 96), 100000);
    EXPECT_NE(static_cast<SpriteSheet*>(embers->FindComponent(Hash_String("Sprite")))->frame, 0u);
}

TEST_F(SpineGlTest, ThePlayerStandsBesideTheLanternOfTheShippedSplashScreen)
{
    // The shipped scene as its files give it: the player's start trigger plays the idle loop.
    ShowSceneFiles(SerialSystem::DataFolder, "SplashScreenArch.json", "SplashScreen.json");
    GameObject* player = files.Front().FindByName(Hash_String("SplashPlayer"));
    ASSERT_NE(player, nullptr);
    const auto image = StepFrames(12, "spine-splash-player");
    EXPECT_FALSE(traces->Contains("Spine has no animation!"));
    EXPECT_EQ(player->GetComponent<AnimationSpine>()->GetAnimationName(), Hash_String("G1_Anim_IdleL_01"));
    // Standing on the mossy pillar left of the lantern: feet at y -310, about 200 pixels tall.
    const auto [fx, fy] = ScreenOf(-150.0f, -310.0f);
    const Warm warm = WarmPixels(image, fx - 100, fy - 240, fx + 100, fy + 10);
    EXPECT_GT(warm.count, 200);
    EXPECT_LT(warm.top, fy - 150);
}

TEST_F(SpineGlTest, TheShadowWallAndTheOpeningAnimaticPose)
{
    auto spine = [](const char* name) {
        const std::string root = std::string("./Kolt_Assets/Art_Assets/") + name;
        return json{{"LayerType", "HUD"}, {"Shader", "Texture"}, {"Scalar", 1.0},
                    {"SpineAtlas", root + ".txt"}, {"SpineJSON", root + ".json"}};
    };
    GameObject* wall = Spawn(Vesk::Test::SpriteObject("Wall", 700.0f, -300.0f, 2.5f, 2.5f, "SpriteSpine", spine("DarkWall")));
    GameObject* animatic =
        Spawn(Vesk::Test::SpriteObject("Animatic", -150.0f, -200.0f, 1.5f, 1.5f, "SpriteSpine", spine("Animatic")));
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(animatic, nullptr);
    auto play = [](GameObject* object, const char* clip, float at) {
        auto* sprite = SpineOf(object);
        ASSERT_TRUE(sprite->SpineSource()->SetAnimation(clip, false));
        spAnimationState_getCurrent(sprite->SpineSource()->state, 0)->trackTime = at;
    };
    play(wall, "Ene_DarkWall_Anim_Idle_01", 0.7f);
    play(animatic, "Opening_Animatic_01", 3.0f);
    const auto image = StepFrames(2, "spine-wall-and-animatic");
    EXPECT_FALSE(traces->Contains("Spine has no animation!"));
    // The moon glows pale at the animatic's top right; the wall's eyes glint; the wall itself is dark.
    const auto [mx, my] = ScreenOf(-150.0f + 1.5f * 170.0f, -200.0f + 1.5f * 200.0f);
    const auto moon = image.At(mx, my);
    EXPECT_GT(moon[2], 180);
    const auto [wx, wy] = ScreenOf(700.0f, -300.0f + 2.5f * 40.0f);
    EXPECT_LT(image.At(wx, wy)[0], 60);
}

TEST_F(SpineGlTest, PagesGetTheirOwnTexturesSharedByEverySkeletonOfTheAtlas)
{
    const json spine{{"LayerType", "HUD"}, {"Shader", "Texture"}, {"Scalar", 1.0},
                     {"SpineAtlas", "./Kolt_Assets/Art_Assets/Olvi.txt"},
                     {"SpineJSON", "./Kolt_Assets/Art_Assets/Olvi.json"}};
    GameObject* a = Spawn(Vesk::Test::SpriteObject("A", -300.0f, -100.0f, 1.0f, 1.0f, "SpriteSpine", spine));
    GameObject* b = Spawn(Vesk::Test::SpriteObject("B", 300.0f, -100.0f, 1.0f, 1.0f, "SpriteSpine", spine));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    Step();
    spAtlas* atlas = GetAtlas("./Kolt_Assets/Art_Assets/Olvi.txt");
    ASSERT_NE(atlas, nullptr);
    auto* texture = static_cast<Texture*>(atlas->pages->rendererObject);
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->Id(), 0u);
    EXPECT_EQ(atlas->pages->width, 128);
    EXPECT_EQ(texture->path, "./Kolt_Assets/Art_Assets/Olvi.png");
    auto regionOf = [](GameObject* object) {
        auto* sprite = SpineOf(object);
        return static_cast<spRegionAttachment*>(static_cast<void*>(sprite->SpineSource()->skeleton->slots[0]->attachment))
            ->rendererObject;
    };
    EXPECT_EQ(regionOf(a), regionOf(b));
}

TEST_F(SpineGlTest, ASkeletonWithoutAnAnimationDrawsNothingButIsInView)
{
    GameObject* object = SpawnStepper();
    ASSERT_NE(object, nullptr);
    SpriteSpine* sprite = SpineOf(object);
    EXPECT_TRUE(sprite->IsInView(sprite->transform));
    const auto before = StepFrames(2);
    EXPECT_EQ(before.CountBrighterThan(40), 0);

    auto* animation = static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
    object->AddComponent(animation);
    animation->SetAnimation("once", false);
    const auto after = StepFrames(2, "spine-stepper");
    EXPECT_GT(after.CountBrighterThan(200), 1000);
}

TEST_F(SpineGlTest, EachChangeOfBlendModeDrawsWhatCameBeforeAndNormalBlendingReturns)
{
    GameObject* object = SpawnStepper();
    ASSERT_NE(object, nullptr);
    SpriteSpine* sprite = SpineOf(object);
    sprite->SpineSource()->SetAnimation("run", true);
    Step();

    GlRecord record;
    Recording() = &record;
    glBlendFunc(GL_ONE, GL_ZERO); // whatever was in force before
    record = GlRecord{};
    sprite->Render();
    Recording() = nullptr;

    const auto normal = std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE_MINUS_SRC_ALPHA);
    const auto additive = std::to_string(GL_SRC_ALPHA) + " " + std::to_string(GL_ONE);
    // base | glow, spark | top: one draw per run, each under its own factors, then normal again.
    EXPECT_EQ(record.events, (std::vector<std::string>{"blend " + normal, "draw 6", "blend " + additive, "draw 12",
                                                       "blend " + normal, "draw 6", "blend " + normal}));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &source);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace
} // namespace Vesk
