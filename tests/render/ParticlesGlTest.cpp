// Emitters drawn by the real engine: shape particles, textured particles playing a looping sequence and
// an origin attached to a rotated object, and the batch calls the particles make.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "core/SceneBuffer.hpp"
#include "core/SerialSystem.hpp"
#include "core/Transform.hpp"
#include "render/Emitter.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "support/GlCallLog.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::GlCallLog;

json EmitterObject(const std::string& name, float x, float y, float w, float h, float rotation, const json& emitter)
{
    return {{"Name", name},
            {"EditorType", json::array()},
            {"Transform", {{"X", x}, {"Y", y}, {"Width", w}, {"Height", h}, {"Rotation", rotation}}},
            {"Emitter", emitter}};
}

json Range(float low, float high) { return {{"Low", low}, {"High", high}}; }

json Colours(float rLow, float gLow, float bLow, float rHigh, float gHigh, float bHigh)
{
    return {{"RLow", rLow}, {"GLow", gLow}, {"BLow", bLow}, {"RHigh", rHigh}, {"GHigh", gHigh}, {"BHigh", bHigh}};
}

// Embers of flat squares rising from a strip at the left and fading out once their life is over.
json RisingShapes()
{
    return {{"LayerType", "Midground"},
            {"ParticleNumber", 240},
            {"EmitterRate", 12},
            {"EmissionTimer", 0.1},
            {"Shape",
             {{"Mesh", "Square"},
              {"Life", Range(1.5f, 2.5f)},
              {"Speed", Range(100.0f, 140.0f)},
              {"Size", {{"WidthLow", 8.0}, {"HeightLow", 8.0}, {"WidthHigh", 14.0}, {"HeightHigh", 14.0}}},
              {"Color", Colours(1.0f, 0.35f, 0.05f, 1.0f, 0.7f, 0.2f)},
              {"Behavior", {"Up", "Fade Out", "Back and Forth"}},
              {"Interval", Range(0.3f, 0.6f)},
              {"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}, {"Width", 80.0}, {"Height", 10.0}}},
              {"Attached", false}}}};
}

// Sparks from the sheet, flying out in every direction and flickering through its four cells.
json Sparks()
{
    return {{"LayerType", "Midground"},
            {"ParticleNumber", 160},
            {"EmitterRate", 10},
            {"EmissionTimer", 0.1},
            {"Texture",
             {{"Texture", "./Kolt_Assets/Art_Assets/VFX/Sparks.png"},
              {"Rows", 2},
              {"Columns", 2},
              {"Sequence",
               {{"Name", "Flicker"},
                {"Loop", true},
                {"Array",
                 {{{"Frame", 0}, {"Delay", 0.08}},
                  {{"Frame", 1}, {"Delay", 0.08}},
                  {{"Frame", 2}, {"Delay", 0.08}},
                  {{"Frame", 3}, {"Delay", 0.08}}}}}},
              {"Life", Range(0.8f, 1.4f)},
              {"Speed", Range(80.0f, 200.0f)},
              {"Size", {{"WidthLow", 40.0}, {"HeightLow", 40.0}, {"WidthHigh", 64.0}, {"HeightHigh", 64.0}}},
              {"Color", Colours(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f)},
              {"Behavior", {"Out", "Spin"}},
              {"OriginPoint", {{"X", 0.0}, {"Y", 0.0}}},
              {"Attached", false}}}};
}

// Still specks filling the object's own rectangle (attached: unit space through its model matrix).
json AttachedRectangle()
{
    return {{"LayerType", "Midground"},
            {"ParticleNumber", 500},
            {"EmitterRate", 80},
            {"EmissionTimer", 0.1},
            {"Shape",
             {{"Life", Range(2.0f, 3.0f)},
              {"Speed", Range(0.0f, 0.0f)},
              {"Size", {{"WidthLow", 5.0}, {"HeightLow", 5.0}, {"WidthHigh", 5.0}, {"HeightHigh", 5.0}}},
              {"Color", Colours(0.2f, 0.85f, 0.9f, 0.3f, 1.0f, 1.0f)},
              {"OriginRectangle", {{"X", 0.0}, {"Y", 0.0}, {"Width", 1.0}, {"Height", 1.0}}},
              {"Attached", true}}}};
}

class ParticlesGlTest : public Vesk::Test::RenderFixture
{
protected:
    // The mean brightness of a square of pixels around a world point.
    static double Brightness(const Vesk::Test::Image& image, float x, float y, int half = 12)
    {
        const auto at = ScreenOf(x, y);
        double sum = 0.0;
        int n = 0;
        for (int py = at[1] - half; py < at[1] + half; ++py)
            for (int px = at[0] - half; px < at[0] + half; ++px)
            {
                const auto p = image.At(px, py);
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return sum / n;
    }
};

TEST_F(ParticlesGlTest, ThreeEmittersRiseFlickerAndFollowARotatedObject)
{
    if (!engineBuilt)
        GTEST_SKIP() << "no display";
    GameObject* rising = Spawn(EmitterObject("Rising", -600.0f, -300.0f, 20.0f, 20.0f, 0.0f, RisingShapes()));
    GameObject* sparks = Spawn(EmitterObject("Sparks", 0.0f, 100.0f, 20.0f, 20.0f, 0.0f, Sparks()));
    GameObject* rotated =
        Spawn(EmitterObject("Rotated", 450.0f, -150.0f, 400.0f, 60.0f, 0.5235988f, AttachedRectangle()));
    ASSERT_TRUE(rising && sparks && rotated);

    std::set<int> frames;
    auto* sheet = static_cast<ParticleManagerTexture*>(sparks->GetComponent<Emitter>()->manager);
    for (int i = 0; i < 75; ++i)
    {
        Step();
        for (const Particle* particle : sheet->pool)
            if (particle->alive)
                frames.insert(particle->GetFrame());
    }
    const auto image = StepWithReadback("particles-three-emitters");
    // The renderer's own complaints (the emitters leave out members whose defaults they keep, which
    // the property readers note, so only these are looked at).
    for (const auto& trace : traces->Traces())
        for (const char* start : {"Could not find requested Mesh", "Could not find requested Shader", "Could not find requested Texture", "Uniform variable", "Texture File String", "Source "})
            EXPECT_NE(trace.text.rfind(start, 0), 0u) << trace.text;
    EXPECT_EQ(frames, (std::set<int>{0, 1, 2, 3})) << "the sparks play their looping sequence";

    // Rising embers: bright above the strip they start from, nothing below it.
    EXPECT_GT(Brightness(image, -600.0f, -150.0f, 40), 12.0);
    EXPECT_GT(Brightness(image, -600.0f, -150.0f, 40), Brightness(image, -600.0f, 80.0f, 40))
        << "thinner higher up, where the oldest fade out";
    EXPECT_LT(Brightness(image, -600.0f, -380.0f, 20), 2.0);

    // Sparks: a warm burst around their point.
    EXPECT_GT(Brightness(image, 0.0f, 100.0f, 60), 15.0);

    // The attached rectangle follows the object's 30 degree turn: lit along its long axis, dark where an
    // unturned rectangle would have reached and across its short side.
    EXPECT_GT(Brightness(image, 450.0f + 130.0f, -150.0f + 75.0f, 10), 25.0);
    EXPECT_GT(Brightness(image, 450.0f - 130.0f, -150.0f - 75.0f, 10), 25.0);
    EXPECT_LT(Brightness(image, 640.0f, -125.0f, 6), 2.0);
    EXPECT_LT(Brightness(image, 400.0f, -63.0f, 6), 2.0);
}

TEST_F(ParticlesGlTest, AnEmittersLiveParticlesDrawInCallsOfAHundred)
{
    if (!engineBuilt)
        GTEST_SKIP() << "no display";
    GameObject* object = Spawn(EmitterObject(
        "Many", 0.0f, 0.0f, 20.0f, 20.0f, 0.0f,
        {{"ParticleNumber", 230},
         {"EmitterRate", 229},
         {"Texture",
          {{"Texture", "./Kolt_Assets/Art_Assets/VFX/Embers.png"},
           {"Rows", 2},
           {"Columns", 2},
           {"StartFrame", 2},
           {"Life", Range(50.0f, 50.0f)}}}}));
    ASSERT_NE(object, nullptr);
    Step(); // the first burst releases all 230
    ASSERT_EQ(object->GetComponent<Emitter>()->manager->LiveCount(), 230u);
    Step(); // registered
    GlCallLog log;
    Step();
    const std::vector<int> expected{100, 100, 30};
    std::vector<int> particleDraws;
    for (int n : log.instancedDraws)
        particleDraws.push_back(n);
    EXPECT_TRUE(std::search(particleDraws.begin(), particleDraws.end(), expected.begin(), expected.end()) !=
                particleDraws.end())
        << "draws of the frame: " << ::testing::PrintToString(particleDraws);
}

// The splash screen with embers rising from the lantern and dust drifting through the cave, read from
// fixture scene files by the real scene reader.
class SplashParticlesGlTest : public ParticlesGlTest
{
protected:
    void TearDown() override
    {
        shown = scene.get();
        ParticlesGlTest::TearDown();
    }

    SceneBuffers buffers;
};

TEST_F(SplashParticlesGlTest, EmbersRiseFromTheLanternAndDustDriftsThroughTheCave)
{
    if (!engineBuilt)
        GTEST_SKIP() << "no display";
    SerialSystem serial(buffers, "tests/fixtures/render/");
    serial.LoadFile(Hash_String("Splash_Particles_Archetypes.json"), SerialSystem::Archetypes);
    serial.LoadFile(Hash_String("Splash_Particles_Level.json"), SerialSystem::Level);
    buffers.Back().Activate();
    buffers.Swap();
    shown = &buffers.Front();
    ASSERT_EQ(buffers.Front().objects.size(), 34u);
    GameObject* embers = buffers.Front().FindByName(Hash_String("LanternEmbers"));
    GameObject* dust = buffers.Front().FindByName(Hash_String("Dust"));
    ASSERT_TRUE(embers && dust);

    const auto image = StepFrames(150, "splash-particles");
    // Complete forms: the property readers find every member, and the renderer everything it needs.
    for (const auto& trace : traces->Traces())
        for (const char* start : {"Could not find requested Mesh", "Could not find requested Shader",
                                  "Could not find requested Texture", "A Property could not", "Uniform variable",
                                  "Texture File String", "Source ", "Emitter "})
            EXPECT_NE(trace.text.rfind(start, 0), 0u) << trace.text;
    EXPECT_GT(embers->GetComponent<Emitter>()->manager->LiveCount(), 10u);
    EXPECT_GT(dust->GetComponent<Emitter>()->manager->LiveCount(), 20u);
    // Embers above the flame, which is at about y = -190 on the HUD.
    double above = 0.0;
    for (const Particle* particle : embers->GetComponent<Emitter>()->manager->pool)
        if (particle->alive && particle->position.y > -120.0f)
            above += 1.0;
    EXPECT_GT(above, 3.0) << "embers have risen above the lantern";
    EXPECT_GT(Brightness(image, 0.0f, 200.0f, 300), 1.0) << "something warm drifts above the lantern";
}

} // namespace
} // namespace Vesk
