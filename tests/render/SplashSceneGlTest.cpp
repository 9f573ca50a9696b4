// The shipped splash and loading screens (the pack's own scene files read by the real scene reader),
// lit by the level's lights.
#include <gtest/gtest.h>

#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "render/RenderFixture.hpp"

namespace Vesk
{
namespace
{

class SplashSceneGlTest : public Vesk::Test::RenderFixture
{
protected:
    void Load(const char* archetypes, const char* level)
    {
        ShowSceneFiles(SerialSystem::DataFolder, archetypes, level);
    }

    // The renderer's own complaints (missing images, meshes, programs or uniforms) among the traces.
    std::vector<std::string> RendererTraces() const
    {
        std::vector<std::string> found;
        for (const auto& trace : traces->Traces())
        {
            for (const char* start : {"Could not find requested Texture", "Could not find requested Mesh",
                                      "Could not find requested Shader", "Uniform variable", "Texture File String", "Source "})
                if (trace.text.rfind(start, 0) == 0)
                    found.push_back(trace.text);
        }
        return found;
    }

    // The average brightness (0 to 255) of a rectangle of pixels.
    static double Brightness(const Vesk::Test::Image& image, int x0, int y0, int x1, int y1)
    {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const auto p = image.At(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return sum / ((x1 - x0) * (y1 - y0));
    }
};

TEST_F(SplashSceneGlTest, TheSplashScreenShowsTheTitleAndTheLanternInTheCave)
{
    Load("SplashScreenArch.json", "SplashScreen.json");
    ASSERT_EQ(files.Front().objects.size(), 26u);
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

} // namespace
} // namespace Vesk
