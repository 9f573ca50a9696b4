// The pause menu's web, in the engine without a window: the start triggers of the outline (every object of
// that name: the web's parts) fire again.
#include <gtest/gtest.h>

#include "core/SceneBuffer.hpp"
#include "render/AnimationSequence.hpp"
#include "support/EngineHarness.hpp"
#include "support/TriggerWorld.hpp"
#include "triggers/GameFunctions.hpp"
#include "triggers/SceneLookup.hpp"

namespace Vesk
{
namespace
{

constexpr const char* PauseData = "tests/fixtures/triggers/Data_Assets/";

// Each test gets an engine harness of its own. SetUp digs plain pointers out of the outline's
// components. The harness is the one thing the fixture owns, so the pointers are used only while
// it is there.
class WebAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<Vesk::Test::EngineHarness>(PauseData);
        ASSERT_TRUE(harness->started);
        ASSERT_TRUE(harness->FramesUntil([&] { return harness->Shown("PauseOutline") != nullptr; }));
        outline = harness->Shown("PauseOutline");
        std::vector<Component*> logics = outline->GetComponentsByName(ActionLogic::Family());
        // The casts below are unchecked and go by position, so the count is asserted before
        // indexing. The two cause names are asserted last to confirm the order: the start trigger
        // first, the timer second.
        ASSERT_EQ(logics.size(), 2u);
        onStart = static_cast<Vesk::Test::RecordingEffect*>(static_cast<ActionLogic*>(logics[0])->effect);
        timer = static_cast<ActionLogic*>(logics[1])->cause;
        ASSERT_TRUE(static_cast<ActionLogic*>(logics[0])->cause->GetTypeName() == "OnStart");
        ASSERT_TRUE(timer->GetTypeName() == "Timer");
    }
    void TearDown() override { harness.reset(); }

    std::unique_ptr<Vesk::Test::EngineHarness> harness;
    GameObject* outline = nullptr;
    Vesk::Test::RecordingEffect* onStart = nullptr;
    Cause* timer = nullptr;

    // The effect of the object's (only) start trigger.
    static Vesk::Test::RecordingEffect* StartEffectOf(GameObject* object)
    {
        // Null stands for a missing object and also for one with no trigger logic or more than
        // one. The first outline has two, so its effect is picked by index in SetUp instead of
        // through here.
        if (!object)
            return nullptr;
        std::vector<Component*> logics = object->GetComponentsByName(ActionLogic::Family());
        return logics.size() == 1u
                   ? static_cast<Vesk::Test::RecordingEffect*>(static_cast<ActionLogic*>(logics[0])->effect)
                   : nullptr;
    }
};

TEST_F(WebAnimationTest, RearmsTheOutlinesStartCausesAndSetsItsWebSequence)
{
    harness->Frame();
    harness->Frame();
    EXPECT_EQ(onStart->activations, 1);
    auto* sequence = outline->GetComponent<AnimationSequence>();
    ASSERT_NE(sequence, nullptr);
    EXPECT_TRUE(sequence->Current()->name == "Idle");
    ASSERT_TRUE(timer->fired);

    // The call itself runs no effect: it re-arms the cause, and the next frame raises the count
    // from 1 to 2. A further frame leaves it at 2, so one call gives one firing.
    GameFunctions::WebAnimation();
    EXPECT_TRUE(sequence->Current()->name == "Web");
    EXPECT_FALSE(sequence->Current()->playing); // set, not played
    EXPECT_TRUE(timer->fired);                  // only start causes are re-armed
    harness->Frame();
    EXPECT_EQ(onStart->activations, 2);
    harness->Frame();
    EXPECT_EQ(onStart->activations, 2);

    // Resuming the game runs it too.
    GameFunctions::ResumeGame();
    harness->Frame();
    EXPECT_EQ(onStart->activations, 3);
}

TEST_F(WebAnimationTest, WeavesEveryPartOfTheWebAndNothingElse)
{
    // The first match has to be the outline from SetUp. Otherwise onStart and part could be the
    // same effect, and the second part would go unchecked.
    const std::vector<GameObject*> outlines = ShownScene()->FindAllByName("PauseOutline");
    ASSERT_EQ(outlines.size(), 2u);
    ASSERT_EQ(outlines[0], outline);
    // The control object: it has a start trigger and an animation sequence like the parts, and
    // differs in name. Its count must stay at 1 while both parts go to 2.
    GameObject* other = harness->Shown("Bystander");
    Vesk::Test::RecordingEffect* part = StartEffectOf(outlines[1]);
    Vesk::Test::RecordingEffect* bystander = StartEffectOf(other);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(bystander, nullptr);
    harness->Frame();
    harness->Frame();
    EXPECT_EQ(part->activations, 1);
    EXPECT_EQ(bystander->activations, 1);

    GameFunctions::WebAnimation();
    EXPECT_TRUE(outlines[1]->GetComponent<AnimationSequence>()->Current()->name == "Web");
    EXPECT_TRUE(other->GetComponent<AnimationSequence>()->Current()->name == "Idle");
    harness->Frame();
    EXPECT_EQ(onStart->activations, 2);
    EXPECT_EQ(part->activations, 2);
    EXPECT_EQ(bystander->activations, 1) << "not a part of the web";
}

TEST(WebAnimation, WithoutAnEngineOrAnOutlineNothingHappens)
{
    // This has to come before the harness is built, since it covers the case of no engine. There
    // is no result to compare: the test passes when both calls return and the frame after them
    // runs.
    GameFunctions::WebAnimation(); // no engine
    Vesk::Test::EngineHarness harness("tests/fixtures/flow/Data_Assets/");
    ASSERT_TRUE(harness.started);
    harness.Frame();
    GameFunctions::WebAnimation(); // no "PauseOutline" in the shown scene
    harness.Frame();
}

} // namespace
} // namespace Vesk
