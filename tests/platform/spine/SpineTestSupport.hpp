#pragma once

// Small helpers shared by the skeletal runtime's tests: an inline atlas, skeleton data from inline
// JSON, a skeleton with its animation state, and a listener that records notifications.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/spine/Spine.hpp"

namespace Vesk::SpineTest
{

// A fixture skeleton of tests/fixtures/spine with its atlas, read from their files as the engine reads
// them (data is null when the read fails). Disposes all three.
struct SkeletonFiles
{
    SkeletonFiles(const char* atlasPath, const char* skeletonPath)
    {
        atlas = spAtlas_createFromFile(atlasPath, nullptr);
        json = spSkeletonJson_create(atlas);
        data = spSkeletonJson_readSkeletonDataFile(json, skeletonPath);
    }
    ~SkeletonFiles()
    {
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }
    SkeletonFiles(const SkeletonFiles&) = delete;
    SkeletonFiles& operator=(const SkeletonFiles&) = delete;

    spAtlas* atlas;
    spSkeletonJson* json;
    spSkeletonData* data;
};

// hero.json: bones, slots, region and mesh attachments, events, animations, one IK constraint.
struct HeroFiles : SkeletonFiles
{
    HeroFiles() : SkeletonFiles("tests/fixtures/spine/hero.atlas", "tests/fixtures/spine/hero.json") {}
};

// chain.json (over hero's atlas): a bone on a path constraint whose animations key only that constraint.
struct ChainFiles : SkeletonFiles
{
    ChainFiles() : SkeletonFiles("tests/fixtures/spine/hero.atlas", "tests/fixtures/spine/chain.json") {}
};

// Puts the default host hooks back when a test that replaced them ends.
struct HookGuard
{
    ~HookGuard()
    {
        _spUtil_readFile = &spReadFileDefault;
        _spAtlasPage_createTexture = &spCreateTextureDefault;
        _spAtlasPage_disposeTexture = &spDisposeTextureDefault;
    }
};

// One 64 x 64 page with two 16 x 16 regions side by side.
inline const char* InlineAtlasText()
{
    return "inline.png\n"
           "size: 64,64\n"
           "format: RGBA8888\n"
           "filter: Nearest,Nearest\n"
           "repeat: none\n"
           "a\n"
           "  rotate: false\n"
           "  xy: 0, 0\n"
           "  size: 16, 16\n"
           "  orig: 16, 16\n"
           "  offset: 0, 0\n"
           "  index: -1\n"
           "b\n"
           "  rotate: false\n"
           "  xy: 16, 0\n"
           "  size: 16, 16\n"
           "  orig: 16, 16\n"
           "  offset: 0, 0\n"
           "  index: -1\n";
}

// Skeleton JSON from the members after the skeleton block (which gives version 3.8.99).
inline std::string Skeleton(const std::string& members)
{
    return R"({"skeleton": {"spine": "3.8.99"})" + (members.empty() ? std::string() : ", " + members) + "}";
}

// Skeleton data read from a text over the inline atlas; data is nullptr and error holds the reader's
// text when the read fails.
struct Loaded
{
    explicit Loaded(const std::string& skeletonJson, float scale = 1.0f, const char* atlasText = InlineAtlasText())
    {
        atlas = spAtlas_create(atlasText, static_cast<int>(std::string(atlasText).size()), "", nullptr);
        json = spSkeletonJson_create(atlas);
        json->scale = scale;
        data = spSkeletonJson_readSkeletonData(json, skeletonJson.c_str());
        if (json->error)
            error = json->error;
    }
    ~Loaded()
    {
        spSkeletonData_dispose(data);
        spSkeletonJson_dispose(json);
        spAtlas_dispose(atlas);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;

    spAtlas* atlas = nullptr;
    spSkeletonJson* json = nullptr;
    spSkeletonData* data = nullptr;
    std::string error;
};

// What a listener heard, with the entry's animation name and the event's name.
struct Heard
{
    spEventType type;
    std::string animation;
    std::string event;
    bool operator==(const Heard&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard)
{
    static const char* names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
    return out << names[heard.type] << " " << heard.animation << (heard.event.empty() ? "" : " " + heard.event);
}

// A skeleton of the data with an animation state whose listener records into `heard`.
struct Player
{
    explicit Player(spSkeletonData* data)
    {
        mixes = spAnimationStateData_create(data);
        state = spAnimationState_create(mixes);
        state->userData = this;
        state->listener = &Player::Listen;
        skeleton = spSkeleton_create(data);
    }
    ~Player()
    {
        spSkeleton_dispose(skeleton);
        spAnimationState_dispose(state);
        spAnimationStateData_dispose(mixes);
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // One frame as the engine runs it: advance, pose, world transforms.
    void Frame(float dt)
    {
        spAnimationState_update(state, dt);
        spAnimationState_apply(state, skeleton);
        spSkeleton_updateWorldTransform(skeleton);
    }

    spTrackEntry* Set(const char* name, bool loop)
    {
        return spAnimationState_setAnimationByName(state, 0, name, loop ? 1 : 0);
    }

    spBone* Bone(const char* name) const { return spSkeleton_findBone(skeleton, name); }
    spSlot* Slot(const char* name) const { return spSkeleton_findSlot(skeleton, name); }

    // The recorded notifications of one type.
    std::vector<Heard> Of(spEventType type) const
    {
        std::vector<Heard> result;
        for (const Heard& entry : heard)
            if (entry.type == type)
                result.push_back(entry);
        return result;
    }

    static void Listen(spAnimationState* state, spEventType type, spTrackEntry* entry, spEvent* event)
    {
        Player* self = static_cast<Player*>(state->userData);
        self->heard.push_back({type, entry && entry->animation ? entry->animation->name : "",
                               event && event->data ? event->data->name : ""});
    }

    spAnimationStateData* mixes = nullptr;
    spAnimationState* state = nullptr;
    spSkeleton* skeleton = nullptr;
    std::vector<Heard> heard;
};

} // namespace Vesk::SpineTest
