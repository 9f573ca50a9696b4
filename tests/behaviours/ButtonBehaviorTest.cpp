// Menu buttons on small menus of their own in the world harness: the keys and their lists, the cooldown,
// the slider, selecting and pressing, the owned effect through archetypes, copies and the written forms.
#include <gtest/gtest.h>

#include "behaviours/ButtonBehavior.hpp"
#include "behaviours/MenuKeys.hpp"
#include "core/ProgramFlags.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::RecordingEffect;
using Vesk::Test::WorldHarness;

// Builds menus from JSON, feeds key events to a running world and reads back the highlight, the
// number of presses and the sounds started. Neighbours are given by object name in each button's
// "Up" and "Down", and the buttons copy everything else from one archetype. The key lists, the
// cooldown and the editor flag are shared by the whole program, so tests that change them have to
// put them back. The fixture's Key waits for the cooldown to end, which makes each call a step of
// its own.
constexpr int W = 87, S = 83, D = 68, A = 65, E = 69, Enter = 257, Press = 1, Release = 0, Repeat = 2;

// A complete archetype whose RecordingEffect lets the tests count presses.
json Item(const char* name, json button = json::object())
{
    json defaults{{"CoolDown", 0.5}, {"DefaultSelect", false}, {"Down", ""}, {"Enabled", true},
                  {"Effect", {{"Type", "RecordingEffect"}}}, {"IsSlider", false}, {"PressSound", ""},
                  {"SelectSound", ""}, {"Up", ""}};
    // Replaces whole top-level members: a caller's "Effect" takes the place of the entire default
    // effect and is not merged into it.
    defaults.update(button);
    return {{"Archetype", ""}, {"EditorType", json::array({{{"Type", "Menu"}}})}, {"Name", name}, {"Override", true},
            {"Tag", ""}, {"Transform", {{"X", 0.0}, {"Y", 0.0}, {"Width", 10.0}, {"Height", 10.0}}},
            {"ButtonBehavior", defaults}};
}

// A level object naming its archetype; only the given overrides differ from it.
json Placed(const char* name, const char* archetype, json overrides = json::object())
{
    json object{{"Archetype", archetype}, {"Name", name}};
    object.update(overrides);
    return object;
}

// Three items in a column, "Top" highlighted; each a copy of the archetype "Item".
class ButtonWorld : public ::testing::Test
{
protected:
    void SetUp() override { Build(json::object()); }
    void TearDown() override
    {
        // The world goes first, so no button is left using the key lists when they are reset.
        world.reset();
        ResetMenuKeys();
    }
    void Build(const json& item)
    {
        // The old world has to be gone before the new one is constructed; assigning over it would
        // have both alive for a moment.
        world.reset();
        const json archetypes = json::array({Item("Item", item)});
        // The ends of the column are open: "Top" has no "Up" and "Bottom" no "Down", so a key
        // pointing past an end has nowhere to go.
        const json level{{"Scene", json::array({Placed("Top", "Item", {{"ButtonBehavior", {{"DefaultSelect", true}, {"Down", "Middle"}}}}),
                                                Placed("Middle", "Item", {{"ButtonBehavior", {{"Up", "Top"}, {"Down", "Bottom"}}}}),
                                                Placed("Bottom", "Item", {{"ButtonBehavior", {{"Up", "Middle"}}}})})}};
        world = std::make_unique<WorldHarness>(archetypes, level, "Game_MainMenu");
        // On failure this leaves only Build, not the test that called it.
        ASSERT_TRUE(world->ready);
        world->Frames(2);
    }
    ButtonBehavior* Button(const char* name) const { return world->Get<ButtonBehavior>(name); }
    std::string Highlighted() const
    {
        // Joins the names of all selected buttons, so a stray second highlight shows as
        // "Top+Middle" and a lost one as an empty string. Either fails a comparison with a single
        // name.
        std::string names;
        for (const char* name : {"Top", "Middle", "Bottom"})
            if (Button(name)->selected)
                names += names.empty() ? name : std::string("+") + name;
        return names;
    }
    // The cast holds only for buttons that keep the archetype's RecordingEffect.
    int Presses(const char* name) const { return static_cast<RecordingEffect*>(*Button(name)->effect)->activations; }
    // A key event delivered, then the cooldown left to run out.
    void Key(int key, int action = Press)
    {
        world->At(world->frame, key, action);
        world->Frames(2);
        // A running cooldown keeps buttons from answering, so the next key would be lost without
        // this wait. The limit of 40 stops a cooldown that does not reach zero from hanging the
        // test.
        world->FramesUntil([] { return MenuCooldown() == 0.0f; }, 40);
    }

    std::unique_ptr<WorldHarness> world;
};

TEST_F(ButtonWorld, TheKeysMoveTheHighlightByTheirListsAndPressTheHighlightedButton)
{
    struct Case
    {
        int key;
        int action;
        const char* then;
        // A running total since the world was built, not the count of this step.
        int hovers;
    };
    // The steps build on one another: S goes to Middle and Bottom, the next S finds no neighbour
    // and adds no sound, D goes up to Middle, A down to Bottom and W up to Middle. That makes five
    // moves and five hover sounds. Releases, repeats and the unlisted key 81 change neither.
    const Case cases[] = {
        {S, Press, "Middle", 1},  {S, Press, "Bottom", 2},    {S, Press, "Bottom", 2}, // no neighbour below: taken
        {D, Press, "Middle", 3},  {A, Press, "Bottom", 4},    {W, Press, "Middle", 5}, // D moves up, A down
        {S, Release, "Middle", 5}, {S, Repeat, "Middle", 5},  {81, Press, "Middle", 5}, // not in any list
    };
    for (const Case& step : cases)
    {
        Key(step.key, step.action);
        EXPECT_EQ(Highlighted(), step.then) << step.key << " " << step.action;
        EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), step.hovers) << step.key;
    }
    // Pressing runs the highlighted button's effect once and leaves the highlight where it is.
    Key(E);
    EXPECT_EQ(Presses("Middle"), 1);
    EXPECT_EQ(Presses("Top") + Presses("Bottom"), 0);
    EXPECT_EQ(world->Started("event:/SFX/menu/button_press"), 1);
    EXPECT_EQ(Highlighted(), "Middle");
}

TEST_F(ButtonWorld, NothingAnswersWhileTheEditorIsOpenOrTheButtonIsDisabled)
{
    // A reference to a shared flag, set back below so that it does not reach the following tests.
    // The keys sent meanwhile are dropped, not kept: "Top" is still highlighted after the editor
    // closes.
    EditorOpen() = true;
    Key(S);
    Key(E);
    EditorOpen() = false;
    EXPECT_EQ(Highlighted(), "Top");
    // Disabling leaves the button highlighted, yet it neither passes the highlight on nor runs its
    // effect.
    Button("Top")->SetEnabled(false);
    Key(S);
    Key(E);
    EXPECT_EQ(Highlighted(), "Top");
    EXPECT_EQ(Presses("Top"), 0);
    // A hidden button that is still highlighted still answers.
    Button("Top")->SetEnabled(true);
    GameFunctions::Hide(world->Find("Top"));
    Key(S);
    EXPECT_EQ(Highlighted(), "Middle");
}

TEST_F(ButtonWorld, AKeyInSeveralListsActsByTheFirstOfLeftRightUpDownSelect)
{
    *MenuKeys().left = {S};   // S now also a left key, tried before the down list: it moves up
    *MenuKeys().select = {E, Enter};
    // "Top" has no neighbour above, so the highlight stays.
    Key(W);
    EXPECT_EQ(Highlighted(), "Top");
    // Moves the highlight to "Bottom" by hand, because that is where the two meanings of S differ:
    // as a down key it would stay there, as a left key it goes up to "Middle".
    world->Find("Top")->GetComponent<ButtonBehavior>()->Select(false);
    Button("Bottom")->Select(true);
    Key(S);
    EXPECT_EQ(Highlighted(), "Middle");
    Key(Enter);
    Key(E);
    // One press for each of the two keys in the select list.
    EXPECT_EQ(Presses("Middle"), 2);
}

TEST_F(ButtonWorld, ASliderTakesTheSidewaysKeysWithoutMovingAndStillMovesUpAndDown)
{
    // Set on the archetype, so all three buttons become sliders.
    Build({{"IsSlider", true}});
    // A is the telling key: on an ordinary button it would move down from "Top" to "Middle". D
    // would move up, where "Top" has no neighbour anyway.
    for (int key : {A, D})
    {
        Key(key);
        EXPECT_EQ(Highlighted(), "Top");
    }
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 0);
    Key(S);
    EXPECT_EQ(Highlighted(), "Middle");
}

TEST_F(ButtonWorld, WithoutACooldownTheNeighbourPassesTheSameKeyOn)
{
    // With the usual 0.5 the first move starts a cooldown that keeps the next button from
    // answering. With 0 one press travels on: "Top" selects "Middle", which hears it too and
    // selects "Bottom", hence two hover sounds.
    Build({{"CoolDown", 0.0}});
    Key(S);
    EXPECT_EQ(Highlighted(), "Bottom") << "the middle button heard the same press after the top one";
    EXPECT_EQ(world->Started("event:/SFX/menu/button_hover"), 2);
}

TEST_F(ButtonWorld, ALevelObjectKeepsItsArchetypesEffectUnlessItGivesItsOwn)
{
    const json archetypes = json::array({Item("Item")});
    const json level{{"Scene", json::array({Placed("Plain", "Item"),
                                            Placed("Own", "Item", {{"ButtonBehavior", {{"Effect", {{"Type", "ExecuteFunction"}, {"Function", "Nothing"}}}}}})})}};
    world.reset(); // one harness at a time
    world = std::make_unique<WorldHarness>(archetypes, level, "Game_MainMenu");
    ASSERT_TRUE(world->ready);
    ButtonBehavior* plain = Button("Plain");
    ButtonBehavior* own = Button("Own");
    ASSERT_NE(*plain->effect, nullptr);
    EXPECT_TRUE((*plain->effect)->GetTypeName() == Hash_String("RecordingEffect"));
    EXPECT_TRUE((*own->effect)->GetTypeName() == Hash_String("ExecuteFunction"));
    // The effect belongs to the level object, not to the archetype it came from.
    EXPECT_EQ((*plain->effect)->GetOwner(), world->Find("Plain"));

    // A copy owns a copy of the effect.
    std::unique_ptr<Component> copy(plain->Clone());
    auto* copied = static_cast<ButtonBehavior*>(copy.get());
    ASSERT_NE(*copied->effect, nullptr);
    EXPECT_NE(*copied->effect, *plain->effect);

    // Written forms: the full form holds the effect; the form relative to the archetype leaves out an
    // effect that does not differ and holds one that does.
    GameObject* archetype = world->Logic().FrontBuffer().archetypes.front();
    const json full = plain->Serialize().value;
    EXPECT_EQ(full["Effect"]["Type"], "RecordingEffect");
    const auto* archetypeButton = archetype->GetComponent<ButtonBehavior>();
    EXPECT_FALSE(plain->SerializeRelative(*archetypeButton).value.contains("Effect"));
    const json relative = own->SerializeRelative(*archetypeButton).value;
    ASSERT_TRUE(relative.contains("Effect"));
    EXPECT_EQ(relative["Effect"]["Function"], "Nothing");
    // Read back, the relative form gives the same effect.
    auto* reread = static_cast<ButtonBehavior*>(archetypeButton->CreateFromJson(relative));
    EXPECT_TRUE((*reread->effect)->GetTypeName() == Hash_String("ExecuteFunction"));
    delete reread;
}

TEST(ButtonBehavior, TheCooldownRunsDownOncePerButtonUpdateToExactlyZero)
{
    ResetMenuKeys();
    ButtonBehavior button;
    MenuCooldown() = 0.5f;
    const float step = 1.0f / 30.0f;
    // 0.5 is 15 steps of 1/30, so one step is left after update 14. Rounding leaves a tiny
    // positive rest after 15, update 16 takes it below zero, and update 17 sets it to zero.
    for (int update = 1; update <= 17; ++update)
    {
        button.Update(step);
        if (update == 14)
        {
            EXPECT_NEAR(MenuCooldown(), 1.0f / 30.0f, 1e-6f);
        }
        if (update == 15)
        {
            EXPECT_GT(MenuCooldown(), 0.0f);
        }
        if (update == 16)
        {
            EXPECT_LT(MenuCooldown(), 0.0f);
        }
    }
    // Compared exactly, because the fixture's Key waits for a cooldown equal to 0.0f; a small
    // negative rest would not end that wait.
    EXPECT_EQ(MenuCooldown(), 0.0f);
}

TEST(ButtonBehavior, SelectingPlaysTheSelectSoundOnlyWhenThePressSoundIsSet)
{
    struct Case
    {
        const char* selectSound;
        const char* pressSound;
        int requests;
    };
    // The press sound decides: the first and third rows share a select sound, but only the third,
    // which has a press sound as well, leads to a request.
    const Case cases[] = {{"event:/SFX/menu/button_hover", "", 0},
                          {"", "event:/SFX/menu/button_press", 1},
                          {"event:/SFX/menu/button_hover", "event:/SFX/menu/button_press", 1}};
    for (const Case& test : cases)
    {
        const json archetypes = json::array({Item("Item", {{"SelectSound", test.selectSound}, {"PressSound", test.pressSound}})});
        WorldHarness world(archetypes, json{{"Scene", json::array({Placed("One", "Item")})}}, "Game_MainMenu");
        ASSERT_TRUE(world.ready);
        // Drops what was recorded while the world started, so the counts below come from Select
        // alone.
        world.ClearRecords();
        world.Get<ButtonBehavior>("One")->Select(true);
        EXPECT_EQ(world.Started(test.selectSound), test.requests) << test.selectSound << " / " << test.pressSound;
        // The total matches too, so the press sound was not requested along with the select sound.
        EXPECT_EQ(static_cast<int>(world.audio.size()), test.requests);
    }
}

TEST_F(ButtonWorld, SelectButtonFindsTheButtonByTypeAndDeselectsOnlyASelectedOne)
{
    GameObject* middle = world->Find("Middle");
    // The result tells whether anything was done: deselecting works once the button is selected,
    // and a null object gives false instead of a crash.
    EXPECT_FALSE(GameFunctions::SelectButton(middle, false)) << "not selected: nothing to deselect";
    EXPECT_FALSE(Button("Middle")->selected);
    EXPECT_TRUE(GameFunctions::SelectButton(middle, true));
    EXPECT_TRUE(Button("Middle")->selected);
    EXPECT_TRUE(GameFunctions::SelectButton(middle, false));
    EXPECT_FALSE(GameFunctions::SelectButton(nullptr, true));
}

} // namespace
} // namespace Vesk
