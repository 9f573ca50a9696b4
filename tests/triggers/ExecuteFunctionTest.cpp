// ExecuteFunction, the game function table and the game functions' state with its lifecycle rules.
#include <thread>

#include <gtest/gtest.h>

#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/System.hpp"
#include "render/SpriteSheet.hpp"
#include "support/TriggerWorld.hpp"
#include "support/WorldHarness.hpp"
#include "triggers/ExecuteFunction.hpp"
#include "triggers/GameFunctionState.hpp"
#include "triggers/GameFunctions.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// The table test pairs this list with a size check of 26. As the names here all differ, finding
// every one of them in a table of that size leaves no room for an extra entry.
const char* const FunctionNames[] = {
    "StartGame",       "QuitGame",     "ResumeGame",  "MainMenu",      "Animatic",        "Tutorial",
    "PlayCredits",     "Options",      "OptionsBack", "Mute",          "CreditsBack",     "Quit",
    "QuitNo",          "WebAnimation", "EndAnimatic", "PauseFadePrep", "PauseFadeIn",     "Disable",
    "Nothing",         "GammaDown",    "GammaUp",     "MenuOptions",   "MenuOptionsBack", "MenuStartup",
    "ControlsStartup", "ControlsPlay"};

// Effects are made from JSON, as a level makes them, and judged by what they put on the bus. A
// game function that asks for a scene posts a Scene message, the listener notes its name, and
// Requests() hands over what one delivery brought.
class ExecuteFunctionTest : public Vesk::Test::TriggerWorld
{
protected:
    void SetUp() override
    {
        TriggerWorld::SetUp();
        listeners.Listen(MessageType::Scene, &ExecuteFunctionTest::HearScene);
        Deliver(); // the registration takes effect
    }
    // The listeners go first, while the world they are registered with still stands. The game
    // functions' state outlives the fixture, so it is reset here to keep one test's flags and
    // handles out of the next.
    void TearDown() override
    {
        listeners.Clear();
        ResetGameFunctionState();
        TriggerWorld::TearDown();
    }

    // Returns an effect that the caller owns, or null if the factory made something that is not an
    // ExecuteFunction. "Type" is set last, so a test's members cannot replace it.
    static ExecuteFunction* Make(const json& members)
    {
        json form = members;
        form["Type"] = "ExecuteFunction";
        Effect* effect = nullptr;
        CreateEffect({{"Effect", form}}, "Effect", effect);
        return dynamic_cast<ExecuteFunction*>(effect);
    }
    // The owner is the pointer given to the listener list below, which is how a static function
    // reaches the fixture. It runs inside Deliver(), not when the function posts its request.
    static void HearScene(MessageData* message, void* owner)
    {
        static_cast<ExecuteFunctionTest*>(owner)->scenes.push_back(
            static_cast<SceneMessageData*>(message)->name);
    }
    // The scene requests delivered by the next bus update.
    std::vector<std::string> Requests()
    {
        // Names from an earlier delivery are dropped first, so the result holds just the requests
        // posted since then.
        scenes.clear();
        Deliver();
        return scenes;
    }

    std::vector<std::string> scenes;
    ListenerList listeners{this};
};

TEST_F(ExecuteFunctionTest, TheTableNamesAllTwentySixFunctionsInHashOrder)
{
    const auto& table = GameFunctionTable();
    EXPECT_EQ(table.size(), 26u);
    for (const char* name : FunctionNames)
    {
        const auto found = table.find(Hash_String(name));
        // This has to be an ASSERT: the next lines dereference the iterator, which must not be
        // done with end().
        ASSERT_NE(found, table.end()) << name;
        EXPECT_NE(found->second, nullptr) << name;
        EXPECT_EQ(found->first.str(), name);
    }
    // Strictly rising hashes also prove that no two names share one. std::next(begin) needs a
    // non-empty table, which the lookups above have already made sure of.
    for (auto it = table.begin(); std::next(it) != table.end(); ++it)
        EXPECT_LT(it->first.Hash(), std::next(it)->first.Hash());
    EXPECT_EQ(&GameFunctionTable(), &table);
}

TEST_F(ExecuteFunctionTest, ActivatingCallsTheNamedFunctionAtEveryActivation)
{
    // "Timer" and "DoOnce" play no part.
    std::unique_ptr<ExecuteFunction> quit(Make({{"Function", "QuitGame"}, {"Timer", 3.0}, {"DoOnce", true}}));
    ASSERT_NE(quit, nullptr);
    // Three activations come before a single delivery, so the requests must queue up as three
    // messages and not merge into one.
    for (int i = 0; i < 3; ++i)
        quit->Activate();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Quit", "Quit", "Quit"}));
    EXPECT_FALSE(quit->activated);

    std::unique_ptr<ExecuteFunction> start(Make({{"Function", "StartGame"}}));
    start->Activate();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Game_LevelOne"}));

    // The request is raised beforehand so that its being false afterwards can be put down to
    // MainMenu, which clears it during the call, before any delivery.
    PauseRequested() = true;
    std::unique_ptr<ExecuteFunction> menu(Make({{"Function", "MainMenu"}}));
    menu->Activate();
    EXPECT_FALSE(PauseRequested());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Game_MainMenu"}));

    std::unique_ptr<ExecuteFunction> nothing(Make({{"Function", "Nothing"}}));
    nothing->Activate();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ExecuteFunctionTest, AnEmptyNameDoesNothingAndAnUnknownOneIsReported)
{
    std::unique_ptr<ExecuteFunction> empty(Make(json::object()));
    empty->Activate();
    EXPECT_TRUE(traces->Traces().empty());

    // The name is one letter short of a real one, so a lookup that accepted a prefix or a near
    // match would show up as a scene request.
    std::unique_ptr<ExecuteFunction> unknown(Make({{"Function", "StartGam"}}));
    unknown->Activate();
    EXPECT_TRUE(
        traces->Contains("ExecuteFunction: no game function is named \"StartGam\"; nothing is called.", 2));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ExecuteFunctionTest, EveryConstructionStartAndDestructionForgetsTheTutorialLayout)
{
    // The reference stays good through the test, and the flag is raised again before each step.
    // Every false reading thus belongs to the one step just before it, and none of the steps
    // activates the function.
    std::atomic<bool>& laidOut = GameFunctionsState().tutorialLaidOut;
    laidOut = true;
    std::unique_ptr<ExecuteFunction> made(Make({{"Function", "Tutorial"}}));
    EXPECT_FALSE(laidOut);
    laidOut = true;
    std::unique_ptr<Component> copy(made->Clone());
    EXPECT_FALSE(laidOut);
    laidOut = true;
    made->Start();
    EXPECT_FALSE(laidOut);
    laidOut = true;
    // The clone is still alive here, so it is the destruction of the first effect alone that
    // clears the flag.
    made.reset();
    EXPECT_FALSE(laidOut);
}

TEST_F(ExecuteFunctionTest, DestroyingABrightnessFunctionEmptiesTheBrightnessCache)
{
    GameObject* button = Object({});
    GameObject* slider = Object({});
    auto fill = [&]
    {
        BrightnessCache& cache = GameFunctionsState().Brightness();
        cache.sliderButton.Reset(button);
        cache.slider.Reset(slider);
        cache.peg.Reset(slider);
        cache.fullWidth = 200.0f;
    };
    fill();
    // The control case: making and destroying a function that has nothing to do with brightness
    // must leave the cache as it was filled.
    delete Make({{"Function", "Mute"}});
    EXPECT_EQ(GameFunctionsState().Brightness().fullWidth, 200.0f);
    EXPECT_EQ(GameFunctionsState().Brightness().slider.Get(), slider);
    for (const char* name : {"GammaUp", "GammaDown"})
    {
        // Filled again in each round, because the round before left the cache empty and would make
        // this one pass without a cause.
        fill();
        delete Make({{"Function", name}});
        BrightnessCache& cache = GameFunctionsState().Brightness();
        EXPECT_EQ(cache.fullWidth, 0.0f) << name;
        EXPECT_EQ(cache.sliderButton.Get(), nullptr) << name;
        EXPECT_EQ(cache.slider.Get(), nullptr) << name;
        EXPECT_EQ(cache.peg.Get(), nullptr) << name;
    }
}

TEST_F(ExecuteFunctionTest, ACachedObjectOrComponentThatIsGoneCountsAsNone)
{
    auto* sheet = new SpriteSheet;
    GameObject* slider = Object({sheet});
    GameFunctionState& state = GameFunctionsState();
    state.Brightness().slider.Reset(slider);
    state.tutorial.sheets[0].Reset(sheet);
    ASSERT_EQ(state.tutorial.sheets[0].Get(), sheet);
    // The object leaves the fixture's list before it is destroyed, so that the list does not keep
    // a pointer to something gone. The sprite sheet goes with its object, which is why both
    // handles read as none.
    std::erase(objects, slider);
    slider->Destroy();
    EXPECT_EQ(state.Brightness().slider.Get(), nullptr);
    EXPECT_EQ(state.tutorial.sheets[0].Get(), nullptr);
}

// Levels are built (and a level that fails is thrown away) on the loading task while the main thread
// runs the game functions.
TEST(GameFunctionStateThreaded, ExecuteFunctionsMadeAndDestroyedOnAnotherThreadTouchTheStateSafely)
{
    ResetGameFunctionState();
    GameFunctionState& state = GameFunctionsState();
    std::thread loader(
        []
        {
            // Even rounds make and destroy a GammaUp, odd ones a Tutorial, so the loader reaches
            // both the brightness cache and the layout flag while the loop below writes them.
            for (int i = 0; i < 200; ++i)
            {
                Effect* effect = nullptr;
                CreateEffect(
                    {{"Effect", {{"Type", "ExecuteFunction"}, {"Function", i % 2 ? "Tutorial" : "GammaUp"}}}},
                    "Effect", effect);
                delete effect;
            }
        });
    // Nothing is checked about the values here, since the two threads may interleave in any order.
    // The point is that the accesses can overlap without harm.
    for (int i = 0; i < 200; ++i)
    {
        state.tutorialLaidOut = !state.tutorialLaidOut;
        state.Brightness().fullWidth = 200.0f;
    }
    loader.join();
    // A brightness function destroyed on another thread empties the cache before its next use here.
    state.Brightness().fullWidth = 200.0f;
    // The thread is joined at once, which fixes the order: the width is 200, the brightness
    // function dies elsewhere, and the next read here must give 0.
    std::thread(
        []
        {
            Effect* effect = nullptr;
            CreateEffect({{"Effect", {{"Type", "ExecuteFunction"}, {"Function", "GammaDown"}}}}, "Effect",
                         effect);
            delete effect;
        })
        .join();
    EXPECT_EQ(state.Brightness().fullWidth, 0.0f);
    std::atomic<bool>& laidOut = state.tutorialLaidOut;
    Effect* last = nullptr;
    CreateEffect({{"Effect", {{"Type", "ExecuteFunction"}}}}, "Effect", last);
    EXPECT_FALSE(laidOut);
    delete last;
}

// The triggers' hold on objects across a scene change: the level's objects are gone once the next scene
// shows, and every handle to them reads as none.
TEST(GameFunctionState, HandlesToTheObjectsOfASceneThatWasLeftCountAsNone)
{
    ResetGameFunctionState();
    // The door's timer asks for the splash screen after 0.05 s, so the scene is left through an
    // ordinary level change and not by tearing down the world.
    const json archetypes = json::array(
        {{{"Name", "Slider"},
          {"Override", true},
          {"Transform", json::object()},
          {"SpriteSheet", json::object()}},
         {{"Name", "Door"},
          {"Override", true},
          {"Transform", json::object()},
          {"ActionLogic",
           json::array({{{"Cause", {{"Type", "Timer"}, {"Timer", 0.05}}},
                         {"Effect", {{"Type", "ChangeLevel"}, {"Level", "Game_SplashScreen"}}}}})}}});
    Vesk::Test::WorldHarness world(
        archetypes, {{"Scene", json::array({{{"Name", "BrightnessSlider"}, {"Archetype", "Slider"}},
                                            {{"Name", "Door"}, {"Archetype", "Door"}}})}});
    ASSERT_TRUE(world.ready);
    GameObject* slider = world.Find("BrightnessSlider");
    GameFunctionState& state = GameFunctionsState();
    state.Brightness().slider.Reset(slider);
    state.tutorial.sheets[0].Reset(slider->GetComponent<SpriteSheet>());
    ASSERT_TRUE(
        world.FramesUntil([&] { return world.Logic().Scenes().Current() == "Game_SplashScreen"; }, 10));
    // The new scene's name may be current before the old objects have gone, so their removal is
    // waited for separately. The handles are read only after that.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Find("BrightnessSlider") == nullptr; }));
    EXPECT_EQ(state.Brightness().slider.Get(), nullptr);
    EXPECT_EQ(state.tutorial.sheets[0].Get(), nullptr);
    // The state outlives this world, so it is emptied before the next test can meet handles from
    // here.
    ResetGameFunctionState();
}

} // namespace
} // namespace Vesk
