// PlayAnimation (delays, frame sequences, the shipped Olvi skeleton without GL) and Emit.
#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/InputSystem.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSequence.hpp"
#include "render/AnimationSpine.hpp"
#include "render/Emitter.hpp"
#include "render/ParticleManager.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "support/ImGuiHarness.hpp"
#include "support/TriggerWorld.hpp"
#include "triggers/Emit.hpp"
#include "triggers/PlayAnimation.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::Step;

// Builds a trigger whose OnStart cause activates a PlayAnimation effect in the object's first
// update. The given members are laid over the effect's defaults, so an empty object tests the
// defaults themselves.
json StartPlaying(const json& effectMembers)
{
    // The copy is needed because the argument is const. "Type" is written last and replaces one
    // the caller may have passed.
    json effect = effectMembers;
    effect["Type"] = "PlayAnimation";
    return {{"Cause", {{"Type", "OnStart"}}}, {"Effect", effect}};
}

// The bounds are passed on unchecked, which lets the tests ask for Min above Max or for negative
// delays.
json Delay(double min, double max) { return {{"Min", min}, {"Max", max}}; }

// Sheet() and Olvi() build the parts and leave plain pointers to them in the fixture. Each call
// overwrites the pointers of the one before, so a check through them concerns the parts built
// last, not an earlier object of the same test.
class PlayAnimationTest : public Vesk::Test::TriggerWorld
{
protected:
    // The cast is unchecked: use it just on a logic whose effect is a PlayAnimation.
    static PlayAnimation* Played(ActionLogic* logic) { return static_cast<PlayAnimation*>(logic->effect); }

    // A sheet with the sequences "Idle" and "Web" (two frames each), "Idle" current and stopped.
    std::vector<Component*> Sheet()
    {
        // nlohmann::json turns a braced list into an object when each element is a pair that
        // starts with a string. These two elements are objects themselves, so the result is an
        // array of two frames.
        const json frames{{{"Frame", 0}, {"Delay", 0.1}}, {{"Frame", 1}, {"Delay", 0.1}}};
        const json form{{"Sequences",
                         {{{"Sequence", {{"Name", "Idle"}, {"Loop", true}, {"Array", frames}}}},
                          {{"Sequence", {{"Name", "Web"}, {"Array", frames}}}}}}};
        sequence = static_cast<AnimationSequence*>(CreateComponent(Hash_String("AnimationSequence"), form));
        return {new SpriteSheet, sequence};
    }
    // The shipped player skeleton, loaded as a rebuild would (without the program), and its animation.
    std::vector<Component*> Olvi()
    {
        const json form{{"SpineAtlas", "./Kolt_Assets/Art_Assets/Olvi.txt"},
                        {"SpineJSON", "./Kolt_Assets/Art_Assets/Olvi.json"},
                        {"Scalar", 1.0},
                        {"MixTime", 0.1},
                        {"Shader", "Texture"}};
        sprite = static_cast<SpriteSpine*>(CreateComponent(Hash_String("SpriteSpine"), form));
        sprite->SpineSource()->Reload();
        spine = static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
        return {sprite, spine};
    }
    // Frames of the object as the loop runs them: its update, then the pose of its draw.
    void Frames(GameObject* object, int n)
    {
        // This overload hides TriggerWorld::Frames and uses the sprite, so Olvi() must have run
        // first. Tests on objects without a skeleton call the base version by its qualified name.
        for (int i = 0; i < n; ++i)
        {
            object->Update(Step);
            sprite->SpineSource()->Pose();
        }
    }
    // The current entry of track 0, or null while nothing has been set there. The tests also
    // compare its address to notice that an animation was applied anew.
    spTrackEntry* Track() const { return spAnimationState_getCurrent(sprite->SpineSource()->state, 0); }
    std::string TrackName() const { return Track() ? Track()->animation->name : ""; }

    AnimationSequence* sequence = nullptr;
    SpriteSpine* sprite = nullptr;
    AnimationSpine* spine = nullptr;
};

TEST_F(PlayAnimationTest, ReadsAndWritesItsKeys)
{
    // This logic is not handed to an Object, so the test has to delete it itself; the same holds
    // for the other logics kept in a unique_ptr.
    std::unique_ptr<ActionLogic> logic(Logic(StartPlaying(json::object())));
    EXPECT_EQ(logic->effect->Serialize().value,
              (json{{"Type", "PlayAnimation"}, {"Animation", ""}, {"Loop", true}, {"Speed", 1.0},
                    {"RandomStartupDelay", Delay(0.0, 0.0)}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}));
    const json own{{"Type", "PlayAnimation"}, {"Animation", "Web"}, {"Loop", false}, {"Speed", 0.5},
                   {"RandomStartupDelay", Delay(1.0, 3.0)}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}};
    std::unique_ptr<ActionLogic> read(Logic({{"Effect", own}}));
    EXPECT_EQ(read->effect->Serialize().value, own);
    std::unique_ptr<Component> copy(read->effect->Clone());
    EXPECT_EQ(copy->Serialize().value, own);
    // Relative to the default effect, only the type and the differing keys are written: Timer,
    // DoOnce and Enabled are equal on both sides and drop out.
    EXPECT_EQ(copy->SerializeRelative(*logic->effect).value,
              (json{{"Type", "PlayAnimation"}, {"Animation", "Web"}, {"Loop", false}, {"Speed", 0.5},
                    {"RandomStartupDelay", Delay(1.0, 3.0)}}));
    EXPECT_TRUE(static_cast<PlayAnimation*>(copy.get())->EqualsAll(*Played(read.get())));
}

TEST_F(PlayAnimationTest, TheDelayFollowsItsBounds)
{
    struct Case
    {
        double min, max;
        float first, second; // the delay after one and after two activations
    };
    // The last two rows fix the order of the rules. With -2 and -2 Max is not above 0 either, yet
    // the delay becomes -2, so "Min not below Max gives Min" comes before "Max not above 0 leaves
    // the delay alone".
    const Case cases[] = {
        {0.0, 0.0, 0.0f, 0.0f},
        {2.0, 1.0, 2.0f, 2.0f},   // Min above Max: Min, no draw
        {-1.0, 0.0, 0.0f, 0.0f},  // Max not above 0: the delay is left as it was
        {-2.0, -2.0, -2.0f, -2.0f},
    };
    for (const Case& c : cases)
    {
        // No cause is given, since the test calls Activate itself. The object is still needed,
        // because an effect without an owner is not armed.
        ActionLogic* logic = Logic({{"Effect", {{"Type", "PlayAnimation"}, {"RandomStartupDelay", Delay(c.min, c.max)}}}});
        Object({logic});
        PlayAnimation* effect = Played(logic);
        effect->Activate();
        EXPECT_TRUE(effect->armed);
        EXPECT_EQ(effect->delay, c.first) << c.min << " " << c.max;
        effect->Activate();
        EXPECT_EQ(effect->delay, c.second) << c.min << " " << c.max;
    }

    // Min 1, Max 3: drawn inclusively, so within [1, 3] and exactly 3 about one time in three.
    ActionLogic* drawn = Logic({{"Effect", {{"Type", "PlayAnimation"}, {"RandomStartupDelay", Delay(1.0, 3.0)}}}});
    Object({drawn});
    int atMax = 0;
    for (int i = 0; i < 600; ++i)
    {
        Played(drawn)->Activate();
        ASSERT_GE(Played(drawn)->delay, 1.0f);
        ASSERT_LE(Played(drawn)->delay, 3.0f);
        atMax += Played(drawn)->delay == 3.0f;
    }
    // About 200 of the 600 draws should be exactly 3. The limits lie 80 to either side, nearly
    // seven standard deviations (about 11.5), so chance hardly fails the test, while a continuous
    // draw, which almost never hits 3 exactly, would.
    EXPECT_GT(atMax, 120);
    EXPECT_LT(atMax, 280);

    // Without an owner an activation does nothing.
    std::unique_ptr<ActionLogic> loose(Logic(StartPlaying(json::object())));
    Played(loose.get())->Activate();
    EXPECT_FALSE(Played(loose.get())->armed);
}

TEST_F(PlayAnimationTest, SwitchesAndPlaysTheSequenceOnceTheDelayRunsOut)
{
    ActionLogic* logic = Logic(StartPlaying({{"Animation", "Web"}, {"RandomStartupDelay", Delay(0.05, 0.05)}}));
    std::vector<Component*> parts = Sheet();
    parts.push_back(logic);
    GameObject* object = Object(parts);
    object->Update(Step); // activated; 0.05 - 1/30 left
    EXPECT_EQ(sequence->current, 0);
    // About 0.017 s is left here and one step is about 0.033 s, so this update takes the delay
    // below zero and the sequence switches from index 0 to 1.
    object->Update(Step);
    EXPECT_EQ(sequence->current, 1);
    EXPECT_TRUE(sequence->Current()->playing);

    // With the defaults the animation starts in the frame of the activation.
    ActionLogic* now = Logic(StartPlaying({{"Animation", "Web"}}));
    parts = Sheet();
    parts.push_back(now);
    object = Object(parts);
    object->Update(Step);
    EXPECT_EQ(sequence->current, 1);

    // A name the sequences lack is traced by the sequence component.
    ActionLogic* unknown = Logic(StartPlaying({{"Animation", "Nope"}}));
    parts = Sheet();
    parts.push_back(unknown);
    object = Object(parts);
    object->Update(Step);
    // The trace is looked for after Deliver, not straight after the update.
    Deliver();
    EXPECT_TRUE(traces->Contains("Animation: Did not find animation named Nope", 2));

    // Min = Max below 0: the start step never runs, so the sequence is never switched.
    ActionLogic* never = Logic(StartPlaying({{"Animation", "Web"}, {"RandomStartupDelay", Delay(-1.0, -1.0)}}));
    parts = Sheet();
    parts.push_back(never);
    object = Object(parts);
    // The base version is called because this test has no skeleton: the fixture's own Frames would
    // go through a null sprite.
    Vesk::Test::TriggerWorld::Frames(object, 3);
    EXPECT_EQ(sequence->current, 0);
}

TEST_F(PlayAnimationTest, StartsTheShippedSkeletonAfterARandomDelayAndKeepsItLooping)
{
    ActionLogic* logic = Logic(StartPlaying(
        {{"Animation", "G1_Anim_IdleL_01"}, {"Speed", 2.0}, {"RandomStartupDelay", Delay(0.1, 0.2)}}));
    std::vector<Component*> parts = Olvi();
    parts.push_back(logic);
    GameObject* object = Object(parts);
    ASSERT_EQ(spine->sprite, sprite);
    ASSERT_NE(sprite->SpineSource()->skeleton, nullptr);
    object->Update(Step);
    // The first update has already taken one step off the drawn delay, which is why both bounds
    // below are lowered by Step.
    const float delay = Played(logic)->delay;
    EXPECT_GE(delay, 0.1f - Step);
    EXPECT_LE(delay, 0.2f - Step);
    int frames = 1;
    // The longest delay, 0.2 s, is six steps, so the start comes by about the seventh frame. The
    // cap of 10 just keeps a failing test from looping forever.
    while (!Track() && frames < 10)
    {
        Frames(object, 1);
        ++frames;
    }
    ASSERT_NE(Track(), nullptr);
    // Adding Step gives back the drawn delay. A draw of 0.15 s is 4.5 steps: after four updates
    // about 0.017 s is left, and the fifth goes below zero and starts the animation, as 4 + 1
    // says.
    EXPECT_EQ(frames, static_cast<int>((delay + Step) / Step) + 1) << "delay " << delay;
    EXPECT_EQ(TrackName(), "G1_Anim_IdleL_01");
    EXPECT_TRUE(Track()->loop);
    EXPECT_EQ(sprite->SpineSource()->timeScale, 2.0f);
    EXPECT_TRUE(spine->GetAnimationName() == "G1_Anim_IdleL_01");

    // 1.6 s at speed 2 is a pass of 24 frames; each completed pass is applied again.
    spTrackEntry* first = Track();
    Frames(object, 10);
    EXPECT_EQ(Track(), first) << "not touched while the pass plays";
    // A changed address marks a newly applied pass. Replaced entries are kept for counting and are
    // not dereferenced. The 70 frames after the start hold two full passes of 24, hence at least
    // three entries.
    std::vector<spTrackEntry*> entries{first};
    for (int i = 0; i < 60; ++i)
    {
        Frames(object, 1);
        if (Track() != entries.back())
            entries.push_back(Track());
        EXPECT_EQ(TrackName(), "G1_Anim_IdleL_01");
    }
    EXPECT_GE(entries.size(), 3u);
    EXPECT_TRUE(sprite->SpineSource()->playing);
}

TEST_F(PlayAnimationTest, WithoutLoopAPlayingSkeletonIsLeftAlone)
{
    ActionLogic* logic = Logic(StartPlaying({{"Animation", "G1_Anim_IdleL_01"}, {"Loop", false}}));
    std::vector<Component*> parts = Olvi();
    parts.push_back(logic);
    GameObject* object = Object(parts);
    // Set after the object is built, when the animation knows its sprite, and before the first
    // update, so the skeleton is already busy when OnStart activates the effect.
    spine->SetAnimation("G1_Anim_RunL_01", false);
    Frames(object, 1);
    EXPECT_EQ(TrackName(), "G1_Anim_RunL_01");
    Frames(object, 30); // the run completes; the effect started nothing and keeps nothing up
    EXPECT_EQ(TrackName(), "G1_Anim_RunL_01");
    EXPECT_FALSE(sprite->SpineSource()->playing);

    // Activated again once the skeleton is free: it starts, without loop.
    Played(logic)->Activate();
    Frames(object, 1);
    EXPECT_EQ(TrackName(), "G1_Anim_IdleL_01");
    EXPECT_FALSE(Track()->loop);
}

TEST_F(PlayAnimationTest, ARequestBeforeTheSpriteIsKnownWaitsInTheAnimation)
{
    ActionLogic* logic = Logic(StartPlaying({{"Animation", "G1_Anim_IdleL_01"}}));
    auto* lonely = static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
    GameObject* object = Object({lonely, logic});
    // Updated directly, since there is no sprite to pose. The name and the default Loop of true
    // must both be kept for later.
    object->Update(Step);
    EXPECT_EQ(lonely->pendingAnimation, "G1_Anim_IdleL_01");
    EXPECT_TRUE(lonely->pendingLoop);
}

TEST_F(PlayAnimationTest, ThePanelShowsAndStoresTheAnimation)
{
    Vesk::Test::ImGuiHarness imgui;
    ActionLogic* logic = Logic(StartPlaying({{"Animation", "Web"}, {"Speed", 0.25}}));
    Object({logic});
    auto panel = [&] {
        // Marks the tree node as open before it is drawn, as a closed one would not show its
        // fields. The ID depends on the current window and ID stack, so this has to run inside the
        // frame, at the level where the panel draws the node.
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("PlayAnimation"), 1);
        logic->effect->EditorWindow(2);
    };
    const std::string text = imgui.Frame(panel);
    for (const char* part : {"PlayAnimation", "Loop: ", "Speed: ", "0.250", "Random Delay: ", "Min: ", "Max: ",
                             "Animation: ", "Web"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

// The animation-end cause on a skeleton: it fires while no pass plays (also without a skeletal sprite).
TEST_F(PlayAnimationTest, AnAnimationEndCauseWaitsForTheSkeletonsPass)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "OnAnimationEnd"}}));
    std::vector<Component*> parts = Olvi();
    parts.push_back(logic);
    GameObject* object = Object(parts);
    auto* recorder = Recorder(logic);
    Frames(object, 1);
    EXPECT_EQ(recorder->activations, 1) << "nothing set yet: nothing plays";
    spine->SetAnimation("G1_Anim_LandL_01", false); // 0.3 s
    // Eight frames are about 0.27 s, just short of the 0.3 s pass, so the count must stand still.
    // The four that follow reach 0.4 s, past its end.
    Frames(object, 8);
    EXPECT_EQ(recorder->activations, 1);
    Frames(object, 4);
    // A lower bound, because the cause fires again in each frame after the pass has ended.
    EXPECT_GE(recorder->activations, 2);
    EXPECT_FALSE(sprite->SpineSource()->playing);

    ActionLogic* alone = Logic(WithRecorder({{"Type", "OnAnimationEnd"}}));
    auto* lonely = static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
    GameObject* bare = Object({lonely, alone});
    Vesk::Test::TriggerWorld::Frames(bare, 3);
    EXPECT_EQ(Recorder(alone)->activations, 3);
}

class EmitTest : public Vesk::Test::TriggerWorld
{
};

TEST_F(EmitTest, ABurstFromTheOwnersEmitter)
{
    json form{{"ParticleNumber", 10}, {"EmitterRate", 4}, {"Enabled", false}, {"Shape", json::object()}};
    auto* emitter = static_cast<Emitter*>(CreateComponent(Hash_String("Emitter"), form));
    ActionLogic* logic = Logic({{"Cause", {{"Type", "OnKeyPress"}}}, {"Effect", {{"Type", "Emit"}}}});
    GameObject* object = Object({emitter, logic});
    emitter->Start(); // a disabled emitter is not started with its object
    ASSERT_NE(emitter->manager, nullptr);
    EXPECT_EQ(emitter->manager->LiveCount(), 0u);
    Deliver();
    InputSystem::OnKey(nullptr, 32, 0, 1, 0);
    Deliver();
    // The form created the emitter disabled and the test does not enable it, so the activation
    // must have done so.
    EXPECT_TRUE(emitter->IsEnabled());
    // The same burst as the emitter's own Emit gives a twin.
    auto* twin = static_cast<Emitter*>(CreateComponent(Hash_String("Emitter"), form));
    Object({twin});
    twin->Start();
    twin->Emit();
    // Checked apart from the comparison below, which two empty managers would also pass.
    EXPECT_GT(emitter->manager->LiveCount(), 0u);
    EXPECT_EQ(emitter->manager->LiveCount(), twin->manager->LiveCount());
    EXPECT_EQ(logic->effect->Serialize().value,
              (json{{"Type", "Emit"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}));
    (void)object;

    // No emitter: nothing happens.
    ActionLogic* bare = Logic({{"Effect", {{"Type", "Emit"}}}});
    // Two cases without an assertion: an owner that has no emitter, then no owner at all. Both
    // activations simply have to return.
    Object({bare});
    bare->effect->Activate();
    std::unique_ptr<ActionLogic> loose(Logic({{"Effect", {{"Type", "Emit"}}}}));
    loose->effect->Activate();
}

} // namespace
} // namespace Vesk
