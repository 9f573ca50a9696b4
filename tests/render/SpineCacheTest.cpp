// The Spine glue: the host's file hook, the atlas and skeleton-reader caches, and the animation-state
// listener. Headless: page textures are not made without a GL context.
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/spine/Spine.hpp"
#include "render/SourceSpine.hpp"
#include "render/SpineAnimationListener.hpp"
#include "render/SpineCache.hpp"
#include "render/SpineHost.hpp"
#include "support/BusFixture.hpp"
#include "support/StreamCapture.hpp"

namespace Vesk
{
namespace
{

// Held as strings so that the expected messages can be put together from them.
const std::string Atlas = "tests/fixtures/stepper/Stepper.txt";
const std::string Skeleton = "tests/fixtures/stepper/Stepper.json";

// Frees whatever a test has loaded into its two pointers. The caches themselves outlast each test,
// so counts of readers are compared with a value taken at the start of a test.
class SpineCacheTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        // Called here as well as in the tests, so a failed assertion does not leak what was
        // loaded.
        Dispose();
        BusFixture::TearDown();
    }
    // Each load gives its caller a skeleton, a state and the data behind both, and all four are
    // freed here. It may be called again at any time.
    void Dispose()
    {
        if (skeleton)
        {
            // Read out first, because disposing of the skeleton frees the structure that holds
            // this pointer but not the data itself.
            spSkeletonData* data = skeleton->data;
            spSkeleton_dispose(skeleton);
            spSkeletonData_dispose(data);
        }
        if (state)
        {
            spAnimationStateData* data = state->data;
            spAnimationState_dispose(state);
            spAnimationStateData_dispose(data);
        }
        // Cleared so that a second call, as in the teardown, finds nothing to free.
        skeleton = nullptr;
        state = nullptr;
    }

    spAnimationState* state = nullptr;
    spSkeleton* skeleton = nullptr;
};

TEST_F(SpineCacheTest, ReadFileGivesTheExactBytesOrNull)
{
    // Binary mode keeps line endings as they are, so the size and the bytes can be compared
    // exactly.
    std::ifstream file(Skeleton, std::ios::binary);
    std::stringstream whole;
    whole << file.rdbuf();
    const std::string expected = whole.str();

    int length = -1;
    char* buffer = SpineHost::_spUtil_readFile(Skeleton.c_str(), &length);
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(length, static_cast<int>(expected.size()));
    // Compared by length, not as a string, so nothing is assumed about a closing zero.
    EXPECT_EQ(std::memcmp(buffer, expected.data(), expected.size()), 0);
    // The buffer is the caller's, and has to go back through the runtime's own allocator.
    _spFree(buffer);

    EXPECT_EQ(SpineHost::_spUtil_readFile("tests/fixtures/stepper/Missing.json", &length), nullptr);
}

TEST_F(SpineCacheTest, AnUnreadableAtlasIsReportedOnceAndCachedAsNull)
{
    EXPECT_EQ(GetAtlas("tests/fixtures/stepper/Missing.txt"), nullptr);
    // The failure itself is cached: the second call gives null again without a second trace.
    EXPECT_EQ(GetAtlas("tests/fixtures/stepper/Missing.txt"), nullptr);
    EXPECT_EQ(traces->Count("Could not create atlas, possibly bad name: tests/fixtures/stepper/Missing.txt"), 1);
}

TEST_F(SpineCacheTest, AtlasesAreSharedByPath)
{
    spAtlas* atlas = GetAtlas(Atlas);
    ASSERT_NE(atlas, nullptr);
    // The same pointer means that no caller may dispose of an atlas it was given.
    EXPECT_EQ(GetAtlas(Atlas), atlas);
    ASSERT_NE(atlas->pages, nullptr);
    EXPECT_EQ(atlas->pages->rendererObject, nullptr); // no GL context: no page texture
    EXPECT_EQ(atlas->pages->width, 32);
    // The hooks in force are the engine's.
    EXPECT_EQ(_spUtil_readFile, &SpineHost::_spUtil_readFile);
    EXPECT_EQ(_spAtlasPage_createTexture, &SpineHost::_spAtlasPage_createTexture);
}

TEST_F(SpineCacheTest, OneReaderPerPairReadsTheDataAnewAtEachScale)
{
    // Earlier tests in the same process may have filled the cache, so only the change in the count
    // means anything.
    const std::size_t before = SpineReaderCount();
    LoadSkeleton(Atlas, Skeleton, state, skeleton, 1.0f, 0.2f);
    ASSERT_NE(state, nullptr);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_FLOAT_EQ(state->data->defaultMix, 0.2f);
    EXPECT_FLOAT_EQ(spSkeleton_findBone(skeleton, "body")->data->y, 50.0f);
    // The first results are moved to locals and the members cleared, so that the second load does
    // not overwrite the only pointers to them.
    spSkeletonData* first = skeleton->data;
    spSkeleton* firstSkeleton = skeleton;
    spAnimationState* firstState = state;
    skeleton = nullptr;
    state = nullptr;
    // The cache lives as long as the process: an earlier test may have made this pair's reader already.
    const std::size_t afterFirst = SpineReaderCount();
    EXPECT_LE(afterFirst, before + 1);

    LoadSkeleton(Atlas, Skeleton, state, skeleton, 0.5f, 0.0f);
    ASSERT_NE(skeleton, nullptr);
    // The scale is worked into the data while it is read, so data read at 1 cannot serve for 0.5:
    // the body bone lies at 50 in one and at 25 in the other.
    EXPECT_NE(skeleton->data, first); // read again
    EXPECT_FLOAT_EQ(spSkeleton_findBone(skeleton, "body")->data->y, 25.0f);
    // The data is new but the reader is not: the scale is no part of what a reader is looked up
    // by.
    EXPECT_EQ(SpineReaderCount(), afterFirst);
    EXPECT_EQ(skeleton->data->slots[0]->name, std::string("base"));
    // Both skeletons show regions of the one cached atlas.
    const auto* region = reinterpret_cast<spRegionAttachment*>(skeleton->slots[0]->attachment);
    const auto* firstRegion = reinterpret_cast<spRegionAttachment*>(firstSkeleton->slots[0]->attachment);
    EXPECT_EQ(region->rendererObject, firstRegion->rendererObject);

    // The teardown knows only the second load, so the first is freed by hand. The two share no
    // data, and nothing is freed twice.
    spAnimationStateData* firstMixes = firstState->data;
    spAnimationState_dispose(firstState);
    spAnimationStateData_dispose(firstMixes);
    spSkeleton_dispose(firstSkeleton);
    spSkeletonData_dispose(first);
}

TEST_F(SpineCacheTest, FailuresLeaveTheOutParametersAndSayWhy)
{
    // Made-up addresses that are only compared and never followed. They are kept in locals, not in
    // the fixture's members, because the teardown would try to dispose of them.
    auto* keepState = reinterpret_cast<spAnimationState*>(0x10);
    auto* keepSkeleton = reinterpret_cast<spSkeleton*>(0x20);
    spAnimationState* outState = keepState;
    spSkeleton* outSkeleton = keepSkeleton;
    const std::size_t before = SpineReaderCount();

    Vesk::Test::StreamCapture errors(std::cerr);
    // The atlas is looked up before a reader is made, so this failure adds nothing to the reader
    // count.
    LoadSkeleton("tests/fixtures/stepper/None.txt", Skeleton, outState, outSkeleton, 1.0f, 0.0f);
    EXPECT_TRUE(traces->Contains("Could not find atlas for skeleton, possibly bad filepath: tests/fixtures/stepper/None.txt", 1));
    EXPECT_EQ(SpineReaderCount(), before); // nothing cached for the pair

    LoadSkeleton(Atlas, "tests/fixtures/stepper/None.json", outState, outSkeleton, 1.0f, 0.0f);
    EXPECT_TRUE(traces->Contains(
        "Could not create data from atlas: " + Atlas + ", tests/fixtures/stepper/None.json", 1));
    // The reader depends on the pair of paths and was made before the data failed to read, so it
    // is kept for a later attempt.
    EXPECT_EQ(SpineReaderCount(), before + 1); // the reader stays

    // A skeleton whose regions the atlas lacks does not read either.
    LoadSkeleton(Atlas, "tests/fixtures/spine/hero.json", outState, outSkeleton, 1.0f, 0.0f);
    EXPECT_TRUE(traces->Contains("Could not create data from atlas: " + Atlas + ", tests/fixtures/spine/hero.json", 1));
    // Each failing file once more: it is told about once.
    LoadSkeleton(Atlas, "tests/fixtures/spine/hero.json", outState, outSkeleton, 1.0f, 0.0f);

    EXPECT_EQ(outState, keepState);
    EXPECT_EQ(outSkeleton, keepSkeleton);
    // Four loads but three lines: the repeated one adds nothing. Each line names the file first
    // and then the reason.
    EXPECT_EQ(errors.Text(),
              "tests/fixtures/stepper/None.txt: the atlas cannot be read: there is no such file\n"
              "tests/fixtures/stepper/None.json: the skeleton cannot be read with the atlas " + Atlas +
                  ": there is no such file\n"
              "tests/fixtures/spine/hero.json: the skeleton cannot be read with the atlas " + Atlas +
                  ": Region not found: body\n");
}

TEST_F(SpineCacheTest, PathsThatLeaveTheAssetFolderAreNotRead)
{
    // Both files exist: only the path keeps them from being read.
    const std::string outsideAtlas = "Kolt_Assets/../" + Atlas;
    const std::string outsideSkeleton = "./Kolt_Assets/../" + Skeleton;
    Vesk::Test::StreamCapture errors(std::cerr);
    EXPECT_EQ(GetAtlas(outsideAtlas), nullptr);
    // An absolute path is refused too, even though an allowed folder name follows the slash.
    EXPECT_EQ(GetAtlas("/" + Atlas), nullptr);
    LoadSkeleton(Atlas, outsideSkeleton, state, skeleton, 1.0f, 0.0f);
    // Repeated to show that the refusal is told once, both in the traces and on the error stream.
    LoadSkeleton(Atlas, outsideSkeleton, state, skeleton, 1.0f, 0.0f);
    EXPECT_EQ(skeleton, nullptr);
    EXPECT_EQ(state, nullptr);
    EXPECT_TRUE(traces->Contains("Atlas path refused, it leaves the asset folder: " + outsideAtlas, 1));
    EXPECT_TRUE(traces->Contains("Could not create atlas, possibly bad name: " + outsideAtlas, 1));
    EXPECT_EQ(traces->Count("Skeleton path refused, it leaves the asset folder: " + outsideSkeleton), 1);
    const std::string inside = " paths from data must lie inside Kolt_Assets/ or tests/fixtures/ or build/test-fixtures/\n";
    EXPECT_EQ(errors.Text(), outsideAtlas + ": refused: atlas" + inside + "/" + Atlas + ": refused: atlas" + inside +
                                 outsideSkeleton + ": refused: skeleton" + inside);
}

TEST_F(SpineCacheTest, WhatASkeletonFileLeavesOutIsReportedOncePerFile)
{
    const std::string chain = "tests/fixtures/spine/chain.json";
    const std::string message =
        "Skeleton " + chain + " uses what the skeletal runtime leaves out: 1 path constraint, 1 path attachment";
    // Captures the process's standard error as a whole, not just what goes through the C++ stream.
    testing::internal::CaptureStderr();
    for (int load = 0; load < 2; ++load)
    {
        // The scale is 1 and then 2, so the file is truly read twice while the report must come
        // once.
        LoadSkeleton("tests/fixtures/spine/hero.atlas", chain, state, skeleton, 1.0f + load, 0.0f);
        ASSERT_NE(skeleton, nullptr);
        // The next load writes over both pointers, so they are freed first.
        Dispose();
    }
    // A file that uses none of it prints nothing.
    LoadSkeleton(Atlas, Skeleton, state, skeleton, 1.0f, 0.0f);
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
    EXPECT_EQ(traces->Count(message), 1);
    // The 2 is not a number of occurrences, since the line above counts one.
    EXPECT_TRUE(traces->Contains(message, 2));
    EXPECT_EQ(traces->Traces().size(), 1u);
}

TEST_F(SpineCacheTest, ListenerFollowsTheFlagsAndCollectsEvents)
{
    SourceSpine source(nullptr);
    // Hides the fixture's pointer of the same name. This one lives on the stack, so the teardown
    // must not see it.
    spAnimationState state{};
    // The listener gets only the state from the runtime and finds the source through this pointer.
    state.userData = &source;
    spEventData data;
    data.name = "G1_Event_Footstep_01";
    spEvent event;
    // Only the event's data is filled in, as the name is what gets collected.
    event.data = &data;

    SpineAnimationListener(&state, SP_ANIMATION_START, nullptr, nullptr);
    EXPECT_TRUE(source.playing);
    SpineAnimationListener(&state, SP_ANIMATION_COMPLETE, nullptr, nullptr);
    EXPECT_FALSE(source.playing);
    source.justSet = true; // a fresh request: notifications of the replaced entry leave the flag alone
    SpineAnimationListener(&state, SP_ANIMATION_START, nullptr, nullptr);
    EXPECT_FALSE(source.playing);
    // Set by hand, as the start just before was ignored and a completion needs something to clear.
    source.playing = true;
    SpineAnimationListener(&state, SP_ANIMATION_COMPLETE, nullptr, nullptr);
    EXPECT_TRUE(source.playing);
    // These three report the end of an entry's life, not of its playback, so neither the flag nor
    // the events may change.
    for (spEventType quiet : {SP_ANIMATION_INTERRUPT, SP_ANIMATION_END, SP_ANIMATION_DISPOSE})
        SpineAnimationListener(&state, quiet, nullptr, nullptr);
    EXPECT_TRUE(source.playing);
    EXPECT_TRUE(source.events.empty());

    SpineAnimationListener(&state, SP_ANIMATION_EVENT, nullptr, &event);
    SpineAnimationListener(&state, SP_ANIMATION_EVENT, nullptr, &event);
    // The same name twice stays twice: the listener gathers without removing duplicates, and
    // clearing the list is left to the pose.
    EXPECT_EQ(source.events, (std::vector<std::string>{"G1_Event_Footstep_01", "G1_Event_Footstep_01"}));
}

TEST_F(SpineCacheTest, ListenerWithoutUserDataOrWithAnUnknownType)
{
    // Zeroed, so the user pointer is null and the listener has no source to write to; it must
    // trace this and return.
    spAnimationState state{};
    SpineAnimationListener(&state, SP_ANIMATION_START, nullptr, nullptr);
    Deliver();
    EXPECT_TRUE(traces->Contains("Userdata not set on spine callback!", 1));

    SourceSpine source(nullptr);
    state.userData = &source;
    testing::internal::CaptureStdout();
    // The runtime's event types end below 9, so this reaches the branch for unknown ones, which
    // prints the number and leaves the flags alone.
    SpineAnimationListener(&state, static_cast<spEventType>(9), nullptr, nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unknown Event Type: 9\n");
    EXPECT_FALSE(source.playing);
}

} // namespace
} // namespace Vesk
