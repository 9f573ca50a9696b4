// The shipped splash and loading screens (the pack's own scene files read by the real scene reader),
// lit by real lights: a glowing lantern in a dark cave, with bloom around its flame.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "core/LightingSettings.hpp"
#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/Light.hpp"
#include "render/ManagerLighting.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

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
};

TEST_F(SplashSceneGlTest, TheSplashScreenShowsTheTitleAndTheLanternInTheCave)
{
    Load("SplashScreenArch.json", "SplashScreen.json");
    ASSERT_EQ(files.Front().objects.size(), 27u); // the picture and "SplashFlow", which leads on to the menu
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
