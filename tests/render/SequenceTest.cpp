/*
 * Drives sprite-frame playback at two levels: a bare Sequence stepped by hand, and an
 * AnimationSequence component sitting on an object next to a SpriteSheet. A Sequence is a list of
 * frame and delay pairs with a cursor; Advance adds time and moves the cursor, and the component's
 * Update then writes a changed frame into the sheet and marks it dirty. Playback has to be
 * switched on first, through the playing flag or Play. The component tests share one object with
 * four sequences, built anew for each test, and they rely on the order of those sequences because
 * the current one is held as an index.
 */
#include <gtest/gtest.h>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
const float Step = static_cast<float>(FramePeriod);

json Frames(std::initializer_list<std::pair<unsigned, float>> pairs)
{
    json array = json::array();
    for (const auto& [frame, delay] : pairs)
        array.push_back({{"Frame", frame}, {"Delay", delay}});
    return array;
}

// How many fixed-step updates the first pair of a playing sequence lasts.
int UpdatesOnFirstPair(float delay)
{
    // Two pairs are needed so that the cursor can leave 0; with a single looping pair it would
    // come back to 0 each time.
    Sequence sequence(json{{"Name", "Idle"}, {"Loop", true}, {"Array", Frames({{0, delay}, {1, delay}})}});
    sequence.playing = true;
    int updates = 0;
    // The limit of 1000 turns a sequence that does not move into a failed expectation instead of a
    // hang.
    while (sequence.cursor == 0 && updates < 1000)
    {
        sequence.Advance(Step);
        ++updates;
    }
    return updates;
}

TEST(Sequence, TimingAtTheFixedStep)
{
    // A pair ends only once the elapsed time is greater than its delay. Three steps must therefore
    // pass 0.1 s while fifteen must not pass 0.5 s, which leaves room only for a step of about a
    // thirtieth of a second.
    EXPECT_EQ(UpdatesOnFirstPair(0.1f), 3);
    EXPECT_EQ(UpdatesOnFirstPair(0.5f), 16);
    // With no delay the first step already exceeds it, so the pair still lasts one whole update.
    EXPECT_EQ(UpdatesOnFirstPair(0.0f), 1);
}

TEST(Sequence, StepsOnePairAtMostAndRestsOrLoops)
{
    // There is no Loop entry here, so the sequence comes to rest at its end.
    Sequence once(json{{"Name", "Once"}, {"Array", Frames({{4, 0.5f}, {5, 0.5f}, {6, 0.5f}})}});
    once.playing = true;
    // 0.25 and 0.5 are exact in binary, so the sum hits the delay without rounding and really
    // tests the boundary.
    once.Advance(0.25f);
    once.Advance(0.25f); // exactly the delay: not more than it
    EXPECT_EQ(once.cursor, 0u);
    EXPECT_FALSE(once.frameChanged);
    once.Advance(100.0f); // one pair, however large the step
    EXPECT_EQ(once.cursor, 1u);
    // The time left over from the large step is dropped, not carried into the next pair.
    EXPECT_EQ(once.elapsed, 0.0f);
    // Both steps exceed the 0.5 delay: the cursor ends on the last pair, where frame 6 stays
    // current after playback has stopped.
    once.Advance(1.0f);
    once.Advance(1.0f);
    EXPECT_EQ(once.GetCurrentFrame(), 6u);
    EXPECT_FALSE(once.playing);
    EXPECT_TRUE(once.AtLastFrame());

    // One looping pair wraps onto itself. Each step still reports a changed frame although the
    // number stays 2, so the flag means that a pair was entered, not that the number differs.
    Sequence single(json{{"Name", "One"}, {"Loop", true}, {"Array", Frames({{2, 0.0f}})}});
    single.playing = true;
    for (int i = 0; i < 3; ++i)
    {
        single.Advance(Step);
        EXPECT_TRUE(single.frameChanged);
        EXPECT_TRUE(single.playing);
        EXPECT_EQ(single.GetCurrentFrame(), 2u);
    }
}

TEST(Sequence, EmptyListsAndClampedIndices)
{
    Sequence empty(json{{"Name", "Nothing"}});
    EXPECT_EQ(empty.GetCurrentFrame(), 0u);
    // -1 marks the lack of a pair, since 0 is a valid delay.
    EXPECT_EQ(empty.GetCurrentDelay(), -1.0f);
    // Clamping to the last index of an empty list would give -1; the cursor has to stay at 0.
    empty.SetFrameIndex(3);
    EXPECT_EQ(empty.cursor, 0u);
    EXPECT_FALSE(empty.AtLastFrame());

    Sequence walk(json{{"Name", "Walk"}, {"Array", Frames({{0, 1}, {1, 1}, {2, 1}})}});
    // Three pairs allow indices 0 to 2, so -3 is held at 0 and 9 at 2.
    walk.SetFrameIndex(-3);
    EXPECT_EQ(walk.cursor, 0u);
    walk.SetFrameIndex(9);
    EXPECT_EQ(walk.cursor, 2u);
    Sequence copy = walk;
    EXPECT_EQ(copy.cursor, 0u); // copies start rewound
    // The cursors are 0 and 2 at this point, so equality does not take the playback position into
    // account.
    EXPECT_TRUE(copy.Equals(walk));
}

class AnimationSequenceTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        object = new GameObject;
        object->SetOverride(true);
        object->AddComponent(new Transform);
        // The sheet goes on before the animation, which looks for it on its parent and traces a
        // message when there is none.
        sheet = new SpriteSheet;
        object->AddComponent(sheet);
        // Each list entry wraps its sequence in an object with the key Sequence. The zero delays
        // let one update finish a pair, so the tests need no long runs.
        const json form{{"Sequences",
                         {{{"Sequence", {{"Name", "Idle"}, {"Loop", true}, {"Array", Frames({{0, 0.1f}, {1, 0.1f}})}}}},
                          {{"Sequence", {{"Name", "Web"}, {"Array", Frames({{7, 0.0f}, {8, 0.0f}})}}}},
                          {{"Sequence", {{"Name", "Flicker"}, {"Array", Frames({{3, 0.0f}})}}}},
                          {{"Sequence", {{"Name", "Extinguish"}, {"Array", Frames({{5, 0.0f}})}}}}}}};
        // The prototype only serves to call CreateFromJson, which returns a separate component;
        // that one goes to the object, and the prototype ends with this function.
        AnimationSequence prototype;
        animation = static_cast<AnimationSequence*>(prototype.CreateFromJson(form));
        object->AddComponent(animation);
    }
    void TearDown() override
    {
        object->Destroy();
        BusFixture::TearDown();
    }
    GameObject* object;
    SpriteSheet* sheet;
    AnimationSequence* animation;
};

TEST_F(AnimationSequenceTest, WritesChangedFramesIntoTheSheet)
{
    EXPECT_EQ(animation->sheet, sheet);
    animation->SetSequence("Web");
    animation->Play();
    // Cleared by hand so that the check below can only be met by the update.
    sheet->dirty = false;
    animation->Update(Step);
    EXPECT_EQ(sheet->frame, 8u);
    EXPECT_TRUE(sheet->dirty);
    // Web does not loop, so this step past frame 8 ends playback.
    animation->Update(Step);
    EXPECT_TRUE(animation->IsAtLastFrame());
    EXPECT_FALSE(animation->Current()->playing);
}

TEST_F(AnimationSequenceTest, SwitchingSequences)
{
    animation->Play();
    animation->Update(Step);
    animation->SetSequence("Idle"); // already current: keeps playing
    EXPECT_TRUE(animation->Current()->playing);
    animation->SetSequence("Nope");
    Deliver();
    EXPECT_TRUE(traces->Contains("Animation: Did not find animation named Nope", 2));
    EXPECT_TRUE(animation->Current()->name == "Idle");
    animation->SetSequence("Flicker");
    EXPECT_EQ(animation->current, 2);
    EXPECT_FALSE(animation->sequences->elements[0]->value.playing); // the one left is stopped
}

TEST_F(AnimationSequenceTest, RemovingKeepsTheCurrentIndexValid)
{
    // Index 0 is refused and all four sequences remain. Something is therefore left to fall back
    // on when the current sequence is removed.
    animation->RemoveSequence(0);
    EXPECT_EQ(animation->Count(), 4u);
    animation->SetSequence("Extinguish"); // index 3, the last
    // The current index was 3 and has to follow the moved sequence to 1, or it would point past
    // the three that are left.
    animation->RemoveSequence(1);         // the last moves into slot 1
    EXPECT_EQ(animation->Count(), 3u);
    ASSERT_NE(animation->Current(), nullptr);
    EXPECT_TRUE(animation->Current()->name == "Extinguish");
    animation->RemoveSequence(animation->current);
    EXPECT_EQ(animation->current, 0);
    EXPECT_TRUE(animation->Current()->name == "Idle");
}

TEST_F(AnimationSequenceTest, JsonRoundTripDoesNotGrow)
{
    const json written = animation->Serialize().value;
    ASSERT_EQ(written["Sequences"].size(), 4u);
    EXPECT_EQ(written["Sequences"][1]["Sequence"]["Name"], json("Web"));
    // The new component is never added to an object, so the test owns it.
    std::unique_ptr<Component> again(animation->CreateFromJson(written));
    EXPECT_EQ(static_cast<AnimationSequence*>(again.get())->Count(), 4u);
    EXPECT_EQ(again->Serialize().value, written);
}

TEST_F(AnimationSequenceTest, NoSheetIsTraced)
{
    GameObject* bare = new GameObject;
    bare->AddComponent(new Transform);
    // The clone belongs to the bare object once added, and goes when that is destroyed.
    auto* loose = static_cast<AnimationSequence*>(animation->Clone());
    bare->AddComponent(loose);
    EXPECT_TRUE(traces->Contains("Parent of Animation Component has no SpriteSheet.", 1));
    loose->Update(Step); // a new sequence's frame counts as changed
    EXPECT_TRUE(traces->Contains("Animation: GameObject has Animation but no Sprite!", 1));
    bare->Destroy();
}

TEST_F(AnimationSequenceTest, PanelPlaysAndStops)
{
    Vesk::Test::ImGuiHarness imgui;
    auto body = [&] {
        // This has to be asked for in each frame drawn; a closed header would leave out the text
        // and the button searched for below.
        ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        animation->EditorWindow(1);
    };
    std::string text = imgui.Frame(body);
    EXPECT_NE(text.find("1. Animation"), std::string::npos);
    EXPECT_NE(text.find("Sequence Name:"), std::string::npos);
    EXPECT_NE(text.find("Idle"), std::string::npos);
    ImVec2 at;
    // The position is kept because the label is part of an ImGui item's id: once the button reads
    // Stop, the id of Play no longer finds it.
    ASSERT_TRUE(imgui.FindItem(Vesk::Test::ImGuiHarness::IdOf("Play"), body, at));
    imgui.Click(at.x, at.y, body);
    EXPECT_TRUE(animation->Current()->playing);
    text = imgui.Frame(body);
    EXPECT_NE(text.find("Stop"), std::string::npos);
    imgui.Click(at.x, at.y, body); // the same button now reads "Stop"
    EXPECT_FALSE(animation->Current()->playing);
}

} // namespace
} // namespace Vesk
