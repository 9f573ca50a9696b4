// Skeletal sprites without a GL context: AnimationSpine requests, SourceSpine's flags and the
// notifications that reach them, the events of each pose, and what a pose gathers for drawing.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpineCache.hpp"
#include "render/SpriteSpine.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
// Thirty steps make up one second, which the frame counts in the tests below are worked out from.
constexpr float Step = 1.0f / 30.0f;
const char* const Atlas = "tests/fixtures/stepper/Stepper.txt";
const char* const Skeleton = "tests/fixtures/stepper/Stepper.json";

// A scale of 1 keeps bone and vertex positions in the skeleton file's own units, and a mix time of
// 0 lets a new animation replace the old one without blending.
json SpineForm(const char* atlas, const char* skeleton)
{
    return {{"SpineAtlas", atlas}, {"SpineJSON", skeleton}, {"Scalar", 1.0}, {"MixTime", 0.0}, {"Shader", "Texture"}};
}

// Builds an object in stages, so that a test can choose whether the sprite or the animation comes
// first, or leave one out. The object owns what is added; the pointers kept here stay null until
// their helper has run.
class SpineAnimationTest : public Vesk::Test::BusFixture
{
protected:
    void SetUp() override
    {
        BusFixture::SetUp();
        object = new GameObject;
        object->SetOverride(true);
        object->AddComponent(new Transform);
    }
    void TearDown() override
    {
        object->Destroy();
        // Comes after the destruction and before the base teardown, while the message bus is still
        // there.
        Deliver();
        BusFixture::TearDown();
    }

    // Adds the skeletal sprite (loaded as a rebuild would, without the program) and, unless told
    // otherwise, the animation component after it, as an object read from JSON has them.
    void AddSprite(const char* atlas = Atlas, const char* skeleton = Skeleton)
    {
        sprite = static_cast<SpriteSpine*>(CreateComponent(Hash_String("SpriteSpine"), SpineForm(atlas, skeleton)));
        // A failed assertion leaves only this helper, not the calling test.
        ASSERT_NE(sprite, nullptr);
        object->AddComponent(sprite);
        // The skeleton and its animation state exist only after this, and Track reads the state.
        sprite->SpineSource()->Reload();
        source = sprite->SpineSource();
    }
    void AddAnimation()
    {
        animation = static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
        ASSERT_NE(animation, nullptr);
        object->AddComponent(animation);
    }

    // One frame as the object runs it: the sprite's update (it comes first), the animation's, then the
    // pose of the draw.
    void Frame(float dt = Step)
    {
        // The sprite's update ends the window in which notifications are ignored after a request.
        // Run after the animation's update, it would close the window of a request applied in this
        // same frame before the pose could use it.
        if (sprite)
            sprite->Update(dt);
        animation->Update(dt);
        if (source)
            source->Pose();
    }

    // Null while nothing has been set on track 0. The source must be loaded, since its state is
    // used unchecked.
    spTrackEntry* Track() const { return spAnimationState_getCurrent(source->state, 0); }

    GameObject* object = nullptr;
    SpriteSpine* sprite = nullptr;
    SourceSpine* source = nullptr;
    AnimationSpine* animation = nullptr;
};

TEST_F(SpineAnimationTest, ARequestWithoutASpriteWaitsForTheFirstUpdateWithOne)
{
    // With no sprite on the object, the component can only store requests, and its questions have
    // to answer with neutral values: not playing, time 0, no bone, no events.
    AddAnimation();
    EXPECT_TRUE(traces->Contains("Parent of Animation Component has no SpriteSpine.", 1));
    animation->SetAnimation("run", true);
    EXPECT_TRUE(animation->GetAnimationName() == "run");
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(animation->GetAnimationTime(), 0.0f);
    EXPECT_EQ(animation->FindBone("hand"), nullptr);
    EXPECT_TRUE(animation->GetEvents().empty());
    animation->Update(Step); // still no sprite: the request keeps waiting
    EXPECT_EQ(animation->pendingAnimation, "run");

    AddSprite();
    EXPECT_FALSE(source->hasAnimation);
    // The sprite came later than the animation, so the lookup made when the animation was added
    // found nothing and has to be repeated.
    animation->Start(); // finds the sprite
    ASSERT_EQ(animation->sprite, sprite);
    EXPECT_FALSE(source->hasAnimation); // not before the update
    Frame();
    ASSERT_NE(Track(), nullptr);
    // Kept to compare later: setting an animation again makes a new track entry, so the same
    // pointer shows that the request was used up.
    spTrackEntry* entry = Track();
    EXPECT_STREQ(entry->animation->name, "run");
    EXPECT_EQ(entry->loop, 1);
    EXPECT_TRUE(animation->IsPlaying());
    Frame();
    EXPECT_EQ(Track(), entry); // applied once: the next update does not restart it
    EXPECT_GT(Track()->trackTime, 0.0f);
}

TEST_F(SpineAnimationTest, ADeferredRequestAtATimeStartsAtZeroWithoutLoop)
{
    AddAnimation();
    // A waiting request keeps the name but not the time: the 30 seconds asked for here are gone
    // when it is applied.
    animation->SetAnimationAtTime("run", 30.0f);
    AddSprite();
    animation->Start();
    animation->Update(Step);
    ASSERT_NE(Track(), nullptr);
    EXPECT_STREQ(Track()->animation->name, "run");
    EXPECT_EQ(Track()->loop, 0);
    // Only the animation's update has run and no pose, so a kept time would show up as 30.
    EXPECT_EQ(Track()->trackTime, 0.0f);
}

TEST_F(SpineAnimationTest, TrackTimeIsHeldWithinTheAnimation)
{
    AddSprite();
    AddAnimation();
    // The sprite is there, so the request takes effect at once and the time is honoured, unlike in
    // the deferred case.
    animation->SetAnimationAtTime("once", 0.3f);
    EXPECT_FLOAT_EQ(animation->GetAnimationTime(), 0.3f);
    EXPECT_EQ(Track()->loop, 0);
    // A further second on top of 0.3 takes the track well past the clip's 0.5 s. The runtime's
    // track time goes on growing, and the getter holds it at the end.
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_FLOAT_EQ(animation->GetAnimationTime(), 0.5f); // past its end: the end
    EXPECT_FALSE(animation->IsPlaying());
}

TEST_F(SpineAnimationTest, BonesAreFoundByName)
{
    AddSprite();
    AddAnimation();
    ASSERT_NE(animation->FindBone("hand"), nullptr);
    EXPECT_STREQ(animation->FindBone("hand")->data->name, "hand");
    // An unknown name gives null, so callers have to check before using the bone.
    EXPECT_EQ(animation->FindBone("tail"), nullptr);
}

TEST_F(SpineAnimationTest, ALoopingAnimationPlaysUntilTheEndOfItsFirstLoop)
{
    AddSprite();
    AddAnimation();
    animation->SetAnimation("run", true);
    int framesPlaying = 0;
    // Two seconds, so the clip goes round twice and the second round can be seen not to set the
    // flag again.
    for (int i = 0; i < 60; ++i)
    {
        Frame();
        if (animation->IsPlaying())
            ++framesPlaying;
    }
    // The one-second loop completes on the frame whose pose crosses 1 s; it keeps looping, silently.
    EXPECT_GE(framesPlaying, 29);
    // Thirty steps add up to about 1 s, and the completing frame does not count because the flag
    // is already off when asked. That makes 29, or 30 if completion falls one frame later.
    EXPECT_LE(framesPlaying, 30);
    EXPECT_FALSE(animation->IsPlaying());
    // Track time is not wrapped at the loop, so a value above 1.5 shows that the clip ran on into
    // its second round.
    EXPECT_GT(Track()->trackTime, 1.5f);
    EXPECT_STREQ(Track()->animation->name, "run");
}

TEST_F(SpineAnimationTest, ACompleteRightAfterARequestLeavesItPlaying)
{
    AddSprite();
    AddAnimation();
    // Set past its end: the very next pose completes it, inside the window the request opened.
    animation->SetAnimationAtTime("once", 0.6f);
    // The pose is called directly, because Frame would first run the sprite's update and close the
    // window.
    source->Pose();
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_TRUE(source->justSet);
    sprite->Update(Step);
    EXPECT_FALSE(source->justSet);
    // Closing the window does not clear the playing flag, so the completion that was ignored stays
    // ignored.
    EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(SpineAnimationTest, RequestingThePlayingAnimationStartsItAgain)
{
    AddSprite();
    AddAnimation();
    animation->SetAnimation("once", false);
    // Twenty steps are about 0.67 s, enough to finish the 0.5 s clip.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_FALSE(animation->IsPlaying());
    animation->SetAnimation("once", false);
    EXPECT_TRUE(animation->IsPlaying());
    Frame();
    // One step after the restart the time is small again; without the restart it would still be
    // held at 0.5.
    EXPECT_LT(animation->GetAnimationTime(), 0.1f);
}

TEST_F(SpineAnimationTest, AnUnknownNameSetsNothing)
{
    AddSprite();
    AddAnimation();
    // Called on the source to see the result, which the component's request does not show.
    EXPECT_FALSE(source->SetAnimation("fly", true));
    EXPECT_FALSE(source->hasAnimation);
    EXPECT_FALSE(source->playing);
    EXPECT_FALSE(source->justSet);
    EXPECT_FALSE(source->Pose()); // nothing set: nothing to draw

    // A clip is played to its end first, so that the flag is off and an unknown name that wrongly
    // counted as a start would turn it on.
    animation->SetAnimation("once", false);
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_FALSE(animation->IsPlaying());
    spTrackEntry* entry = Track();
    animation->SetAnimation("fly", true);
    EXPECT_TRUE(animation->GetAnimationName() == "fly"); // the request is remembered as made
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(source->justSet);
    // The finished entry stays on the track, so the sprite holds its last pose.
    EXPECT_EQ(Track(), entry);
    animation->SetAnimationAtTime("fly", 0.2f);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_EQ(Track(), entry);
}

TEST_F(SpineAnimationTest, EachEventReachesTheComponentOncePerCrossing)
{
    AddSprite();
    AddAnimation();
    animation->SetAnimation("run", true);
    int steps = 0;
    int framesWithEvents = 0;
    for (int i = 0; i < 90; ++i) // three loops of the one-second run
    {
        Frame();
        const auto events = animation->GetEvents();
        // Counting by name in each frame finds both an event that is missed and one that is
        // reported twice.
        steps += static_cast<int>(std::count(events.begin(), events.end(), "step"));
        framesWithEvents += events.empty() ? 0 : 1;
        EXPECT_LE(events.size(), 1u);
    }
    EXPECT_EQ(steps, 6); // two keys a loop
    // As many frames with events as events: none was carried over into the following frame.
    EXPECT_EQ(framesWithEvents, 6);
    // A pose that crosses nothing clears the last pose's events.
    Frame();
    EXPECT_TRUE(animation->GetEvents().empty());
}

TEST_F(SpineAnimationTest, AMismatchedSkeletonFailsUntilAReloadWithMatchingFiles)
{
    // The skeleton asks for regions that this atlas does not have, so reading it fails although
    // both files exist.
    AddSprite(Atlas, "tests/fixtures/spine/hero.json");
    AddAnimation();
    Deliver();
    EXPECT_TRUE(source->failed);
    EXPECT_TRUE(traces->Contains("Spine has no animation!", 1));
    // A request on a failed source must neither crash nor leave a flag that lets the pose go
    // ahead.
    animation->SetAnimation("run", true);
    EXPECT_FALSE(source->hasAnimation);
    EXPECT_FALSE(source->Pose());

    *sprite->json = Hash_String(Skeleton);
    // The path changed above has no effect until this call, which also clears the failure.
    source->Reload();
    EXPECT_FALSE(source->failed);
    EXPECT_FALSE(source->Pose()); // loaded, but no animation since the reload
    animation->SetAnimation("run", true);
    EXPECT_TRUE(source->Pose());
}

TEST_F(SpineAnimationTest, AScalarOfZeroIsSaidAtEveryReload)
{
    AddSprite();
    // The scale is 1 after AddSprite, so the load already done must not have given the warning.
    EXPECT_EQ(traces->Count("Spine sprite \"Scalar\" is 0.000000: the skeleton tests/fixtures/stepper/Stepper.json is "
                            "drawn with no size."),
              0);
    *sprite->scalar = 0.0f;
    source->Reload();
    Deliver();
    EXPECT_TRUE(traces->Contains("Spine sprite \"Scalar\" is 0.000000: the skeleton tests/fixtures/stepper/Stepper.json "
                                 "is drawn with no size.",
                                 1));
}

TEST_F(SpineAnimationTest, APoseGathersSlotsIntoRunsOfOneBlendMode)
{
    AddSprite();
    AddAnimation();
    animation->SetAnimation("run", true);
    ASSERT_TRUE(source->Pose());
    // base (normal), glow and spark (additive), top (normal); the empty slot adds nothing.
    ASSERT_EQ(source->runs.size(), 3u);
    const spBlendMode modes[3] = {SP_BLEND_MODE_NORMAL, SP_BLEND_MODE_ADDITIVE, SP_BLEND_MODE_NORMAL};
    // A quad is two triangles, so six vertices; glow and spark together make twelve.
    const std::size_t vertices[3] = {6, 12, 6};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(source->runs[i].blend, modes[i]);
        ASSERT_EQ(source->runs[i].batches.size(), 1u); // one page (no texture without GL: handle 0)
        EXPECT_EQ(source->runs[i].batches.begin()->second.vertices.size(), vertices[i]);
    }
    // The base quad: 40 by 40 around (-30, 50), corners 0, 1, 2, 2, 3, 0 from bottom-right round.
    const auto& quad = source->runs[0].batches.begin()->second.vertices;
    // Half of 40 on either side of the centre gives x from -50 to -10 and y from 30 to 70. The
    // first vertex is bottom right at (-10, 30), the second has the left x, and the third the top
    // y.
    EXPECT_FLOAT_EQ(quad[0].x, -10.0f);
    EXPECT_FLOAT_EQ(quad[0].y, 30.0f);
    EXPECT_FLOAT_EQ(quad[1].x, -50.0f);
    EXPECT_FLOAT_EQ(quad[2].y, 70.0f);
    // The second triangle closes on corner 0, so the sixth vertex repeats the first.
    EXPECT_FLOAT_EQ(quad[5].x, quad[0].x);
    // Half of a 32-wide page puts that edge at pixel 16.
    EXPECT_FLOAT_EQ(quad[0].u, 0.5f); // the white region's right edge on the 32-wide page
}

TEST_F(SpineAnimationTest, FormsAndCopies)
{
    AddSprite();
    AddAnimation();
    const NamedJson spine = sprite->Serialize();
    EXPECT_TRUE(spine.name == "SpriteSpine");
    EXPECT_EQ(spine.value["SpineAtlas"], json(Atlas));
    EXPECT_EQ(spine.value["Scalar"], json(1.0));
    EXPECT_EQ(spine.value["Shader"], json("Texture"));
    const NamedJson own = animation->Serialize();
    EXPECT_TRUE(own.name == "AnimationSpine");
    EXPECT_TRUE(own.value.contains("Enabled"));
    // The display name differs from the name written to JSON, which is the one the component is
    // created by.
    EXPECT_TRUE(animation->GetName() == "Animation");

    animation->SetAnimation("run", true);
    // A clone belongs to whoever asked for it until it is added to an object.
    std::unique_ptr<AnimationSpine> copy(static_cast<AnimationSpine*>(animation->Clone()));
    // The sprite pointer refers to a component of another object, so the copy starts without it,
    // and without the request made above.
    EXPECT_EQ(copy->sprite, nullptr);
    EXPECT_TRUE(copy->GetAnimationName() == "");
    std::unique_ptr<SpriteSpine> spriteCopy(static_cast<SpriteSpine*>(sprite->Clone()));
    EXPECT_EQ(spriteCopy->SpineSource()->skeleton, nullptr); // loads at its own rebuild
    // The file paths are copied, which is all the copy needs to load a skeleton for itself.
    EXPECT_EQ(*spriteCopy->json, *sprite->json);
}

TEST_F(SpineAnimationTest, TheShippedPlayerHasEveryClipAndStepsTwicePerRunLoop)
{
    AddSprite("Kolt_Assets/Art_Assets/Olvi.txt", "Kolt_Assets/Art_Assets/Olvi.json");
    AddAnimation();
    ASSERT_FALSE(source->failed);
    // Looked up in the skeleton data, so a missing clip is named without having to be played.
    for (const char* clip : {"G1_Anim_IdleL_01", "G1_Anim_RunL_01", "G1_Anim_JumpL_01", "G1_Anim_FallL_01",
                             "G1_Anim_LandL_01", "G1_Anim_SwingL_01", "G1_Anim_DeathL_01"})
        EXPECT_NE(spSkeletonData_findAnimation(source->skeleton->data, clip), nullptr) << clip;
    animation->SetAnimation("G1_Anim_RunL_01", true);
    int steps = 0;
    // 36 steps of a thirtieth are 1.2 s, so two footsteps a loop make four.
    for (int i = 0; i < 36; ++i) // two loops of 0.6 s
    {
        Frame();
        for (const std::string& name : animation->GetEvents())
            steps += name == "G1_Event_Footstep_01" ? 1 : 0;
    }
    EXPECT_EQ(steps, 4);
    // The lantern hangs below the front shoulder, the head sits on top.
    animation->SetAnimation("G1_Anim_IdleL_01", true);
    // World positions of bones are worked out by the pose, so a frame has to run before they are
    // compared.
    Frame();
    EXPECT_GT(animation->FindBone("head")->worldY, animation->FindBone("lantern")->worldY + 25.0f);
}

// Loads each skeleton directly, without an object or component, and checks that the clips exist
// and last more than a second.
TEST(ShippedSkeletons, EachReadsWithTheClipsTheGameAsksFor)
{
    struct Shipped
    {
        const char* atlas;
        const char* skeleton;
        std::vector<const char*> clips;
    };
    const Shipped shipped[] = {
        {"Kolt_Assets/Art_Assets/DarkWall.txt", "Kolt_Assets/Art_Assets/DarkWall.json", {"Ene_DarkWall_Anim_Idle_01"}},
        {"Kolt_Assets/Art_Assets/Animatic.txt",
         "Kolt_Assets/Art_Assets/Animatic.json",
         {"Opening_Animatic_01", "Closing_Animatic_Anim_01"}},
        {"Kolt_Assets/Art_Assets/Menu/Opening_Animatic.txt",
         "Kolt_Assets/Art_Assets/Menu/Opening_Animatic.json",
         {"Opening_Animatic_01"}},
        {"Kolt_Assets/Art_Assets/Menu/Closing_Animatic.txt",
         "Kolt_Assets/Art_Assets/Menu/Closing_Animatic.json",
         {"Closing_Animatic_Anim_01"}},
    };
    for (const Shipped& entry : shipped)
    {
        // Reset for each entry, because a failed load leaves its output pointers as they were and
        // would otherwise hide behind the previous result.
        spAnimationState* state = nullptr;
        spSkeleton* skeleton = nullptr;
        LoadSkeleton(entry.atlas, entry.skeleton, state, skeleton, 1.0f, 0.0f);
        ASSERT_NE(skeleton, nullptr) << entry.skeleton;
        for (const char* clip : entry.clips)
        {
            spAnimation* animation = spSkeletonData_findAnimation(skeleton->data, clip);
            ASSERT_NE(animation, nullptr) << clip;
            EXPECT_GT(animation->duration, 1.0f) << clip;
        }
        // Taken before the skeleton is freed, as the pointer is stored inside it. The skeleton
        // refers to its data and so goes first; the state and its mix data below follow the same
        // order. The atlas is left alone, since the cache shares it.
        spSkeletonData* data = skeleton->data;
        spSkeleton_dispose(skeleton);
        spSkeletonData_dispose(data);
        spAnimationStateData* mixes = state->data;
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(mixes);
    }
}

} // namespace
} // namespace Vesk
