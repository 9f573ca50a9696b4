// The timer, start, key-press and animation-end causes: their JSON forms and when they fire.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/InputSystem.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"
#include "support/TriggerWorld.hpp"
#include "triggers/CauseOnAnimationEnd.hpp"
#include "triggers/CauseOnKeyPress.hpp"
#include "triggers/CauseOnStart.hpp"
#include "triggers/CauseTimer.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
constexpr int Release = 0, Press = 1, Repeat = 2;

class CausesTest : public Vesk::Test::TriggerWorld
{
protected:
    // A started object holding one ActionLogic of the cause form and the recording effect.
    ActionLogic* Triggered(const json& causeForm, std::vector<Component*> before = {})
    {
        ActionLogic* logic = Logic(WithRecorder(causeForm));
        before.push_back(logic);
        object = Object(before);
        return logic;
    }
    // Which of n updates activated the effect (counted from 1).
    std::vector<int> FiringUpdates(ActionLogic* logic, int n)
    {
        std::vector<int> fired;
        for (int i = 1; i <= n; ++i)
        {
            const int before = Recorder(logic)->activations;
            object->Update(Vesk::Test::Step);
            if (Recorder(logic)->activations != before)
                fired.push_back(i);
        }
        return fired;
    }
    // A key action as GLFW reports it, delivered by the next bus update.
    void Key(int key, int action)
    {
        InputSystem::OnKey(nullptr, key, 0, action, 0);
        Deliver();
    }

    GameObject* object = nullptr;
};

TEST_F(CausesTest, TheFourCausesAreFiledAndWriteTheirKeys)
{
    struct Case
    {
        const char* type;
        json written;
    };
    const Case cases[] = {
        {"Timer", {{"Type", "Timer"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}},
        {"OnStart", {{"Type", "OnStart"}, {"Timer", -1.0}, {"DoOnce", true}, {"Enabled", true}}},
        {"OnKeyPress",
         {{"Type", "OnKeyPress"}, {"Any", false}, {"KeyPrompt", 32}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}},
        {"OnAnimationEnd", {{"Type", "OnAnimationEnd"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}},
    };
    for (const Case& c : cases)
    {
        Cause* cause = nullptr;
        ASSERT_TRUE(CreateCause(json{{"Cause", {{"Type", c.type}}}}, "Cause", cause)) << c.type;
        std::unique_ptr<Cause> owned(cause);
        EXPECT_TRUE(cause->GetName() == c.type);
        EXPECT_EQ(cause->Serialize().value, c.written) << c.type;
        std::unique_ptr<Cause> copy(static_cast<Cause*>(cause->Clone()));
        EXPECT_EQ(copy->Serialize().value, c.written) << c.type;
    }
}

TEST_F(CausesTest, RelativeFormsNameTheTypeAndWhatDiffers)
{
    Cause* archetype = nullptr;
    Cause* level = nullptr;
    CreateCause(json{{"C", {{"Type", "OnKeyPress"}}}}, "C", archetype);
    CreateCause(json{{"C", {{"Type", "OnKeyPress"}, {"KeyPrompt", 70}, {"Timer", 2.0}}}}, "C", level);
    std::unique_ptr<Cause> a(archetype), l(level);
    EXPECT_EQ(level->SerializeRelative(*archetype).value, (json{{"Type", "OnKeyPress"}, {"KeyPrompt", 70}, {"Timer", 2.0}}));
    EXPECT_EQ(level->SerializeDiff(*archetype), (json{{"KeyPrompt", 70}, {"Timer", 2.0}}));
    auto* keys = static_cast<CauseOnKeyPress*>(level);
    EXPECT_TRUE(keys->NotEqualsAll(*static_cast<CauseOnKeyPress*>(archetype)));
    std::unique_ptr<Cause> twin(static_cast<Cause*>(level->Clone()));
    EXPECT_TRUE(keys->EqualsAll(*static_cast<CauseOnKeyPress*>(twin.get())));
}

TEST_F(CausesTest, TimerFiresOnItsPeriod)
{
    std::vector<int> everyFrame{1, 2, 3, 4, 5};
    struct Case
    {
        json form;
        std::vector<int> firings; // within 70 updates
    };
    const Case cases[] = {
        {{{"Type", "Timer"}}, {}},                                         // every update (checked below)
        {{{"Type", "Timer"}, {"Timer", 0.0}}, {}},                         // every update
        {{{"Type", "Timer"}, {"DoOnce", true}}, {1}},                      // once, at the first
        {{{"Type", "Timer"}, {"Timer", 1.0}}, {31, 62}},                   // the 31st, then every 31
        {{{"Type", "Timer"}, {"Timer", 1.0}, {"DoOnce", true}}, {31}},     // the 31st only
    };
    for (const Case& c : cases)
    {
        ActionLogic* logic = Triggered(c.form);
        const std::vector<int> fired = FiringUpdates(logic, 70);
        if (c.firings.empty())
            EXPECT_EQ(fired.size(), 70u) << c.form;
        else
            EXPECT_EQ(fired, c.firings) << c.form;
    }
}

TEST_F(CausesTest, OnStartFiresOncePerArmingWhateverDoOnceSays)
{
    ActionLogic* logic = Triggered({{"Type", "OnStart"}, {"DoOnce", false}});
    EXPECT_TRUE(*logic->cause->doOnce);
    EXPECT_EQ(logic->cause->Serialize().value["DoOnce"], true);
    EXPECT_EQ(FiringUpdates(logic, 5), (std::vector<int>{1}));
    logic->cause->fired = false; // re-armed
    EXPECT_EQ(FiringUpdates(logic, 5), (std::vector<int>{1}));
    std::unique_ptr<Cause> copy(static_cast<Cause*>(logic->cause->Clone()));
    EXPECT_FALSE(copy->fired);
    EXPECT_TRUE(*copy->doOnce);
}

TEST_F(CausesTest, OnStartWaitsUntilItsObjectIsFirstVisible)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "OnStart"}}));
    GameObject* hidden = Object({logic});
    hidden->SetOverride(false); // a Transform alone is never in view
    Frames(hidden, 5);
    EXPECT_EQ(Recorder(logic)->activations, 0);
    hidden->SetOverride(true);
    Frames(hidden, 5);
    EXPECT_EQ(Recorder(logic)->activations, 1);
}

TEST_F(CausesTest, KeyPromptsAnswerTheirKeys)
{
    struct Case
    {
        json form;
        int key;
        bool fires;
    };
    const Case cases[] = {
        {{{"Type", "OnKeyPress"}}, 32, true},
        {{{"Type", "OnKeyPress"}}, 65, false},
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 18}}, 263, true}, // left arrow
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 16}}, 265, true}, // up arrow
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 18}}, 18, false},
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 122}}, 122, true},
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 200}}, 200, false},
        {{{"Type", "OnKeyPress"}, {"KeyPrompt", 200}, {"Any", true}}, 290, true}, // F1
        {{{"Type", "OnKeyPress"}, {"Any", true}}, 65, true},
    };
    for (const Case& c : cases)
    {
        ActionLogic* logic = Triggered(c.form);
        Deliver(); // the listener takes effect
        Key(c.key, Press);
        Key(c.key, Release);
        EXPECT_EQ(Recorder(logic)->activations, c.fires ? 1 : 0) << c.form << " key " << c.key;
        object->Destroy(); // its listener goes with it
        objects.pop_back();
    }
    EXPECT_EQ(CauseOnKeyPress::KeyOfPrompt(19), 262);
    EXPECT_EQ(CauseOnKeyPress::KeyOfPrompt(17), 264);
    EXPECT_EQ(CauseOnKeyPress::KeyOfPrompt(31), 0);
    EXPECT_EQ(CauseOnKeyPress::KeyOfPrompt(123), 0);
}

TEST_F(CausesTest, OnlyPressesFireAndDoOnceLatches)
{
    ActionLogic* logic = Triggered({{"Type", "OnKeyPress"}});
    Deliver();
    Key(32, Press);
    Key(32, Repeat);
    Key(32, Repeat);
    Key(32, Release);
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 2);

    ActionLogic* once = Triggered({{"Type", "OnKeyPress"}, {"DoOnce", true}});
    Deliver();
    Key(32, Press);
    Key(32, Release);
    Key(32, Press);
    EXPECT_EQ(Recorder(once)->activations, 1);
    EXPECT_TRUE(once->cause->fired);
}

TEST_F(CausesTest, KeyPressesNeedAStartedOwnerButNotAnEnabledActionLogic)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "OnKeyPress"}}));
    GameObject* owner = Object({logic}, false);
    Deliver();
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 0); // not started
    owner->Start();
    logic->SetEnabled(false);
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 1);

    // Without an owner: ignored.
    std::unique_ptr<ActionLogic> loose(Logic(WithRecorder({{"Type", "OnKeyPress"}})));
    Deliver();
    Key(32, Press);
    EXPECT_EQ(Recorder(loose.get())->activations, 0);
    // The prototype listens to nothing: a press reaches only the two made ones.
}

TEST_F(CausesTest, KeyPressesCountOnceAPeriodWithATimer)
{
    ActionLogic* logic = Triggered({{"Type", "OnKeyPress"}, {"Timer", 0.05}});
    Deliver();
    // Start set the countdown to 0.05: presses do not count yet.
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 0);
    object->Update(Vesk::Test::Step); // 0.0167
    object->Update(Vesk::Test::Step); // below zero
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 1);
    object->Update(Vesk::Test::Step); // reloaded and counting again
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 1);

    // With "DoOnce" the presses count from the first time the countdown runs out until the first firing.
    ActionLogic* once = Triggered({{"Type", "OnKeyPress"}, {"Timer", 0.05}, {"DoOnce", true}});
    Deliver();
    Frames(object, 5);
    Key(32, Press);
    Key(32, Press);
    EXPECT_EQ(Recorder(once)->activations, 1);
}

TEST_F(CausesTest, ADisabledActionLogicLetsPressesCountAtAllTimesOnceEnabled)
{
    ActionLogic* logic = Logic({{"Enabled", false},
                                {"Cause", {{"Type", "OnKeyPress"}, {"Timer", 5.0}}},
                                {"Effect", {{"Type", "RecordingEffect"}}}});
    object = Object({logic}); // not started: the countdown stays 0
    Deliver();
    logic->SetEnabled(true);
    Frames(object, 3);
    Key(32, Press);
    EXPECT_EQ(Recorder(logic)->activations, 1);
}

class AnimationEndTest : public CausesTest
{
protected:
    // A sheet with a sequence "Once" of two frames that does not loop, current and playing.
    std::vector<Component*> Sequence()
    {
        auto* sheet = new SpriteSheet;
        const json form{{"Sequences",
                         {{{"Sequence",
                            {{"Name", "Once"}, {"Array", {{{"Frame", 0}, {"Delay", 0.05}}, {{"Frame", 1}, {"Delay", 0.05}}}}}}}}}};
        sequence = static_cast<AnimationSequence*>(CreateComponent(Hash_String("AnimationSequence"), form));
        sequence->Play();
        return {sheet, sequence};
    }
    AnimationSequence* sequence = nullptr;
};

TEST_F(AnimationEndTest, FiresAtEveryCheckWhileTheSequenceRestsOnItsLastFrame)
{
    struct Case
    {
        json form;
        std::vector<int> firings; // within 8 updates
    };
    // The sequence steps onto its last frame in the 2nd update (its first delay, 0.05 s, has run out);
    // the cause comes after it in the object and sees it in the same update. A "Timer" of 0.1 s runs out
    // in three updates: checks at the 4th and the 7th, or at every update from the 4th with "DoOnce".
    const Case cases[] = {
        {{{"Type", "OnAnimationEnd"}}, {2, 3, 4, 5, 6, 7, 8}},
        {{{"Type", "OnAnimationEnd"}, {"DoOnce", true}}, {2, 3, 4, 5, 6, 7, 8}},
        {{{"Type", "OnAnimationEnd"}, {"Timer", 0.0}}, {}},
        {{{"Type", "OnAnimationEnd"}, {"Timer", 0.1}}, {4, 7}},
        {{{"Type", "OnAnimationEnd"}, {"Timer", 0.1}, {"DoOnce", true}}, {4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        ActionLogic* logic = Triggered(c.form, Sequence());
        EXPECT_EQ(FiringUpdates(logic, 8), c.firings) << c.form;
    }
}

TEST_F(AnimationEndTest, WithoutAnAnimationItNeverFires)
{
    ActionLogic* logic = Triggered({{"Type", "OnAnimationEnd"}});
    EXPECT_EQ(FiringUpdates(logic, 5), std::vector<int>{});
}

} // namespace
} // namespace Vesk
