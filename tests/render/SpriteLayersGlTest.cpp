// Sprites drawn through the sprite layers, read back from the screen.
#include <gtest/gtest.h>

#include "render/GraphicsSystem.hpp"
#include "render/ManagerDebug.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "render/SourceSpine.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Rgb;
using Vesk::Test::Shape;
using Vesk::Test::Sheet;
using Vesk::Test::SpriteObject;
using json = nlohmann::json;

class SpriteLayersGlTest : public Vesk::Test::RenderFixture
{
};

TEST_F(SpriteLayersGlTest, LayersDrawInOrderAndPrecedenceOrdersWithinALayer)
{
    // Spawned top-most first, so list order would give the opposite picture.
    Spawn(SpriteObject("HudWhite", 0, 0, 100, 100, "SpriteShape", Shape("HUD", 0, {1, 1, 1, 1})));
    Spawn(SpriteObject("FgBlue", 0, 0, 200, 200, "SpriteShape", Shape("Foreground", 0, {0, 0, 1, 1})));
    Spawn(SpriteObject("MidYellow", 0, 0, 300, 300, "SpriteShape", Shape("Midground", 5, {1, 1, 0, 1})));
    Spawn(SpriteObject("MidGreen", 0, 0, 400, 400, "SpriteShape", Shape("Midground", 2, {0, 1, 0, 1})));
    Spawn(SpriteObject("MidCyan", 0, 0, 500, 500, "SpriteShape", Shape("Midground", -3, {0, 1, 1, 1})));
    // Precedence 99 is the highest here and still ends up at the bottom, below the Midground
    // sprite with -3: precedence is compared only within a layer.
    Spawn(SpriteObject("BgRed", 0, 0, 600, 600, "SpriteShape", Shape("Background", 99, {1, 0, 0, 1})));

    const auto image = StepFrames(2, "sprite-layers-order");
    const std::array<int, 3> white{255, 255, 255}, blue{0, 0, 255}, yellow{255, 255, 0}, green{0, 255, 0},
        cyan{0, 255, 255}, red{255, 0, 0}, black{0, 0, 0};
    // Rings from the centre outwards: each shows the sprite drawn last among those covering it.
    EXPECT_EQ(Rgb(image, 960, 540), white);
    EXPECT_EQ(Rgb(image, 960 + 75, 540), blue);
    EXPECT_EQ(Rgb(image, 960 + 125, 540), yellow);
    EXPECT_EQ(Rgb(image, 960 + 175, 540), green);
    EXPECT_EQ(Rgb(image, 960 + 225, 540), cyan);
    EXPECT_EQ(Rgb(image, 960 + 275, 540), red);
    EXPECT_EQ(Rgb(image, 960 + 325, 540), black);
    // The message after the macro is evaluated only on failure, when the list holds at least one
    // trace, so front() is not called on an empty list.
    EXPECT_TRUE(traces->Traces().empty()) << traces->Traces().front().text;
}

TEST_F(SpriteLayersGlTest, AnOrderNoAttachEnabledIsNotDrawnAndASwitchedOffLayerHides)
{
    GameObject* moved = Spawn(SpriteObject("Moved", -300, 0, 100, 100, "SpriteShape", Shape("Midground", 3, {1, 0, 0, 1})));
    Spawn(SpriteObject("Kept", 300, 0, 100, 100, "SpriteShape", Shape("Foreground", 0, {0, 1, 0, 1})));
    auto image = StepFrames(2);
    // An assertion, since the dark pixel expected further down means something only if the sprite
    // was visible here.
    ASSERT_EQ(Rgb(image, 960 - 300, 540)[0], 255);

    // Precedence 7 was never seen by an attach in the Midground: the sprite registers but is not drawn.
    *moved->GetComponent<SpriteShape>()->precedence = 7;
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 - 300, 540)[0], 0);
    // The opener's own place, y 900, is far above the screen's edge at 540, so it adds no visible
    // pixel. What counts is its attach with precedence 7 in the Midground, after which the moved
    // sprite is drawn without being touched again.
    Spawn(SpriteObject("Opener", 0, 900, 10, 10, "SpriteShape", Shape("Midground", 7, {0, 0, 1, 1})));
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 - 300, 540)[0], 255);

    // The switch acts on the layer and leaves its sprites alone, so the green square comes back
    // below by setting the flag again, with no new spawn.
    SpriteLayersManager()->GetLayer(static_cast<int>(DrawLayer::Foreground))->enabled = false;
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 + 300, 540)[1], 0);
    SpriteLayersManager()->GetLayer(static_cast<int>(DrawLayer::Foreground))->enabled = true;
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 + 300, 540)[1], 255);
}

TEST_F(SpriteLayersGlTest, AnObjectDestroyedAfterItRegisteredIsNotDrawn)
{
    GameObject* doomed = Spawn(SpriteObject("Doomed", 0, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {1, 1, 1, 1})));
    auto image = StepFrames(2);
    ASSERT_EQ(Rgb(image, 960, 540)[0], 255);
    // Its registration of this frame is on the bus; the draw pass must skip it by its alive flag.
    *doomed->alive = false;
    // Exactly one frame is stepped. It has to deal with the registration made while the object was
    // still alive; a longer run could hide a late draw behind later frames.
    image = StepWithReadback();
    EXPECT_EQ(Rgb(image, 960, 540)[0], 0);
}

TEST_F(SpriteLayersGlTest, ASpriteWithAlphaZeroNeverRegistersUntilItsAlphaRises)
{
    GameObject* ghost = Spawn(SpriteObject("Ghost", 0, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {1, 1, 1, 0})));
    auto image = StepFrames(3);
    EXPECT_EQ(Rgb(image, 960, 540)[0], 0);
    // Raising alpha is all that is done: the sprite is neither spawned nor attached again, so the
    // check before registering must be made anew as frames go by.
    ghost->GetComponent<SpriteShape>()->SetColor({1, 1, 1, 1});
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960, 540)[0], 255);
}

TEST_F(SpriteLayersGlTest, AFrameDrawingEverySpriteKindSetsOnlyUniformsItsProgramsHave)
{
    const std::string texture = "./Kolt_Assets/Debug/Default_Texture.png";
    // The shapes and sheets differ in shader, mesh and layer, so that one frame passes through the
    // different programs and the changes between them.
    Spawn(SpriteObject("Flat", -600, 0, 100, 100, "SpriteShape", Shape("Background", 0, {1, 0, 0, 1}, "Color")));
    Spawn(SpriteObject("Instanced", -400, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {0, 1, 0, 1}, "ParticleColor")));
    json circle = Shape("Foreground", 0, {0, 0, 1, 1});
    circle["Mesh"] = "Circle";
    Spawn(SpriteObject("Round", -200, 0, 100, 100, "SpriteShape", circle));
    Spawn(SpriteObject("Sheet", 0, 0, 100, 100, "SpriteSheet", Sheet("Midground", 1, texture, 1, 1, 0)));
    // A 2 by 2 sheet on frame 1 makes the draw use part of a texture, and naming the shader
    // replaces the helper's default.
    json particle = Sheet("HUD", 0, texture, 2, 2, 1);
    particle["Shader"] = "ParticleTexture";
    Spawn(SpriteObject("ParticleSheet", 200, 0, 100, 100, "SpriteSheet", particle));
    json parallax = Shape("Background", 1, {1, 1, 0, 1});
    // At y -600 the square's centre lies 60 units below the screen. Parallax 1 halves its offset
    // from the centre, from (400, -600) to (200, -300), which is pixel (1160, 840).
    parallax["Parallax"] = 1.0;
    Spawn(SpriteObject("Far", 400, -600, 100, 100, "SpriteShape", parallax));
    // The single-sprite paths: a textured shape and a sheet drawn alone, and a debug rectangle.
    GameObject* texturedShape =
        Spawn(SpriteObject("TexturedShape", 600, 200, 100, 100, "SpriteShape", Shape("HUD", 5, {1, 1, 1, 1}, "Texture")));
    GameObject* single = Spawn(SpriteObject("Single", 600, -200, 100, 100, "SpriteSheet", Sheet("HUD", 5, texture, 1, 1, 0)));
    // A skeleton, drawn with a program of its own between the batched sprites.
    GameObject* skeleton = Spawn(SpriteObject("Skeleton", -700, -400, 1, 1, "SpriteSpine",
                                              {{"LayerType", "Midground"},
                                               {"Shader", "Texture"},
                                               {"Scalar", 1.0},
                                               {"Flip", {{"X", false}, {"Y", false}}},
                                               {"Color", {{"R", 1.0}, {"G", 1.0}, {"B", 1.0}, {"A", 1.0}}},
                                               {"SpineAtlas", "./Kolt_Assets/Art_Assets/Olvi.txt"},
                                               {"SpineJSON", "./Kolt_Assets/Art_Assets/Olvi.json"}}));
    ASSERT_NE(skeleton, nullptr);
    // Sprites are found under the common name "Sprite", which gives back a base component; the
    // cast is valid because this object was created as a "SpriteSpine". Asserting the result stops
    // the test if the animation name is not in the skeleton file.
    ASSERT_TRUE(static_cast<SpriteSpine*>(skeleton->FindComponent(Hash_String("Sprite")))
                    ->SpineSource()
                    ->SetAnimation("G1_Anim_IdleL_01", true));

    Step();
    // Traces from loading and attaching are dropped here, so the loop below judges only the two
    // direct renders and the frame that follows.
    traces->Clear();
    DebugManager()->AddRect({0, 300, 200, 50}, {1, 0, 1, 1});
    // Calling Render directly goes round the layers and the batch, which would otherwise draw
    // these two. It comes after the first step, once the objects have been through a frame.
    texturedShape->GetComponent<Sprite>()->Render();
    single->GetComponent<Sprite>()->Render();
    const auto image = StepWithReadback("sprite-layers-every-kind");
    // rfind limited to position 0 returns 0 only if the text begins with the phrase, so other
    // traces are tolerated.
    for (const auto& trace : traces->Traces())
        EXPECT_NE(trace.text.rfind("Uniform variable", 0), 0u) << trace.text;
    EXPECT_EQ(Rgb(image, 960 - 600, 540), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Rgb(image, 960 - 400, 540), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Rgb(image, 960 - 200, 540), (std::array<int, 3>{0, 0, 255}));
    // The rectangle is given by centre and size: y 300 upwards from the middle is row 540 - 300 =
    // 240.
    EXPECT_EQ(Rgb(image, 960, 240), (std::array<int, 3>{255, 0, 255})) << "the debug rectangle";
    EXPECT_EQ(Rgb(image, 960 + 200, 540 + 300), (std::array<int, 3>{255, 255, 0})) << "half way with parallax 1";
    // Six full squares would cover 60000 pixels. The limit of 6 * 90 * 90 = 48600 leaves room for
    // the circle's empty corners and for dark texels.
    EXPECT_GT(image.CountBrighterThan(100), 6 * 90 * 90);
    // The rectangle was queued for one frame, and drawing that frame has to empty the queue.
    EXPECT_TRUE(DebugManager()->queue.empty());
    int skeletonPixels = 0;
    // The skeleton stands at (-700, -400), which is pixel (260, 940). The box spans 100 pixels to
    // either side, 200 above and 20 below, and no other sprite of this scene reaches into it.
    for (int y = 540 + 200; y < 540 + 420; ++y)
        for (int x = 960 - 800; x < 960 - 600; ++x)
            skeletonPixels += Rgb(image, x, y) != std::array<int, 3>{0, 0, 0} ? 1 : 0;
    EXPECT_GT(skeletonPixels, 500) << "the skeleton is drawn";
}

TEST_F(SpriteLayersGlTest, ADirtySpriteIsRebuiltAtItsRegistration)
{
    GameObject* object = Spawn(SpriteObject("Dirty", 0, 0, 100, 100, "SpriteShape", Shape("Midground", 0, {1, 1, 1, 1})));
    auto image = StepFrames(2);
    // The point is 45 from the centre on both axes: inside the square's half width of 50, but
    // about 64 away in a straight line and so outside a circle of radius 50. It therefore tells
    // the two meshes apart.
    ASSERT_EQ(Rgb(image, 960 + 45, 540 + 45)[0], 255);
    auto* shape = object->GetComponent<SpriteShape>();
    *shape->mesh = MeshTypeConversion("Circle");
    image = StepFrames(2);
    EXPECT_EQ(Rgb(image, 960 + 45, 540 + 45)[0], 255) << "not dirty: the square's source is kept";
    // Writing the mesh field alone changes nothing on the screen. Whoever changes a field that the
    // source is built from must also set this flag.
    shape->dirty = true;
    image = StepFrames(2, "sprite-layers-rebuilt-circle");
    EXPECT_EQ(Rgb(image, 960 + 45, 540 + 45)[0], 0) << "the circle leaves the corner empty";
    EXPECT_EQ(Rgb(image, 960, 540)[0], 255);
    // The rebuild clears the flag itself, so an unchanged sprite is not built again on later
    // frames.
    EXPECT_FALSE(shape->dirty);
}

} // namespace
} // namespace Vesk
