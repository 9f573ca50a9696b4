// The shipped front end, played headless through the world harness on the shipped asset pack: the splash
// screen, the main menu's items, options, quit question, credits and controls tutorial, the opening
// animatic into the first level, the pause menu of a level, and the closing animatic at the end of the last
// level.
#include <cmath>
#include <filesystem>
#include <algorithm>
#include <unistd.h>
#include <fstream>

#include <gtest/gtest.h>

#include "behaviours/MenuKeys.hpp"
#include "core/AudioCommand.hpp"
#include "core/LightingSettings.hpp"
#include "core/ProgramFlags.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Light.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "triggers/FrontEndWorld.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// The name alone is not enough: a scene can be current while its level is still being loaded.
// Waiting for both means that the objects a test looks up next belong to the scene it asked for.
bool Shows(WorldHarness& world, const char* scene)
{
    return world.Logic().Scenes().Current() == Hash_String(scene) && !world.Logic().Serial().LoadPending();
}

// Returns null if the object or its transform is missing. The matrix is brought up to date once,
// here; a caller that keeps the pointer over later frames must call UpdateMatrix() again before it
// reads a world position.
Transform* TransformIn(const WorldHarness& world, const char* name)
{
    GameObject* object = world.Find(name);
    auto* transform = object ? object->GetComponent<Transform>() : nullptr;
    if (transform)
        transform->UpdateMatrix();
    return transform;
}

float Gamma() { return LightingSettings::Get().gamma; }

// In the order of the column from top to bottom, which the expected moves rely on: down from the
// last item wraps to the first, and up from the first to the last.
const char* const MenuItems[] = {"StartButton", "ControlsButton", "OptionsButton", "CreditsButton", "QuitButton"};
// What is shown while the options are open and put away otherwise. "OptionsButton" is left out
// because it stays on screen in both states and merely changes its place.
const char* const OptionsWidgets[] = {
    "MuteButton",          "OptionsBackButton", "MuteIcon",         "BrightnessSlider",  "BrightnessBase",
    "BrightnessBaseEnd",   "BrightnessSliderEnd", "BrightnessSliderPeg", "SliderButton", "BrightnessBasePeg",
    "BrightnessDetail1",   "BrightnessDetail2"};
const char* const TutorialObjects[] = {
    "OlviTutorial", "FlameTutorial", "Tip_D",   "Tip_A",      "Tip_Space",   "Tip_J",      "Tip_K",
    "Flame_D",      "Flame_A",       "Flame_Space", "Flame_J", "Flame_K",    "Label_Right", "Label_Left",
    "Label_Jump",   "Label_Swing",   "Label_Lantern"};

// The one highlighted item among the names, or "" (or "several").
template <class Names> std::string TheHighlighted(const WorldHarness& world, const Names& names)
{
    // An empty result means that none of these names is highlighted, which tests use to show that
    // the highlight has moved to another group. A second find turns it into "several", which
    // equals no item's name and so fails a comparison with one.
    std::string found;
    for (const char* name : names)
    {
        if (Highlighted(world, name))
            found = found.empty() ? name : "several";
    }
    return found;
}

// Each test gets a fresh world on the shipped main menu and plays it by key taps. The few frames
// run in SetUp let the objects start and put their screens away before a test looks at them.
class MainMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = std::make_unique<WorldHarness>(ShippedPack, "Game_MainMenu");
        ASSERT_TRUE(world->ready);
        world->Frames(3);
    }
    void TearDown() override { world.reset(); }

    std::string Item() const { return TheHighlighted(*world, MenuItems); }

    std::unique_ptr<WorldHarness> world;
};

TEST(FrontEnd, TheSplashScreenGoesOnToTheMainMenuAfterAFewSecondsOrOnAnyKey)
{
    {
        WorldHarness world(ShippedPack, "Game_SplashScreen");
        ASSERT_TRUE(world.ready);
        // The harness runs 30 frames to the second. The screen must still be up after 5 s, and the
        // 120 frames allowed below are 4 s more, so the change has to fall between about 5 and 9
        // s.
        world.Frames(150); // 5 s
        EXPECT_TRUE(world.Logic().Scenes().Current() == Hash_String("Game_SplashScreen"));
        EXPECT_TRUE(world.FramesUntil([&] { return Shows(world, "Game_MainMenu"); }, 120));
        EXPECT_NE(world.Find("StartButton"), nullptr);
    }
    {
        WorldHarness world(ShippedPack, "Game_SplashScreen");
        ASSERT_TRUE(world.ready);
        // The key comes after 1 s and the menu must show within 2 s more. That ends well before
        // the 5 s that the splash screen lasts untouched, so the key has to be the cause.
        world.Frames(30);
        Tap(world, MenuKey::Space, 1);
        EXPECT_TRUE(world.FramesUntil([&] { return Shows(world, "Game_MainMenu"); }, 60));
    }
}

TEST_F(MainMenuTest, StartsOnTheStartItemWithTheMenuMusicAndTheScreensPutAway)
{
    EXPECT_EQ(Item(), "StartButton");
    EXPECT_EQ(world->Started("event:/Music/Menu_Music"), 1);
    for (const char* name : OptionsWidgets)
        EXPECT_FALSE(Shown(*world, name)) << name;
    for (const char* name : TutorialObjects)
        EXPECT_FALSE(Shown(*world, name)) << name;
    // Two ways of hiding are in play. These objects are put away whole, while the credits and the
    // quit text below have their sprite disabled, so the sprite itself is asked.
    EXPECT_FALSE(Shown(*world, "FadeBox"));
    EXPECT_FALSE(Shown(*world, "ControlsBackButton"));
    EXPECT_FALSE(Shown(*world, "Animatic"));
    EXPECT_TRUE(Shown(*world, "Light"));
    EXPECT_FALSE(world->Get<SpriteSpine>("Credits")->IsEnabled());
    EXPECT_FALSE(world->Get<SpriteSheet>("QuitText")->IsEnabled());
}

TEST_F(MainMenuTest, TheMenuKeysMoveTheHighlightOneStepPerPressWithTheHoverSound)
{
    struct Step
    {
        int key;
        const char* then;
    };
    // S and A go down, W and D go up (the default lists), and the column wraps round.
    const Step steps[] = {{MenuKey::S, "ControlsButton"}, {MenuKey::S, "OptionsButton"}, {MenuKey::A, "CreditsButton"},
                          {MenuKey::W, "OptionsButton"},  {MenuKey::D, "ControlsButton"}, {MenuKey::W, "StartButton"},
                          {MenuKey::W, "QuitButton"},     {MenuKey::S, "StartButton"}};
    // Counts along with the taps: each of the eight must add exactly one hover sound, so a press
    // that moved two steps or sounded twice is caught at its own step.
    int hovers = 0;
    for (const Step& step : steps)
    {
        Tap(*world, step.key);
        EXPECT_EQ(Item(), step.then);
        EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), ++hovers);
    }
    EXPECT_EQ(world->Started("event:/SFX/menu/button_press"), 0);
}

TEST_F(MainMenuTest, OnePressMovesOneStepAndTheCooldownRefusesKeysUntilItIsZero)
{
    // Two presses delivered together: the first moves, the cooldown it sets refuses the second, and the
    // item just highlighted does not pass the first on.
    world->Press(MenuKey::S);
    // No frame runs between the two presses, so both reach the menu in the same update. Without
    // the cooldown the highlight would end on the options item.
    world->Press(MenuKey::S);
    world->Frames(2);
    EXPECT_EQ(Item(), "ControlsButton");
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 1);
    // Every shown item lowers the shared cooldown once per frame, down to exactly 0.
    EXPECT_GT(MenuCooldown(), 0.0f);
    // The comparison with 0 is exact on purpose: the countdown has to stop at 0 and not step past
    // it, because keys are taken again only at that value.
    ASSERT_TRUE(world->FramesUntil([] { return MenuCooldown() == 0.0f; }, 20));
    Tap(*world, MenuKey::S);
    EXPECT_EQ(Item(), "OptionsButton");
    // Holding a key does nothing more: repeats and releases are not presses.
    world->At(world->frame, MenuKey::S, 2);
    world->Release(MenuKey::S);
    world->Frames(20);
    EXPECT_EQ(Item(), "OptionsButton");
}

TEST_F(MainMenuTest, TheOptionsOpenWithTheHighlightOnMuteAndCloseBackToTheOptionsItem)
{
    // The options item serves as the heading of the open options and is moved for that. Its place
    // is copied now so that closing can be checked to bring it back to exactly the same spot.
    Transform* button = TransformIn(*world, "OptionsButton");
    ASSERT_NE(button, nullptr);
    const glm::vec2 menuPlace = button->WorldPosition();
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::E);
    EXPECT_EQ(world->Started("event:/SFX/menu/button_press"), 1);
    for (const char* name : {"StartButton", "ControlsButton", "CreditsButton", "QuitButton"})
        EXPECT_FALSE(Shown(*world, name)) << name;
    for (const char* name : OptionsWidgets)
        EXPECT_TRUE(Shown(*world, name)) << name;
    EXPECT_TRUE(Shown(*world, "OptionsButton"));
    EXPECT_TRUE(Highlighted(*world, "MuteButton"));
    EXPECT_FALSE(Highlighted(*world, "OptionsButton"));
    // The pointer dates from before the move, so the matrix is brought up to date again before the
    // world position is read.
    button->UpdateMatrix();
    EXPECT_EQ(button->WorldPosition(), glm::vec2(-450.0f, -10.0f));
    EXPECT_EQ(*button->width, 311.0f);

    // Up from the mute item wraps to the back item, which closes the options.
    Tap(*world, MenuKey::W);
    ASSERT_TRUE(Highlighted(*world, "OptionsBackButton"));
    Tap(*world, MenuKey::E);
    for (const char* name : MenuItems)
        EXPECT_TRUE(Shown(*world, name)) << name;
    for (const char* name : OptionsWidgets)
        EXPECT_FALSE(Shown(*world, name)) << name;
    EXPECT_EQ(Item(), "OptionsButton");
    EXPECT_FALSE(Highlighted(*world, "OptionsBackButton"));
    button->UpdateMatrix();
    EXPECT_EQ(button->WorldPosition(), menuPlace);
}

TEST_F(MainMenuTest, MuteSilencesEverySoundAndTogglesTheIcon)
{
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::E);
    ASSERT_TRUE(Highlighted(*world, "MuteButton"));
    auto* icon = world->Get<SpriteSheet>("MuteIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frame, 0u);
    // The menu's start and the way to the options have already made sounds. Clearing the records
    // leaves just what the two mute presses cause, so the count of two at the end is one volume
    // command for each press.
    world->ClearRecords();
    Tap(*world, MenuKey::E);
    EXPECT_TRUE(Muted());
    EXPECT_EQ(icon->frame, 1u);
    ASSERT_FALSE(world->audio.empty());
    const HeardAudio* volume = nullptr;
    // There is no break, so the pointer ends on the last volume command, which is the one that
    // decides what is heard. Null afterwards means that muting sent none.
    for (const HeardAudio& heard : world->audio)
        if (heard.command == AudioCommand::SetAllVolume)
            volume = &heard;
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->value, 0.0f) << "the global volume";
    Tap(*world, MenuKey::E);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(icon->frame, 0u);
    EXPECT_EQ(world->audio.back().command, AudioCommand::SetAllVolume);
    EXPECT_EQ(world->audio.back().value, 1.0f);
    EXPECT_EQ(world->AudioCount(AudioCommand::SetAllVolume, ""), 2);
}

TEST_F(MainMenuTest, BrightnessStepsByASixHundredthWithinItsRangeAndMovesTheBarAndPeg)
{
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::E);
    Tap(*world, MenuKey::S);
    ASSERT_TRUE(Highlighted(*world, "SliderButton"));
    Transform* bar = TransformIn(*world, "BrightnessSlider");
    Transform* peg = TransformIn(*world, "BrightnessSliderPeg");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(peg, nullptr);
    // A transform's position is its centre, so the left edge lies half a width before it. This
    // edge is the fixed point that the later checks measure from.
    const float left = bar->WorldPosition().x - *bar->width / 2.0f;
    EXPECT_NEAR(left, -462.0f, 0.01f);
    // The bar is 200 wide at full brightness, and the range runs from 0.8 to 2.0, a span of 1.2.
    // The 0.5 is the starting value 1.3 less 0.8, which gives a width of about 83.3.
    EXPECT_NEAR(*bar->width, 200.0f * 0.5f / 1.2f, 0.01f);

    // D brightens and A darkens, each press one step; the sideways keys leave the highlight on the slider.
    auto check = [&](float gamma) {
        bar->UpdateMatrix();
        peg->UpdateMatrix();
        // For example, a gamma of 1.36 gives 0.56 / 1.2 * 200, a width of about 93.3. As the bar
        // is placed by its centre, it must also move by half of what it gains, or its left edge
        // would drift.
        EXPECT_NEAR(Gamma(), gamma, 1e-4f);
        EXPECT_NEAR(*bar->width, (gamma - 0.8f) / 1.2f * 200.0f, 0.02f);
        EXPECT_NEAR(bar->WorldPosition().x - *bar->width / 2.0f, left, 0.02f) << "the left edge stays";
        EXPECT_NEAR(peg->WorldPosition().x, left + *bar->width, 0.02f) << "the peg rides the bar's end";
        EXPECT_TRUE(Highlighted(*world, "SliderButton"));
    };
    Tap(*world, MenuKey::D, 2);
    check(1.36f);
    // From 1.36 twelve steps of 0.06 would reach 2.08, so the last presses run into the upper
    // limit and the value must stop at 2.0.
    for (int i = 0; i < 12; ++i)
        Tap(*world, MenuKey::D, 2);
    check(2.0f);
    // One step down from the limit gives 1.94. Had the overshoot been kept behind the scenes, the
    // value would now be 2.02 or stick at 2.0.
    Tap(*world, MenuKey::A, 2);
    check(1.94f);
    // From 1.94 it takes 19 steps to reach 0.8, so the remaining six presses must leave the value
    // at the lower limit.
    for (int i = 0; i < 25; ++i)
        Tap(*world, MenuKey::A, 2);
    check(0.8f);
    // The three are the steps down to the controls, to the options and, inside them, from mute to
    // the slider. None of the 40 sideways presses may add to them.
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 3) << "no hover while on the slider";

    // Off the slider the keys move the highlight and leave the brightness alone.
    Tap(*world, MenuKey::W);
    ASSERT_TRUE(Highlighted(*world, "MuteButton"));
    // The same key that brightened a moment ago. With the mute item highlighted it must count as a
    // menu move, so the brightness stays at its lower limit.
    Tap(*world, MenuKey::D);
    EXPECT_NEAR(Gamma(), 0.8f, 1e-4f);
}

TEST_F(MainMenuTest, TheQuitQuestionsNoReturnsToTheMenuAndItsYesQuits)
{
    Tap(*world, MenuKey::W);
    ASSERT_EQ(Item(), "QuitButton");
    Tap(*world, MenuKey::E);
    for (const char* name : {"QuitText", "QuitYesButton", "QuitNoButton"})
        EXPECT_TRUE(world->Get<SpriteSheet>(name)->IsEnabled()) << name;
    // The question hides the menu by disabling the items' sprites and leaves the objects
    // themselves in place. That is why an item counts as shown here although nothing of it is
    // drawn.
    for (const char* name : MenuItems)
    {
        EXPECT_FALSE(world->Get<SpriteSheet>(name)->IsEnabled()) << name;
        EXPECT_TRUE(Shown(*world, name)) << name;
    }
    EXPECT_TRUE(Highlighted(*world, "QuitNoButton"));
    // The highlight has left the main column altogether, so an item that is not drawn cannot take
    // the next press.
    EXPECT_EQ(Item(), "");

    Tap(*world, MenuKey::E);
    for (const char* name : {"QuitText", "QuitYesButton", "QuitNoButton"})
        EXPECT_FALSE(world->Get<SpriteSheet>(name)->IsEnabled()) << name;
    for (const char* name : MenuItems)
        EXPECT_TRUE(world->Get<SpriteSheet>(name)->IsEnabled()) << name;
    EXPECT_EQ(Item(), "QuitButton");
    EXPECT_TRUE(Running());

    // The question is asked a second time, and its highlight starts on "no" again; one step then
    // leads to "yes". This also shows that answering "no" left the question usable.
    Tap(*world, MenuKey::E);
    Tap(*world, MenuKey::A); // from "no" (right) to "yes" (left)
    ASSERT_TRUE(Highlighted(*world, "QuitYesButton"));
    Tap(*world, MenuKey::E);
    EXPECT_FALSE(Running()) << "the game ends";
}

TEST_F(MainMenuTest, TheCreditsPlayOverTheMenuAndComeBack)
{
    // Up from the start item wraps to the quit item, and once more up is the credits item.
    Tap(*world, MenuKey::W);
    Tap(*world, MenuKey::W);
    ASSERT_EQ(Item(), "CreditsButton");
    Tap(*world, MenuKey::E);
    auto* sprite = world->Get<SpriteSpine>("Credits");
    auto* clip = world->Get<AnimationSpine>("Credits");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(sprite->IsEnabled());
    EXPECT_TRUE(clip->GetAnimationName() == Hash_String("Ene_DarkWall_Anim_Idle_01"));
    // Showing the credits and playing their clip are checked apart: the sprite and the clip's name
    // are right straight after the press, and the clip must still be running some frames later.
    world->Frames(10);
    EXPECT_TRUE(clip->IsPlaying());
    EXPECT_EQ(world->AudioCount(AudioCommand::StopEvent, "event:/Music/Menu_Music"), 1);
    EXPECT_EQ(world->Started("event:/Music/end_credits"), 1);
    // The credits item gives way to the back item, which takes the highlight. The name lookup over
    // the main items therefore finds none.
    EXPECT_FALSE(world->Get<SpriteSheet>("CreditsButton")->IsEnabled());
    EXPECT_TRUE(world->Get<SpriteSheet>("CreditsBackButton")->IsEnabled());
    EXPECT_TRUE(Highlighted(*world, "CreditsBackButton"));
    EXPECT_EQ(Item(), "");

    // The menu keys do nothing there but the back item's press.
    Tap(*world, MenuKey::S);
    EXPECT_TRUE(Highlighted(*world, "CreditsBackButton"));
    Tap(*world, MenuKey::E);
    // Going back hides the whole object and disables its sprite as well, so the credits return to
    // the state they had before they were opened.
    EXPECT_FALSE(Shown(*world, "Credits"));
    EXPECT_FALSE(sprite->IsEnabled());
    EXPECT_FALSE(world->Get<SpriteSheet>("CreditsBackButton")->IsEnabled());
    EXPECT_EQ(Item(), "CreditsButton");
    EXPECT_EQ(world->AudioCount(AudioCommand::StopEvent, "event:/Music/end_credits"), 1);
    // Once when the menu started and once more now: the credits stopped the music, so coming back
    // has to start it again.
    EXPECT_EQ(world->Started("event:/Music/Menu_Music"), 2);
}

TEST_F(MainMenuTest, TheControlsTutorialStepsThroughItsMovesOneFinishedClipAtATime)
{
    Tap(*world, MenuKey::S);
    ASSERT_EQ(Item(), "ControlsButton");
    // Just a frame is run after the press, so the tutorial is still in its first move when the
    // layout is checked and the loop below starts counting moves.
    Tap(*world, MenuKey::E, 1);
    EXPECT_TRUE(Shown(*world, "FadeBox"));
    EXPECT_FALSE(Shown(*world, "Light"));
    EXPECT_TRUE(Highlighted(*world, "ControlsBackButton"));
    EXPECT_EQ(Item(), "");
    for (const char* name : {"OlviTutorial", "FlameTutorial", "Tip_D", "Tip_A", "Tip_Space", "Tip_J", "Tip_K",
                             "Label_Right", "Label_Left", "Label_Jump", "Label_Swing", "Label_Lantern"})
        EXPECT_TRUE(Shown(*world, name)) << name;
    // Laid out: the labels under their tips, the flames above.
    const Transform* tip = TransformIn(*world, "Tip_J");
    const Transform* label = TransformIn(*world, "Label_Swing");
    const Transform* flame = TransformIn(*world, "Flame_J");
    // The positions are fractions of seven, so they are compared with a small tolerance. With y
    // up, the label hangs one tip height below the tip's row at about 265.1, and the flame stands
    // 0.8 of a tip height above it.
    EXPECT_NEAR(tip->WorldPosition().x, 4544.0f / 7.0f, 1e-3f);
    EXPECT_NEAR(label->WorldPosition().y, 1856.0f / 7.0f - *tip->height, 1e-3f);
    EXPECT_NEAR(flame->WorldPosition().y, 1856.0f / 7.0f + 0.8f * *tip->height, 1e-3f);

    auto* figure = world->Get<AnimationSpine>("OlviTutorial");
    auto* figureSprite = world->Get<SpriteSpine>("OlviTutorial");
    // The light is found by its component family and not by an exact type, which is why the result
    // has to be cast to Light.
    auto* lantern = static_cast<Light*>(world->Find("FlameTutorial")->FindComponent(Light::Family()));
    // A tip that is not part of the current move stays shown but loses its full opacity, so being
    // lit is read from the alpha value and not from whether it is shown.
    auto lit = [&](const char* name) { return world->Get<SpriteSheet>(name)->color[3] == 1.0f; };
    // What one step of the tutorial must look like. Tips and flames that are not listed are
    // expected to be unlit or hidden, so a step that forgets to clear the one before it fails.
    struct Move
    {
        const char* clip;
        bool mirrored;
        std::vector<const char*> litTips;
        std::vector<const char*> flames;
        bool lanternOn;
    };
    // The seventh entry repeats the first, to show that the landing leads round to the start
    // again. No two neighbours use the same clip, which lets a change of the clip's name mark each
    // new step.
    const Move moves[] = {
        {"G1_Anim_RunL_01", false, {"Tip_D"}, {"Flame_D"}, true},
        {"G1_Anim_SwingL_01", false, {"Tip_J"}, {"Flame_J"}, true},
        {"G1_Anim_RunL_01", true, {"Tip_A", "Tip_K"}, {"Flame_A", "Flame_K"}, false},
        {"G1_Anim_JumpL_01", true, {"Tip_Space", "Tip_K"}, {"Flame_Space", "Flame_K"}, false},
        {"G1_Anim_FallL_01", false, {"Tip_Space"}, {"Flame_Space"}, true},
        {"G1_Anim_LandL_01", false, {"Tip_Space"}, {"Flame_Space"}, true},
        {"G1_Anim_RunL_01", false, {"Tip_D"}, {"Flame_D"}, true},
    };
    const char* const tips[] = {"Tip_D", "Tip_A", "Tip_Space", "Tip_J", "Tip_K"};
    const char* const flames[] = {"Flame_D", "Flame_A", "Flame_Space", "Flame_J", "Flame_K"};
    Hash_String last("");
    for (const Move& move : moves)
    {
        SCOPED_TRACE(move.clip);
        // Each finished clip calls the next step.
        ASSERT_TRUE(world->FramesUntil([&] { return !(figure->GetAnimationName() == last); }, 200));
        last = figure->GetAnimationName();
        EXPECT_TRUE(last == Hash_String(move.clip)) << last.str();
        EXPECT_EQ(figureSprite->GetFlipX(), move.mirrored);
        for (const char* name : tips)
        {
            // The list holds plain character pointers. Searching for a string_view makes the
            // comparison go by text, where two pointers would be compared by address.
            const bool expected = std::find(move.litTips.begin(), move.litTips.end(), std::string_view(name)) !=
                                  move.litTips.end();
            EXPECT_EQ(lit(name), expected) << name;
        }
        for (const char* name : flames)
        {
            const bool expected = std::find(move.flames.begin(), move.flames.end(), std::string_view(name)) !=
                                  move.flames.end();
            EXPECT_EQ(Shown(*world, name), expected) << name;
        }
        EXPECT_EQ(lantern->IsEnabled(), move.lanternOn);
        // Wait for this clip to run out before looking for the next.
        ASSERT_TRUE(world->FramesUntil([&] { return figure->IsPlaying(); }, 5));
    }

    // The back item has kept the highlight through the moves, so the select key leaves the
    // tutorial in the middle of a clip. Nothing of it may stay behind, including the flames of the
    // move just running.
    Tap(*world, MenuKey::E);
    for (const char* name : TutorialObjects)
        EXPECT_FALSE(Shown(*world, name)) << name;
    EXPECT_FALSE(Shown(*world, "FadeBox"));
    EXPECT_TRUE(Shown(*world, "Light"));
    EXPECT_EQ(Item(), "ControlsButton");
}

TEST_F(MainMenuTest, StartPlaysTheOpeningAnimaticThenTheFirstLevelLoads)
{
    // One frame is enough for the whole change: the menu is hidden, the music is swapped and the
    // animatic is started by the press itself.
    Tap(*world, MenuKey::E, 1);
    GameObject* animatic = world->Find("Animatic");
    ASSERT_NE(animatic, nullptr);
    // The animatic lies in the menu scene from the beginning but hidden, so it is checked that it
    // has really been started and not just shown.
    EXPECT_TRUE(animatic->started);
    for (const char* name : {"StartButton", "MenuBackdrop", "MenuLogo", "Light"})
        EXPECT_FALSE(Shown(*world, name)) << name;
    auto* clip = world->Get<AnimationSpine>("Animatic");
    EXPECT_TRUE(clip->GetAnimationName() == Hash_String("Opening_Animatic_01"));
    EXPECT_TRUE(world->Get<SpriteSpine>("Animatic")->IsEnabled());
    EXPECT_EQ(world->Started("event:/Music/Animatic"), 1);
    EXPECT_EQ(world->AudioCount(AudioCommand::StopEvent, "event:/Music/Menu_Music"), 1);
    world->Frames(240); // 8 of its 9 seconds
    EXPECT_TRUE(Shows(*world, "Game_MainMenu"));
    EXPECT_TRUE(clip->IsPlaying());
    // The animatic has about a second left, and loading the level is allowed the rest of the 4 s.
    // Finding an object of the level then proves that its contents are there, not just its name.
    EXPECT_TRUE(world->FramesUntil([&] { return Shows(*world, "Game_LevelOne"); }, 120));
    EXPECT_NE(world->Find("PauseOutline"), nullptr);
}

TEST_F(MainMenuTest, AKeyAfterTheAnimaticsFirstSecondSkipsToTheFirstLevel)
{
    Tap(*world, MenuKey::E, 10);
    // About a third of a second has passed, so the key must be ignored. Without that grace period
    // a press meant for the menu could skip the animatic unseen.
    Tap(*world, MenuKey::Space, 1); // in its first second: taken by nothing
    EXPECT_TRUE(Shows(*world, "Game_MainMenu"));
    world->Frames(30);
    Tap(*world, MenuKey::Space, 1);
    // With the first second over, the key must bring the level within one second, far sooner than
    // the animatic would end by itself.
    EXPECT_TRUE(world->FramesUntil([&] { return Shows(*world, "Game_LevelOne"); }, 30));
}

TEST_F(MainMenuTest, TheSelectKeyAgainInTheAnimaticsFirstSecondDoesNotStartItAgain)
{
    Tap(*world, MenuKey::E);
    auto* clip = world->Get<AnimationSpine>("Animatic");
    ASSERT_NE(clip, nullptr);
    // Kept to tell going on from starting over: a restart would set the clip's time back to the
    // beginning, below this value.
    const float before = clip->GetAnimationTime();
    Tap(*world, MenuKey::E, 1); // 0.7 s in, before a key may skip it
    EXPECT_EQ(world->Started("event:/Music/Animatic"), 1);
    EXPECT_GT(clip->GetAnimationTime(), before);
    // 300 frames are 10 s, enough for the 9 s clip to run out by itself. The second press must
    // neither have restarted it nor have blocked its end.
    EXPECT_TRUE(world->FramesUntil([&] { return Shows(*world, "Game_LevelOne"); }, 300));
}

// The end of the shipped last level: the closing animatic over the hidden level, then the main menu.
TEST(FrontEnd, TheClosingAnimaticPlaysOverTheLastLevelAndLeadsBackToTheMainMenu)
{
    WorldHarness world(ShippedPack, "Game_LevelThree");
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    EXPECT_FALSE(Shown(world, "Animatic")) << "it puts itself away at start";
    // The level has made sounds of its own by now. After this the count of the closing music
    // starts from zero.
    world.ClearRecords();
    // The function is taken from the table and called directly, so the animatic is tested without
    // playing the level to its end. How a player gets there is tested with the trigger further
    // below.
    GameFunctionTable().at(Hash_String("EndAnimatic"))();
    world.Frame();
    EXPECT_TRUE(Shown(world, "Animatic"));
    // The pause menu and the trigger are put away with the rest of the level. A trigger left in
    // place could start the animatic a second time.
    for (const char* name : {"PauseOutline", "ResumeButton", "EndAnimaticTrigger"})
        EXPECT_FALSE(Shown(world, name)) << name;
    auto* clip = world.Get<AnimationSpine>("Animatic");
    EXPECT_TRUE(clip->GetAnimationName() == Hash_String("Closing_Animatic_Anim_01"));
    EXPECT_TRUE(world.Get<SpriteSpine>("Animatic")->IsEnabled());
    EXPECT_EQ(world.Started("event:/Music/End_Animatic"), 1);
    world.Frames(300); // 10 of its 11 seconds
    EXPECT_TRUE(Shows(world, "Game_LevelThree"));
    EXPECT_TRUE(clip->IsPlaying());
    // The clip's last second and the loading of the menu must fit into 4 s. The frames after it
    // let the menu's objects start, so that the first item has its highlight.
    EXPECT_TRUE(world.FramesUntil([&] { return Shows(world, "Game_MainMenu"); }, 120));
    world.Frames(3);
    EXPECT_TRUE(Highlighted(world, "StartButton"));
}

// The animatic hides the pause menu with the rest of the level: Escape in its first second does not freeze
// it behind nothing, and after that, as any key, it skips to the main menu, which is not paused.
TEST(FrontEnd, EscapeDuringTheClosingAnimaticLeavesItPlaying)
{
    WorldHarness world(ShippedPack, "Game_LevelThree");
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    GameFunctionTable().at(Hash_String("EndAnimatic"))();
    world.Frames(5);
    world.ClearRecords();
    auto* clip = world.Get<AnimationSpine>("Animatic");
    ASSERT_NE(clip, nullptr);
    // Half a second into the animatic at most. The pause would stop the clip while its menu is
    // hidden, so neither the pause nor its sound may come.
    Tap(world, MenuKey::Escape, 10);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(world.Started("event:/SFX/menu/Pause_menu"), 0);
    EXPECT_FALSE(Shown(world, "PauseOutline"));
    EXPECT_TRUE(Shows(world, "Game_LevelThree"));
    EXPECT_TRUE(clip->IsPlaying());
    world.Frames(30);
    Tap(world, MenuKey::Escape, 1);
    EXPECT_TRUE(world.FramesUntil([&] { return Shows(world, "Game_MainMenu"); }, 60));
    world.Frames(3);
    // A pause request left over from the presses would freeze the new menu at once, so this is
    // checked after some of its frames have run.
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(Highlighted(world, "StartButton"));
}

TEST(FrontEnd, OlviReachingTheEndOfTheLastLevelStartsTheClosingAnimatic)
{
    RoomWithPauseMenu room = MakeRoomWithPauseMenu("LevelThree");
    // Olvi's place is read from the level's own data, so the test holds wherever the room puts the
    // figure. An entry without a name reads as an empty one and is passed over.
    glm::vec2 olvi{};
    for (const nlohmann::json& entry : room.level["Scene"])
        if (entry.value("Name", "") == "Olvi")
            olvi = {entry["Transform"]["X"].get<float>(), entry["Transform"]["Y"].get<float>()};
    // The trigger starts 400 units to the right, out of reach, which gives the test a stretch in
    // which nothing may happen. It is moved in the level's data, before the world is built from
    // it.
    for (nlohmann::json& entry : room.level["Scene"])
        if (entry.value("Name", "") == "EndAnimaticTrigger")
            entry["Transform"] = {{"X", olvi.x + 400.0f}, {"Y", olvi.y}};
    WorldHarness world(room.archetypes, room.level, "Game_LevelThree");
    ASSERT_TRUE(world.ready);
    world.Frames(10);
    EXPECT_FALSE(Shown(world, "Animatic")) << "Olvi is still far from the end";
    // The trigger moved to where Olvi stands now.
    Transform* trigger = TransformIn(world, "EndAnimaticTrigger");
    // 100 units is near enough to set the trigger off, where 400 was not.
    trigger->position = TransformIn(world, "Olvi")->WorldPosition() + glm::vec2(100.0f, 0.0f);
    // The position was written directly, so the transform has to be told that its matrix is out of
    // date. Otherwise the old place would go on being used.
    trigger->dirty = true;
    world.Frames(3);
    EXPECT_TRUE(Shown(world, "Animatic"));
    EXPECT_TRUE(world.Get<AnimationSpine>("Animatic")->GetAnimationName() == Hash_String("Closing_Animatic_Anim_01"));
    EXPECT_FALSE(Shown(world, "Olvi"));
}

// The pause menu of the shipped first level.
class PauseMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = std::make_unique<WorldHarness>(ShippedPack, "Game_LevelOne");
        ASSERT_TRUE(world->ready);
        world->Frames(3);
    }
    void TearDown() override { world.reset(); }

    // The ASSERT leaves this helper alone and not the test that called it. The 12 frames after it
    // are 0.4 s, longer than the quarter second in which the buttons fade in, so callers find the
    // menu fully there.
    void Pause()
    {
        Tap(*world, MenuKey::Escape, 2);
        ASSERT_TRUE(Paused());
        world->Frames(12);
    }
    // The pause menu has its own column, with the main menu item where the main menu has quit, so
    // the list of main menu items does not serve here.
    std::string Item() const
    {
        const char* names[] = {"ResumeButton", "OptionsButton", "CreditsButton", "MainMenuButton"};
        return TheHighlighted(*world, names);
    }

    std::unique_ptr<WorldHarness> world;
};

TEST_F(PauseMenuTest, EscapeOpensItAtThirdOfTheVolumeWithTheButtonsFadingIn)
{
    EXPECT_FALSE(Shown(*world, "MuteButton")) << "its start-up put the options away";
    world->ClearRecords();
    // The key press raises a request, and the frame after takes it over. The two frames are
    // therefore run one at a time, to see the state between them.
    Tap(*world, MenuKey::Escape, 1);
    EXPECT_FALSE(Paused()) << "a request, taken over by the next frame";
    world->Frame();
    ASSERT_TRUE(Paused());
    EXPECT_EQ(world->AudioCount(AudioCommand::SetAllVolume, ""), 1);
    // The level's own sounds go on beside the pause's.
    for (const HeardAudio& heard : world->audio)
    {
        if (heard.command == AudioCommand::SetAllVolume)
        {
            EXPECT_EQ(heard.value, 0.3f);
        }
    }
    EXPECT_EQ(world->Started("event:/SFX/menu/Pause_menu"), 1);
    // The buttons come back transparent and are opaque a quarter of a second later.
    auto* resume = world->Get<SpriteSheet>("ResumeButton");
    world->Frame();
    EXPECT_LT(resume->color[3], 0.5f);
    EXPECT_TRUE(Shown(*world, "ResumeButton"));
    // Eight more frames take the time since the pause past a quarter of a second, when the fade
    // must have ended at exactly full opacity.
    world->Frames(8);
    for (const char* name : {"ResumeButton", "OptionsButton", "CreditsButton", "MainMenuButton"})
        EXPECT_EQ(world->Get<SpriteSheet>(name)->color[3], 1.0f) << name;
    auto* web = world->Get<AnimationSequence>("PauseOutline");
    EXPECT_TRUE(web->Current()->name == Hash_String("Weave"));
    EXPECT_EQ(Item(), "ResumeButton");

    // Resume: the game runs again at full volume.
    Tap(*world, MenuKey::E, 3);
    EXPECT_FALSE(Paused());
    // The level's sounds may have been recorded after the volume command, and then this line has
    // nothing to compare. The loop below settles it by finding the last volume command, and its
    // start value of -1 fails the test if there was none.
    EXPECT_EQ(world->audio.back().command == AudioCommand::SetAllVolume ? world->audio.back().value : 1.0f, 1.0f);
    float volume = -1.0f;
    for (const HeardAudio& heard : world->audio)
        if (heard.command == AudioCommand::SetAllVolume)
            volume = heard.value;
    EXPECT_EQ(volume, 1.0f);

    // The next pause fades the buttons in and weaves the web again (the resume re-armed the outline's
    // start-up, which ran in the last paused frame and left both ready).
    EXPECT_LT(resume->color[3], 0.2f);
    EXPECT_TRUE(web->Current()->name == Hash_String("Weave"));
    // The cursor at the start of the sequence shows that the weave has been rewound. The name
    // alone would not tell, since the finished weave has the same name.
    EXPECT_LE(web->Current()->cursor, 1u);
    Tap(*world, MenuKey::Escape, 3);
    ASSERT_TRUE(Paused());
    // Both bounds matter: above 0 the fade has begun, below one half it did not begin from the
    // opaque buttons of the last pause.
    EXPECT_GT(resume->color[3], 0.0f);
    EXPECT_LT(resume->color[3], 0.5f);
    world->Frames(20);
    EXPECT_EQ(resume->color[3], 1.0f);
    EXPECT_TRUE(web->IsAtLastFrame()) << "woven";
}

TEST_F(PauseMenuTest, WhileTheGameRunsThePauseButtonsLeaveTheKeysToThePlayer)
{
    world->ClearRecords();
    // These keys also steer the player. With the pause buttons still highlighted while the game
    // runs, each press has to pass them by without a sound or a step.
    for (int key : {MenuKey::A, MenuKey::D, MenuKey::S, MenuKey::W, MenuKey::E})
        Tap(*world, key);
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 0);
    EXPECT_EQ(world->Started("event:/SFX/menu/button_press"), 0);
    EXPECT_TRUE(Highlighted(*world, "ResumeButton"));
    Pause();
    Tap(*world, MenuKey::S);
    EXPECT_EQ(Item(), "OptionsButton");
    // The count runs from the clearing at the top, so the single hover belongs to the one press
    // made in the pause.
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 1);
}

TEST_F(PauseMenuTest, OptionsOpenAndCloseInThePause)
{
    Pause();
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::E);
    for (const char* name : {"ResumeButton", "MainMenuButton", "CreditsButton"})
        EXPECT_FALSE(Shown(*world, name)) << name;
    for (const char* name : OptionsWidgets)
        EXPECT_TRUE(Shown(*world, name)) << name;
    EXPECT_TRUE(Highlighted(*world, "MuteButton"));
    // The options item moves up from y 110 to y 220, the place of the hidden resume item, and
    // heads the panel from there.
    EXPECT_EQ(TransformIn(*world, "OptionsButton")->WorldPosition(), glm::vec2(-556.0f, 220.0f));
    Transform* bar = TransformIn(*world, "BrightnessSlider");
    // The bar starts at x -536 here and at -462 in the main menu: the same options are laid out
    // around the place that each scene gives them.
    EXPECT_NEAR(bar->WorldPosition().x - *bar->width / 2.0f, -536.0f, 0.01f);

    // Resuming with the options open and pausing again closes them.
    Tap(*world, MenuKey::Escape, 2);
    EXPECT_FALSE(Paused());
    Pause();
    for (const char* name : OptionsWidgets)
        EXPECT_FALSE(Shown(*world, name)) << name;
    EXPECT_EQ(TransformIn(*world, "OptionsButton")->WorldPosition(), glm::vec2(-556.0f, 110.0f));
    // The highlight comes back to the item that opened the options and not to the top of the menu,
    // so the select key below opens them again.
    EXPECT_EQ(Item(), "OptionsButton");

    Tap(*world, MenuKey::E);
    Tap(*world, MenuKey::W);
    ASSERT_TRUE(Highlighted(*world, "OptionsBackButton"));
    Tap(*world, MenuKey::E);
    EXPECT_TRUE(Shown(*world, "ResumeButton"));
    EXPECT_EQ(Item(), "OptionsButton");
    EXPECT_EQ(TransformIn(*world, "OptionsButton")->WorldPosition(), glm::vec2(-556.0f, 110.0f));
}

TEST_F(PauseMenuTest, TheCreditsPlayAndComeBack)
{
    Pause();
    Tap(*world, MenuKey::S);
    Tap(*world, MenuKey::S);
    ASSERT_EQ(Item(), "CreditsButton");
    Tap(*world, MenuKey::E);
    EXPECT_TRUE(world->Get<SpriteSpine>("Credits")->IsEnabled());
    EXPECT_TRUE(Highlighted(*world, "CreditsBackButton"));
    Tap(*world, MenuKey::E);
    EXPECT_FALSE(Shown(*world, "Credits"));
    EXPECT_EQ(Item(), "CreditsButton");
    // Opening and leaving the credits must not touch the pause itself, or the level would run on
    // behind the menu.
    EXPECT_TRUE(Paused());
}

TEST_F(PauseMenuTest, TheMainMenuItemAsksFirstThenGoesToTheMainMenu)
{
    Pause();
    Tap(*world, MenuKey::W);
    ASSERT_EQ(Item(), "MainMenuButton");
    Tap(*world, MenuKey::E);
    EXPECT_TRUE(Highlighted(*world, "QuitNoButton"));
    EXPECT_TRUE(world->Get<SpriteSheet>("QuitText")->IsEnabled());
    // The question opens on "no", so this press declines. The highlight returns to the item that
    // asked, which lets the next press ask again.
    Tap(*world, MenuKey::E);
    EXPECT_EQ(Item(), "MainMenuButton");
    Tap(*world, MenuKey::E);
    Tap(*world, MenuKey::A);
    ASSERT_TRUE(Highlighted(*world, "QuitYesButton"));
    Tap(*world, MenuKey::E, 1);
    // Accepting drops the pause request at once, while the level is still current. If it were
    // kept, the main menu would come up paused.
    EXPECT_FALSE(PauseRequested());
    EXPECT_TRUE(world->FramesUntil([&] { return Shows(*world, "Game_MainMenu"); }, 60));
    // The same "yes" item ends the program in the main menu. Here it leads to another scene, and
    // the game has to go on running.
    EXPECT_TRUE(Running());
}

// The menu key file: a broken one keeps the defaults for what it cannot read, with a trace, and the menu
// works.
class KeyFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process number is part of the name, so that two test runs at the same time do not
        // write into each other's files.
        folder = std::filesystem::temp_directory_path() / ("emberlow-keys-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        ResetMenuKeys();
        // With an error code to fill, removing the folder does not throw, so a failed clean-up
        // does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    bool Load(const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement. The text is
        // therefore on disk before the next line reads it.
        std::ofstream(folder / "SelectKeys.json") << text;
        // The loader puts the file name straight after the folder it is given, so the folder has
        // to end in a slash.
        return LoadSelectKeys(folder.string() + "/");
    }

    std::filesystem::path folder;
};

TEST_F(KeyFileTest, WhatCannotBeReadKeepsItsDefaultsWithATraceAndTheMenuStillWorks)
{
    struct Case
    {
        const char* text;
        std::vector<int> select;
        std::vector<int> down;
        int complaints;
    };
    // A list is taken whole or not at all: in [69, 2.5] the valid 69 does not save it, and the
    // defaults stay. Each list stands by itself, so a broken select key costs one complaint and
    // the down key beside it is still read. Text without a "Keys" entry is no error and gives no
    // complaint.
    const Case cases[] = {
        {"{\"Keys\": {\"SelectKey\": [69, 257]}}", {69, 257}, {83}, 0},
        {"this is not JSON", {69}, {83}, 1},
        {"{\"Keys\": [1, 2]}", {69}, {83}, 1},
        {"{\"Keys\": {\"SelectKey\": \"E\", \"DownKey\": [264]}}", {69}, {264}, 1},
        {"{\"Keys\": {\"SelectKey\": [69, 2.5], \"DownKey\": {\"Key\": 83}}}", {69}, {83}, 2},
        {"{\"Other\": 1}", {69}, {83}, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.text);
        // Back to the defaults before each case, or the keys read in one would pass for defaults
        // in the next.
        ResetMenuKeys();
        // Without an engine the traces reach no bus; the console line is what a player sees.
        testing::internal::CaptureStderr();
        // True means that a file was there, even if nothing in it could be used. A missing file,
        // tried after the loop, gives false.
        EXPECT_TRUE(Load(test.text));
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(*MenuKeys().select, test.select);
        EXPECT_EQ(*MenuKeys().down, test.down);
        // No case names this list, so it must keep its default throughout, whatever happens to the
        // lists beside it.
        EXPECT_EQ(*MenuKeys().left, std::vector<int>{68});
        int complaints = 0;
        // Each complaint begins with this prefix, so counting the prefix counts the complaints.
        // The search goes on one character after the last find, or it would find the same one for
        // ever.
        for (std::size_t at = errors.find("SelectKeys: "); at != std::string::npos; at = errors.find("SelectKeys: ", at + 1))
            ++complaints;
        EXPECT_EQ(complaints, test.complaints) << errors;
    }
    EXPECT_FALSE(LoadSelectKeys(folder.string() + "/missing/")) << "no file: nothing read, nothing said";

    // The last file broke one list and left the others: the shipped menu still answers S and E.
    ASSERT_TRUE(Load("{\"Keys\": {\"SelectKey\": \"E\"}}"));
    WorldHarness world(ShippedPack, "Game_MainMenu");
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    // The down key was not in the broken file and the select key was refused, so both taps work by
    // the defaults. The controls screen opening proves the second one.
    Tap(world, MenuKey::S);
    EXPECT_TRUE(Highlighted(world, "ControlsButton"));
    Tap(world, MenuKey::E, 1);
    EXPECT_TRUE(Shown(world, "FadeBox"));
}

TEST_F(KeyFileTest, ABrokenFileIsReportedOnTheBusOnceTheEngineRuns)
{
    // Written before the world is built but loaded after it, so that a bus exists to carry the
    // complaint.
    std::ofstream(folder / "SelectKeys.json") << "{\"Keys\": {\"UpKey\": true}}";
    WorldHarness world(ShippedPack, "Game_MainMenu");
    ASSERT_TRUE(world.ready);
    // The complaint goes to the console as well. It is captured and thrown away here to keep it
    // out of the test's output, as the bus is what counts.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadSelectKeys(folder.string() + "/"));
    testing::internal::GetCapturedStderr();
    const std::string expected = "SelectKeys: " + folder.string() +
                                 "/SelectKeys.json: \"UpKey\" is not an array of integer key codes; it keeps its keys.";
    EXPECT_TRUE(world.traces->Contains(expected, 1));
    // The list named in the complaint has kept its default, as the message says it does.
    EXPECT_EQ(*MenuKeys().up, std::vector<int>{87});
}

} // namespace
} // namespace Vesk
