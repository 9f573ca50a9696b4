// The menu, pause, credits, animatic and tutorial game functions on small scenes of their own: what
// each does to the objects it finds, what it skips, and the state it keeps between calls.
#include <gtest/gtest.h>

#include "behaviours/ButtonBehavior.hpp"
#include "core/AudioCommand.hpp"
#include "core/LightingSettings.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSheet.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::WorldHarness;

json TransformAt(float x, float y, float width, float height)
{
    return {{"X", x}, {"Y", y}, {"Width", width}, {"Height", height}};
}

// The smallest sprite the tests need, one cell on the HUD layer. It gives an object a colour,
// whose fourth value is the alpha, and an enabled flag to read back.
json Sheet() { return {{"Mesh", "Square"}, {"Rows", 1}, {"Columns", 1}, {"Texture", ""}, {"LayerType", "HUD"}}; }

// The flag is the button's selection at the start of the scene, so a test can begin with the
// highlight where the menu would have left it.
json Button(bool selected = false) { return {{"DefaultSelect", selected}, {"Effect", {{"Type", "RecordingEffect"}}}}; }

// Three one-frame sequences that differ only in name. The lists are built with json::array because
// a brace list whose elements are all pairs beginning with a string becomes a JSON object instead.
json Flames()
{
    auto sequence = [](const char* name) {
        return json{{"Sequence", {{"Name", name}, {"Loop", false}, {"Array", json::array({{{"Frame", 0}, {"Delay", 0.1}}})}}}};
    };
    return {{"Sequences", json::array({sequence("Flicker"), sequence("Extinguish"), sequence("Alight")})}};
}

// A scene of named objects, each an archetype of its own with the given components.
class Scene
{
public:
    // Returns the scene itself so that calls can be chained. An empty {} arrives as a JSON null:
    // contains is false on it, and writing the default Transform turns it into an object.
    Scene& Add(const std::string& name, json components)
    {
        json archetype{{"Archetype", ""}, {"Name", name}, {"Override", true}, {"Tag", ""}};
        // A Transform unless the test asks for none (null).
        if (!components.contains("Transform"))
            components["Transform"] = TransformAt(0, 0, 10, 10);
        else if (components["Transform"].is_null())
            components.erase("Transform");
        // Merged last, so a component given under a key already in the archetype replaces that
        // value. update needs an object, which components is by now, even when its only entry was
        // erased.
        archetype.update(components);
        archetypes.push_back(archetype);
        objects.push_back({{"Archetype", name}, {"Name", name}});
        return *this;
    }
    // Const, so one description can build several worlds. The frame is run here so that tests
    // start from a scene that has already updated once. EXPECT is used because gtest's ASSERT
    // macros cannot stand in a function that returns a value.
    std::unique_ptr<WorldHarness> Run(const char* sceneName = "Game_MainMenu") const
    {
        auto world = std::make_unique<WorldHarness>(archetypes, json{{"Scene", objects}}, sceneName);
        EXPECT_TRUE(world->ready);
        world->Frame();
        return world;
    }

private:
    // Begun as an array so that a scene without objects is written as an empty list, not as null.
    json archetypes = json::array();
    json objects = json::array();
};

// The matrix is rebuilt before reading, so a move made by a game function shows at once, without a
// frame in between. The named object must have a Transform.
glm::vec2 PlaceOf(const WorldHarness& world, const char* name)
{
    auto* transform = world.Get<Transform>(name);
    transform->UpdateMatrix();
    return transform->WorldPosition();
}

bool Selected(const WorldHarness& world, const char* name) { return world.Get<ButtonBehavior>(name)->selected; }

// The scenes differ from test to test, so each test builds its own world, and the fixture only
// holds it and lets it go.
class MenuFunctionsTest : public ::testing::Test
{
protected:
    void TearDown() override { world.reset(); }
    std::unique_ptr<WorldHarness> world;
};

TEST_F(MenuFunctionsTest, TheOptionsButtonSwapsItsPlaceOncePerOpeningAndOnEveryClosing)
{
    // The highlight starts on the options button. Opening hands it to the mute button and closing
    // hands it back, which is checked together with the place.
    world = Scene().Add("OptionsButton", {{"Transform", TransformAt(-556, 110, 291, 120)}, {"ButtonBehavior", Button(true)}})
                .Add("MuteButton", {{"ButtonBehavior", Button()}})
                .Run("Game_LevelOne");
    // The two places differ only in height, 110 against 220. The five calls that follow make four
    // swaps, as the second opening makes none. Four is even, so the button is home again before
    // the main menu's pair is tried.
    const glm::vec2 home{-556.0f, 110.0f}, options{-556.0f, 220.0f};
    GameFunctions::Options();
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), options);
    EXPECT_TRUE(Selected(*world, "MuteButton"));
    EXPECT_FALSE(Selected(*world, "OptionsButton"));
    GameFunctions::Options(); // already open: not moved back
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), options);
    GameFunctions::OptionsBack();
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), home);
    EXPECT_TRUE(Selected(*world, "OptionsButton"));
    EXPECT_FALSE(Selected(*world, "MuteButton"));
    GameFunctions::OptionsBack(); // closed: swapped all the same
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), options);
    GameFunctions::OptionsBack();
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), home);

    // The main menu's pair has a store of its own: two openings in a row put the button back.
    GameFunctions::MenuOptions();
    // This pair swaps the width as well as the place: 291 becomes 311 on the first call and
    // returns on the second. Unlike Options, a second opening is not held back.
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), glm::vec2(-450.0f, -10.0f));
    EXPECT_EQ(*world->Get<Transform>("OptionsButton")->width, 311.0f);
    GameFunctions::MenuOptions();
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), home);
    EXPECT_EQ(*world->Get<Transform>("OptionsButton")->width, 291.0f);
}

TEST_F(MenuFunctionsTest, TheBrightnessBarShowsTheGammaFromTheMenuInThePauseMenu)
{
    world = Scene()
                .Add("SliderButton", {{"ButtonBehavior", Button(true)}})
                .Add("BrightnessSlider", {{"Transform", TransformAt(0, -40, 50, 50)}})
                .Add("BrightnessSliderPeg", {{"Transform", TransformAt(0, -44, 20, 20)}})
                .Run("Game_LevelOne");
    // Set before the startup call, so the steps count from 1.3. Each step is 0.06: twelve would
    // give 1.3 + 0.72 = 2.02, which is held at 2.0.
    LightingSettings::Change([](LightingSettings& lighting) { lighting.gamma = 1.3f; });
    GameFunctions::MenuStartup();
    for (int i = 0; i < 12; ++i)
        GameFunctions::GammaUp();
    EXPECT_EQ(LightingSettings::Get().gamma, 2.0f) << "the twelfth step is held at the top";
    // The pause menu lays its bar out further left, at the brightness chosen before.
    GameFunctions::Disable();
    auto* bar = world->Get<Transform>("BrightnessSlider");
    EXPECT_EQ(*bar->width, 200.0f);
    EXPECT_EQ(*bar->height, 10.0f);
    // The place is the bar's middle. With a width of 200 around -436 it runs from -536 to -336, so
    // at full brightness the peg sits on the right edge.
    EXPECT_NEAR(PlaceOf(*world, "BrightnessSlider").x, -436.0f, 1e-4f);
    EXPECT_NEAR(PlaceOf(*world, "BrightnessSliderPeg").x, -336.0f, 1e-4f);
    EXPECT_EQ(PlaceOf(*world, "BrightnessSliderPeg").y, -44.0f);
    EXPECT_EQ(PlaceOf(*world, "BrightnessSlider").y, -40.0f);
    EXPECT_FALSE(world->Find("SliderButton")->started) << "the widgets start put away";
    // Nine steps down from 2.0 take off 0.54 and leave 1.46. The button has been put away but is
    // still selected, and the selection is what the steps ask for.
    for (int i = 0; i < 9; ++i)
        GameFunctions::GammaDown();
    EXPECT_NEAR(LightingSettings::Get().gamma, 1.46f, 1e-4f);
    // Eleven steps are enough to go from 1.46 to 0.8, and the other nine are held at the bottom.
    // The width shrinks to 0 while the left edge stays at -536, so the peg ends there.
    for (int i = 0; i < 20; ++i)
        GameFunctions::GammaDown();
    EXPECT_EQ(LightingSettings::Get().gamma, 0.8f);
    EXPECT_EQ(*bar->width, 0.0f);
    EXPECT_NEAR(PlaceOf(*world, "BrightnessSliderPeg").x, -536.0f, 1e-4f) << "on the bar's left edge";

    // Only while the slider button is highlighted.
    world->Get<ButtonBehavior>("SliderButton")->Select(false);
    // A step that counted would give 0.86. Starting from the bottom means the upper limit cannot
    // be what keeps the value still.
    GameFunctions::GammaUp();
    EXPECT_EQ(LightingSettings::Get().gamma, 0.8f);
}

TEST_F(MenuFunctionsTest, PauseFadePrepClosesTheOptionsAndReportsEachMissingPauseButton)
{
    world = Scene()
                .Add("ResumeButton", {{"SpriteSheet", Sheet()}, {"ButtonBehavior", Button(true)}})
                .Add("OptionsButton", {{"Transform", TransformAt(-556, 110, 291, 120)}, {"SpriteSheet", Sheet()},
                                       {"ButtonBehavior", Button()}})
                .Add("MuteButton", {{"ButtonBehavior", Button()}})
                .Run("Game_LevelOne");
    // Opened first, so that the preparation has something to close. The place is asserted before
    // going on, or the check for 110 below would also pass if the button had never moved.
    GameFunctions::Options();
    ASSERT_EQ(PlaceOf(*world, "OptionsButton"), glm::vec2(-556.0f, 220.0f));
    GameFunctions::PauseFadePrep();
    EXPECT_EQ(PlaceOf(*world, "OptionsButton"), glm::vec2(-556.0f, 110.0f)) << "the options closed first";
    EXPECT_FALSE(world->Find("MuteButton")->started);
    // Prepared for the fade means both put away and fully transparent, so that nothing flashes up
    // at full strength when the buttons are started again.
    for (const char* name : {"ResumeButton", "OptionsButton"})
    {
        EXPECT_FALSE(world->Find(name)->started) << name;
        EXPECT_EQ(world->Get<SpriteSheet>(name)->color[3], 0.0f) << name;
    }
    world->Frame();
    // Exactly two: the resume and options buttons are in the scene and raise no message, and each
    // absent button raises one without stopping the work on the others.
    EXPECT_EQ(world->traces->Count("HideObject: object passed in was not valid!"), 2) << "the two buttons missing";
    GameFunctions::PauseFadeIn();
    EXPECT_TRUE(world->Find("ResumeButton")->started);
    world->Frame();
    // Starting the button is immediate, but the alpha grows with the frames. One frame of 1/30 s
    // at 4 per second gives 4/30, about 0.13.
    EXPECT_NEAR(world->Get<SpriteSheet>("ResumeButton")->color[3], 4.0f / 30.0f, 1e-5f) << "fading in";
}

TEST_F(MenuFunctionsTest, TheQuitQuestionIsOpenedByTheMainMenuItemWhenTheSceneHasBoth)
{
    // Both possible openers begin selected. Only the one that opened the question loses its
    // highlight and its sprite, so the quit button still being selected shows which was taken.
    world = Scene()
                .Add("MainMenuButton", {{"SpriteSheet", Sheet()}, {"ButtonBehavior", Button(true)}})
                .Add("QuitButton", {{"SpriteSheet", Sheet()}, {"ButtonBehavior", Button(true)}})
                .Add("QuitNoButton", {{"SpriteSheet", Sheet()}, {"ButtonBehavior", Button()}})
                .Run();
    GameFunctions::Quit();
    EXPECT_FALSE(world->Get<SpriteSheet>("MainMenuButton")->IsEnabled());
    EXPECT_FALSE(Selected(*world, "MainMenuButton"));
    EXPECT_TRUE(world->Get<SpriteSheet>("QuitButton")->IsEnabled());
    EXPECT_TRUE(Selected(*world, "QuitButton"));
    EXPECT_TRUE(Selected(*world, "QuitNoButton"));
    // Answering no undoes the opening: the menu item gets its sprite and highlight back, and the
    // answer loses both. Here hiding means a disabled sprite, where the pause menu clears started.
    GameFunctions::QuitNo();
    EXPECT_TRUE(world->Get<SpriteSheet>("MainMenuButton")->IsEnabled());
    EXPECT_TRUE(Selected(*world, "MainMenuButton"));
    EXPECT_FALSE(Selected(*world, "QuitNoButton"));
    EXPECT_FALSE(world->Get<SpriteSheet>("QuitNoButton")->IsEnabled());
}

TEST_F(MenuFunctionsTest, CreditsWithoutTheirClipAreShownWithoutTouchingTheMusic)
{
    world = Scene().Add("Credits", {}).Add("CreditsButton", {{"ButtonBehavior", Button(true)}}).Run();
    // Put away by hand, since the scene starts its objects and the showing could not be seen
    // otherwise. The records are cleared next, so that sounds from the scene's start do not count
    // against the empty list.
    world->Find("Credits")->started = false;
    world->ClearRecords();
    GameFunctions::PlayCredits();
    EXPECT_TRUE(world->Find("Credits")->started);
    EXPECT_TRUE(world->audio.empty());
    EXPECT_FALSE(Selected(*world, "CreditsButton"));
}

TEST_F(MenuFunctionsTest, TheAnimaticHidesTheSceneAndSwitchesTheMusicEvenWithoutAClip)
{
    // Neither object has anything but a Transform, so the animatic has no clip to play. The hiding
    // and the music must not depend on one.
    world = Scene().Add("Animatic", {}).Add("Other", {}).Run();
    world->ClearRecords();
    GameFunctions::Animatic();
    EXPECT_TRUE(world->Find("Animatic")->started);
    EXPECT_FALSE(world->Find("Other")->started);
    EXPECT_EQ(world->Started("event:/Music/Animatic"), 1);
    EXPECT_EQ(world->AudioCount(AudioCommand::StopEvent, "event:/Music/Menu_Music"), 1);
    // Cleared again so that the size below counts the closing call alone. One command in all means
    // the new music was started and no stop was sent.
    world->ClearRecords();
    GameFunctions::EndAnimatic();
    EXPECT_EQ(world->Started("event:/Music/End_Animatic"), 1);
    EXPECT_EQ(world->audio.size(), 1u) << "the closing one leaves the menu music alone";
}

// The controls tutorial's seventeen objects, the figure with an animation component only.
Scene TutorialScene(bool withTransforms = true)
{
    Scene scene;
    // A null Transform is the sign Add takes for leaving the component out. Passing nothing would
    // bring in the default one, and the test without transforms would not test that case.
    auto place = [&](json components, float height = 10.0f) {
        components["Transform"] = withTransforms ? TransformAt(0, 0, 10, height) : json();
        return components;
    };
    scene.Add("OlviTutorial", place({{"AnimationSpine", {{"Enabled", true}}}}));
    scene.Add("FlameTutorial", place({{"SpriteSheet", Sheet()}, {"AnimationSequence", Flames()}}));
    // Five keys, each with a tip, a flame and a label, make fifteen objects, and the figure and
    // the large flame bring them to seventeen. Only the flames carry sequences. Tips and labels
    // need just a sprite to be dimmed.
    for (const char* tip : {"Tip_D", "Tip_A", "Tip_Space", "Tip_J", "Tip_K"})
        scene.Add(tip, place({{"SpriteSheet", Sheet()}}, 40.0f));
    for (const char* flame : {"Flame_D", "Flame_A", "Flame_Space", "Flame_J", "Flame_K"})
        scene.Add(flame, place({{"SpriteSheet", Sheet()}, {"AnimationSequence", Flames()}}));
    for (const char* label : {"Label_Right", "Label_Left", "Label_Jump", "Label_Swing", "Label_Lantern"})
        scene.Add(label, place({{"SpriteSheet", Sheet()}}));
    return scene;
}

TEST_F(MenuFunctionsTest, TheTutorialLaysItsObjectsOutUnderAndAboveTheTips)
{
    world = TutorialScene().Run();
    GameFunctions::ControlsPlay();
    // Label and flame share the tip's column at 704, the label below at -40 and the flame above at
    // 32.
    EXPECT_EQ(PlaceOf(*world, "Label_Right"), glm::vec2(704.0f, -40.0f));
    EXPECT_EQ(PlaceOf(*world, "Flame_D"), glm::vec2(704.0f, 32.0f));
    EXPECT_EQ(PlaceOf(*world, "OlviTutorial"), glm::vec2(384.0f, 0.0f));
    // The tip of the current step has full alpha and the others are dimmed to 0.25. The flames are
    // switched by started instead, so only the current key's flame is there.
    EXPECT_EQ(world->Get<SpriteSheet>("Tip_D")->color[3], 1.0f) << "step 0 lights the run right";
    EXPECT_EQ(world->Get<SpriteSheet>("Tip_A")->color[3], 0.25f);
    EXPECT_TRUE(world->Find("Flame_D")->started);
    EXPECT_FALSE(world->Find("Flame_A")->started);
    auto* figure = world->Get<AnimationSpine>("OlviTutorial");
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_RunL_01"));

    // Three more steps reach the jump; from there a call moves on only out of the jump or the fall.
    for (int i = 0; i < 3; ++i)
        GameFunctions::Tutorial();
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_JumpL_01"));
    // The step waits on the figure's clip. With the idle clip on, the call changes nothing. Once
    // the jump clip is set again, the next two calls go to the fall and then to the landing.
    figure->SetAnimation("G1_Anim_IdleL_01", false); // a clip started by something else
    GameFunctions::Tutorial();
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_IdleL_01"));
    figure->SetAnimation("G1_Anim_JumpL_01", false);
    GameFunctions::Tutorial();
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_FallL_01"));
    GameFunctions::Tutorial();
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_LandL_01"));

    // Leaving hides all seventeen; the next visit lays them out again and goes on with the cycle.
    GameFunctions::ControlsStartup();
    // Hiding clears started and keeps the objects, so the figure pointer taken earlier still
    // serves after the tutorial is entered again.
    EXPECT_FALSE(world->Find("Tip_D")->started);
    EXPECT_FALSE(world->Find("OlviTutorial")->started);
    GameFunctions::ControlsPlay();
    EXPECT_TRUE(world->Find("Tip_D")->started);
    EXPECT_TRUE(figure->GetAnimationName() == Hash_String("G1_Anim_RunL_01"));
}

TEST_F(MenuFunctionsTest, WithoutTransformsTheTutorialMovesNothingButStillDimsItsTips)
{
    // The tutorial is stepped directly, without ControlsPlay before it. Places are not read here,
    // because PlaceOf needs a Transform. Colours, the flame's sequence and the started flag show
    // that the rest of the step was still done.
    world = TutorialScene(false).Run();
    GameFunctions::Tutorial();
    EXPECT_EQ(world->Get<SpriteSheet>("Tip_A")->color[3], 0.25f);
    EXPECT_EQ(world->Get<SpriteSheet>("Label_Left")->color[3], 0.25f);
    EXPECT_TRUE(world->Get<AnimationSequence>("Flame_A")->Current()->name == Hash_String("Flicker"));
    EXPECT_FALSE(world->Find("Flame_A")->started);
}

} // namespace
} // namespace Vesk
