/*
 * Feeds skeleton JSON to the reader and checks the data, the error text or the note of what was
 * left out. Input comes from fixture files or from small texts, which Skeleton completes with what
 * a valid document needs around them. A read ends in one of two ways: data with no error, where
 * constraints and attachments that are not supported are counted in leftOut, or no data with an
 * error that names the cause. Some tests go on to play the loaded animations, since durations and
 * scaled keys matter only there. Large tables hold the variants, and each row is loaded on its
 * own.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "SpineTestSupport.hpp"

namespace Vesk
{
namespace
{

using SpineTest::Loaded;
using SpineTest::Skeleton;

// Walks once through each section of the hero fixture, so a change to that file usually needs a
// change here.
TEST(SpineSkeletonJson, ReadsTheSetupPoseSkinsEventsAndAnimations)
{
    SpineTest::HeroFiles hero;
    ASSERT_NE(hero.data, nullptr) << hero.json->error;
    // A successful read leaves no error behind, not even an empty text.
    EXPECT_EQ(hero.json->error, nullptr);
    const spSkeletonData* data = hero.data;
    EXPECT_STREQ(data->version, "3.8.99");
    EXPECT_STREQ(data->hash, "hero-fixture");
    EXPECT_FLOAT_EQ(data->height, 100.0f);

    ASSERT_EQ(data->bonesCount, 4);
    const spBoneData* torso = spSkeletonData_findBone(data, "torso");
    ASSERT_NE(torso, nullptr);
    // The index is the position in the bones array.
    EXPECT_EQ(torso->index, 2);
    EXPECT_STREQ(torso->parent->name, "hip");
    EXPECT_FLOAT_EQ(torso->length, 40.0f);
    EXPECT_FLOAT_EQ(torso->rotation, 90.0f);
    EXPECT_FLOAT_EQ(torso->scaleX, 1.0f);
    // The first bone is the root and is the one without a parent.
    EXPECT_EQ(data->bones[0]->parent, nullptr);

    ASSERT_EQ(data->slotsCount, 4);
    const spSlotData* head = spSkeletonData_findSlot(data, "head");
    EXPECT_STREQ(head->boneData->name, "head");
    EXPECT_STREQ(head->attachmentName, "head");
    EXPECT_FLOAT_EQ(head->color.r, 1.0f);
    EXPECT_FLOAT_EQ(head->color.g, 0.0f);
    // The colour is stored as hex, so alpha is a whole number of 255ths and not exactly one half.
    EXPECT_NEAR(head->color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(head->darkColor, nullptr);
    EXPECT_EQ(spSkeletonData_findSlot(data, "flag")->blendMode, SP_BLEND_MODE_ADDITIVE);
    EXPECT_EQ(spSkeletonData_findSlot(data, "body")->blendMode, SP_BLEND_MODE_NORMAL);

    ASSERT_NE(data->defaultSkin, nullptr);
    EXPECT_EQ(data->skinsCount, 1);
    // Attachments are looked up by slot index and name, and index 0 is the cape's slot.
    const spAttachment* cape = spSkin_getAttachment(data->defaultSkin, 0, "cape");
    ASSERT_NE(cape, nullptr);
    EXPECT_EQ(cape->type, SP_ATTACHMENT_MESH);
    // The point attachment is read and left out.
    EXPECT_EQ(spSkin_getAttachment(data->defaultSkin, 2, "marker"), nullptr);
    const spMeshAttachment* flag =
        reinterpret_cast<const spMeshAttachment*>(spSkin_getAttachment(data->defaultSkin, 2, "flag"));
    ASSERT_NE(flag, nullptr);
    // The attachment is called "flag" but draws the image "cape". The path and not the name
    // decides which atlas region it gets, as the next check shows.
    EXPECT_STREQ(flag->path, "cape");
    EXPECT_EQ(flag->rendererObject, spAtlas_findRegion(hero.atlas, "cape"));

    ASSERT_EQ(data->eventsCount, 2);
    const spEventData* step = spSkeletonData_findEvent(data, "step");
    // These are the values from the event's definition, which apply where a key does not set its
    // own.
    EXPECT_EQ(step->intValue, 1);
    EXPECT_STREQ(step->stringValue, "left");
    const spEventData* land = spSkeletonData_findEvent(data, "land");
    EXPECT_STREQ(land->audioPath, "land.wav");
    EXPECT_FLOAT_EQ(land->volume, 0.8f);

    ASSERT_EQ(data->animationsCount, 3);
    EXPECT_STREQ(data->animations[0]->name, "walk"); // file order
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "walk")->duration, 1.0f);
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "jump")->duration, 0.5f);
    // Only ik keys, which are left out, still give the animation its length.
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(data, "reach")->duration, 1.5f);
    // An unknown name gives nullptr and not some default animation.
    EXPECT_EQ(spSkeletonData_findAnimation(data, "run"), nullptr);
}

// Nothing in these animations can be posed, but their length still counts: a duration of 0 would
// make a looping animation complete on each frame.
TEST(SpineSkeletonJson, AnAnimationKeyedOnlyByAPathConstraintLastsUntilItsLastKey)
{
    SpineTest::ChainFiles chain;
    ASSERT_NE(chain.data, nullptr) << chain.json->error;
    // Keyed "path", as exports write it, and "paths".
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(chain.data, "slide")->duration, 1.25f);
    EXPECT_FLOAT_EQ(spSkeletonData_findAnimation(chain.data, "drift")->duration, 0.6f);
    EXPECT_STREQ(chain.json->leftOut, "1 path constraint, 1 path attachment");

    // Looping, it completes once per pass, not every frame.
    SpineTest::Player player(chain.data);
    player.Set("slide", true);
    // Twelve steps reach 1.2, just short of the end at 1.25. Two more reach 1.4, which is past one
    // end and far from the next.
    for (int frame = 0; frame < 12; ++frame)
        player.Frame(0.1f);
    EXPECT_TRUE(player.Of(SP_ANIMATION_COMPLETE).empty());
    for (int frame = 0; frame < 2; ++frame)
        player.Frame(0.1f);
    EXPECT_EQ(player.Of(SP_ANIMATION_COMPLETE).size(), 1u);
}

// Data that is not supported does not fail the read. It is counted by kind, and the text has to
// use the right singular or plural.
TEST(SpineSkeletonJson, ListsWhatItLeftOutWithCounts)
{
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "s", "bone": "arm"}, {"name": "t", "bone": "arm"}])";
    // Wraps the given attachments in a default skin, on top of the shared bones and slots.
    const auto skin = [&](const std::string& attachments) {
        return Skeleton(bones + ", " + slots + R"(, "skins": [{"name": "default", "attachments": )" + attachments +
                        "}]");
    };
    const std::string ik = R"({"name": "reach", "bones": ["arm"], "target": "root"})";
    const std::string transform = R"({"name": "hold", "bones": ["arm"], "target": "root"})";
    const std::string path = R"({"name": "follow", "bones": ["arm"], "target": "s"})";
    // Two keys that form one timeline, so a reader that counted keys would report 2 where 1 is
    // expected.
    const std::string deformKey = R"([{"time": 0}, {"time": 0.5, "vertices": [1, 1]}])";
    // The kinds come in pairs, once and more than once, to cover both forms of the wording. The 4
    // deform timelines are three in animation "a" (m and n on slot s, m on slot t) and one in "b".
    // Several rows leave out fields such as vertices, or name a parent that is not there, and
    // still load: what is left out is not checked.
    const struct
    {
        std::string json;
        const char* leftOut; // nullptr: nothing
    } cases[] = {
        {Skeleton(bones + R"(, "ik": [)" + ik + "]"), "1 IK constraint"},
        {Skeleton(bones + R"(, "ik": [)" + ik + ", " + ik + "]"), "2 IK constraints"},
        {Skeleton(bones + R"(, "transform": [)" + transform + "]"), "1 transform constraint"},
        {Skeleton(bones + R"(, "transform": [)" + transform + ", " + transform + "]"), "2 transform constraints"},
        {Skeleton(bones + ", " + slots + R"(, "path": [)" + path + "]"), "1 path constraint"},
        {Skeleton(bones + ", " + slots + R"(, "path": [)" + path + ", " + path + "]"), "2 path constraints"},
        // One deform timeline per attachment per animation.
        {Skeleton(bones + ", " + slots + R"(, "animations": {"a": {"deform": {"default": {"s": {"m": )" + deformKey +
                  "}}}}}"),
         "1 deform timeline"},
        {Skeleton(bones + ", " + slots + R"(, "animations": {"a": {"deform": {"default": {"s": {"m": )" + deformKey +
                  R"(, "n": )" + deformKey + R"(}, "t": {"m": )" + deformKey +
                  R"(}}}}, "b": {"deform": {"default": {"s": {"m": )" + deformKey + "}}}}}"),
         "4 deform timelines"},
        {skin(R"({"s": {"m": {"type": "linkedmesh", "parent": "n"}}})"), "1 linked mesh"},
        {skin(R"({"s": {"m": {"type": "linkedmesh", "parent": "n"}}, "t": {"m": {"type": "linkedmesh"}}})"),
         "2 linked meshes"},
        {skin(R"({"s": {"c": {"type": "clipping", "end": "t", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}})"),
         "1 clipping attachment"},
        {skin(R"({"s": {"c": {"type": "clipping"}, "d": {"type": "clipping"}}})"), "2 clipping attachments"},
        {skin(R"({"s": {"p": {"type": "path", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}})"),
         "1 path attachment"},
        {skin(R"({"s": {"p": {"type": "path"}}, "t": {"p": {"type": "path"}}})"), "2 path attachments"},
        {skin(R"({"s": {"box": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 1, 0, 0, 1]}}})"),
         "1 bounding-box attachment"},
        {skin(R"({"s": {"box": {"type": "boundingbox"}, "hit": {"type": "boundingbox"}}})"),
         "2 bounding-box attachments"},
        // Every kind at once, listed in one order whatever the file's.
        {Skeleton(bones + ", " + slots + R"(, "skins": [{"name": "default", "attachments": {"s": {)" +
                  R"("box": {"type": "boundingbox"}, "p": {"type": "path"}, "c": {"type": "clipping"},)" +
                  R"("m": {"type": "linkedmesh"}}}}], "path": [)" + path + R"(], "transform": [)" + transform +
                  R"(], "ik": [)" + ik + R"(], "animations": {"a": {"deform": {"default": {"s": {"m": )" + deformKey +
                  "}}}}}"),
         "1 IK constraint, 1 transform constraint, 1 path constraint, 1 deform timeline, 1 linked mesh, "
         "1 clipping attachment, 1 path attachment, 1 bounding-box attachment"},
        // Nothing left out: regions, meshes, the timelines that are read, and point attachments, which
        // nothing draws or poses by.
        {skin(R"({"s": {"a": {}, "dot": {"type": "point", "x": 1}}})"), nullptr},
        {Skeleton(bones + ", " + slots + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"time": 1}]}}}})"),
         nullptr},
        {Skeleton(""), nullptr},
    };
    for (const auto& c : cases)
    {
        Loaded loaded(c.json);
        ASSERT_NE(loaded.data, nullptr) << loaded.error << "\n" << c.json;
        // When nothing was left out the field is nullptr and not an empty text, so the two
        // outcomes need different checks.
        if (c.leftOut)
            EXPECT_STREQ(loaded.json->leftOut, c.leftOut) << c.json;
        else
            EXPECT_EQ(loaded.json->leftOut, nullptr) << loaded.json->leftOut << "\n" << c.json;
    }
}

// The scale applies to positions and sizes, both in the setup pose and in the keys.
TEST(SpineSkeletonJson, ScaleMultipliesLengthsButNotAnglesOrScales)
{
    const std::string json = Skeleton(R"(
        "bones": [{"name": "root", "x": 2, "y": 3, "length": 4, "rotation": 30, "scaleX": 2}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"x": 1, "width": 16, "height": 8}}}}],
        "animations": {"move": {"bones": {"root": {"translate": [{"time": 0, "x": 5}], "scale": [{"x": 3}]}}}})");
    // The bone's own scaleX of 2 differs from this 0.5, so mixing up the two would show in the
    // results.
    Loaded loaded(json, 0.5f);
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    const spBoneData* root = loaded.data->bones[0];
    // 2 * 0.5; y and length below are halved in the same way.
    EXPECT_FLOAT_EQ(root->x, 1.0f);
    EXPECT_FLOAT_EQ(root->y, 1.5f);
    EXPECT_FLOAT_EQ(root->length, 2.0f);
    EXPECT_FLOAT_EQ(root->rotation, 30.0f);
    EXPECT_FLOAT_EQ(root->scaleX, 2.0f);
    const spRegionAttachment* region =
        reinterpret_cast<const spRegionAttachment*>(spSkin_getAttachment(loaded.data->defaultSkin, 0, "a"));
    EXPECT_FLOAT_EQ(region->x, 0.5f);
    EXPECT_FLOAT_EQ(region->width, 8.0f);
    EXPECT_FLOAT_EQ(region->height, 4.0f);

    SpineTest::Player player(loaded.data);
    player.Set("move", false);
    // The scale key gives no time and still takes effect here, so a missing time means 0.
    player.Frame(0);
    // Translation keys are added to the setup position, and both parts are halved: 2 * 0.5 + 5 *
    // 0.5 = 3.5.
    EXPECT_FLOAT_EQ(player.Bone("root")->x, 1.0f + 2.5f);
    // Scale keys multiply the setup scale: 2 * 3 = 6. With the reader's scale applied by mistake
    // it would be 3.
    EXPECT_FLOAT_EQ(player.Bone("root")->scaleX, 6.0f);
}

// The version decides before anything else is trusted, so each text here has a valid bone and can
// fail only because of its header.
TEST(SpineSkeletonJson, AcceptsThreeEightOnly)
{
    // "3.80.1" begins with the same characters as "3.8", so comparing the start of the text is not
    // enough. The version also has to be a string: the number 3.8 is refused, as is a header
    // without a version.
    const struct
    {
        const char* skeleton;
        bool accepted;
    } cases[] = {
        {R"({"spine": "3.8.99"})", true},
        {R"({"spine": "3.8.20"})", true},
        {R"({"spine": "3.8"})", true},
        {R"({"spine": "3.8.75"})", false}, // refused as the 3.8 runtime refuses it
        {R"({"spine": "3.7.94"})", false},
        {R"({"spine": "4.0.64"})", false},
        {R"({"spine": "3.80.1"})", false},
        {R"({"spine": "three"})", false},
        {R"({"hash": "x"})", false},
        {R"({"spine": 3.8})", false},
    };
    for (const auto& c : cases)
    {
        // Written out by hand because the header itself is what varies, and Skeleton would supply
        // its own.
        Loaded loaded(std::string(R"({"skeleton": )") + c.skeleton + R"(, "bones": [{"name": "root"}]})");
        EXPECT_EQ(loaded.data != nullptr, c.accepted) << c.skeleton << ": " << loaded.error;
        if (!c.accepted)
        {
            // A refusal without a message would leave the caller nothing to report.
            EXPECT_FALSE(loaded.error.empty()) << c.skeleton;
        }
    }
    // The whole header is missing here, not just the version inside it.
    Loaded noSkeleton(R"({"bones": [{"name": "root"}]})");
    EXPECT_EQ(noSkeleton.data, nullptr);
}

// Regions are looked up while reading, so a missing image stops the load and does not show up
// later as an attachment that cannot be drawn.
TEST(SpineSkeletonJson, AMissingRegionFailsTheReadWithItsPath)
{
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"path": "nowhere"}}}}])"));
    EXPECT_EQ(loaded.data, nullptr);
    // The attachment is called "a", but the error names the path, as that is what was searched for
    // in the atlas.
    EXPECT_EQ(loaded.error, "Region not found: nowhere");

    // No path is given, so the attachment's name is used for the search. The slot does not show
    // this mesh either, which proves that attachments not in use are checked too.
    Loaded mesh(Skeleton(R"(
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root"}],
        "skins": [{"name": "default", "attachments": {"s": {"m": {"type": "mesh", "uvs": [0, 0],
                   "triangles": [], "vertices": [0, 0]}}}}])"));
    EXPECT_EQ(mesh.data, nullptr);
    EXPECT_EQ(mesh.error, "Region not found: m");
}

// Each row holds one mistake in an otherwise valid document, so the expected error can have only
// one cause.
TEST(SpineSkeletonJson, RefusesBrokenDataWithAClearError)
{
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    // There is a single slot, so its only possible place in the draw order is 0. That is why
    // offsets of 1 and -1 are both invalid further down.
    const std::string slot = R"("slots": [{"name": "s", "bone": "arm"}])";
    // Builds a skin with one mesh from the given fields. The type is already set, so the rows
    // spell out just the geometry.
    const auto mesh = [&](const std::string& fields) {
        return Skeleton(bones + ", " + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"a": {"type": "mesh", )" +
                        fields + "}}}}]");
    };
    // Also defines the event "hit", so that "miss" fails because of its name and not because
    // events are absent.
    const auto animation = [&](const std::string& timelines) {
        return Skeleton(bones + ", " + slot + R"(, "events": {"hit": {}}, "animations": {"go": {)" + timelines + "}}");
    };
    // For meshes, two uv pairs mean two vertices, so triangle index 2 is one too many. Vertices
    // that are not as long as the uvs are read as weights: a bone count, then index, x, y and
    // weight for each bone. So 1, 5, 0, 0, 1 names bone 5 of a skeleton with two bones, a list
    // that stops after the first vertex is too short, and a count of 3 followed by one bone's
    // numbers runs past the end.
    const struct
    {
        std::string json;
        // Rows give as much of the text as matters to them. Some stop at the field's name, others
        // go on to the attachment, skin and slot.
        const char* error; // the start of the expected error text
    } cases[] = {
        {"{ not json", "Invalid skeleton JSON"},
        {"[1, 2]", "Invalid skeleton JSON"},
        {Skeleton(R"("bones": [{"name": "arm", "parent": "root"}])"), "Parent bone not found: root"},
        {Skeleton(R"("bones": [{"name": "root", "x": "far"}])"), "Invalid \"x\" in bone \"root\""},
        {Skeleton(R"("bones": [{"name": "root", "x": 1e300}])"), "Invalid \"x\" in bone \"root\": number out of range"},
        {Skeleton(R"("bones": [{"name": "root", "transform": "sideways"}])"), "Unknown transform mode"},
        {Skeleton(R"("bones": [{"x": 1}])"), "Missing \"name\" in bone 0"},
        {Skeleton(bones + R"(, "slots": [{"name": "s", "bone": "leg"}])"), "Slot bone not found: leg"},
        {Skeleton(bones + R"(, "slots": [{"name": "s", "bone": "arm", "blend": "glow"}])"), "Unknown blend mode"},
        {Skeleton(bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "FF00"}])"), "Invalid \"color\""},
        {Skeleton(bones + R"(, "slots": [{"name": "s", "bone": "arm", "dark": "GG0000"}])"), "Invalid \"dark\""},
        {Skeleton(bones + ", " + slot + R"(, "skins": {"default": {}})"), "Unsupported skeleton data: \"skins\" is an object"},
        {Skeleton(bones + ", " + slot + R"(, "skins": [{"name": "default", "attachments": {"t": {}}}])"), "Slot not found: t"},
        {Skeleton(bones + ", " + slot + R"(, "skins": [{"name": "default", "bones": ["leg"]}])"), "Skin bone not found: leg"},
        {Skeleton(bones + ", " + slot + R"(, "skins": [{"name": "default", "attachments": {"s": {"a": {"type": "sprite"}}}}])"),
         "Unknown attachment type: sprite"},
        {mesh(R"("path": "a", "uvs": [0, 0, 1], "triangles": [], "vertices": [0, 0, 1])"), "Invalid \"uvs\""},
        {mesh(R"("path": "a", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 1])"),
         "Invalid \"triangles\" in attachment \"a\" (skin \"default\", slot \"s\"): index 2 has no vertex"},
        {mesh(R"("path": "a", "uvs": [0, 0, 1, 1], "triangles": [0, 1], "vertices": [0, 0, 1, 1])"), "Invalid \"triangles\""},
        {mesh(R"("path": "a", "uvs": [0, 0, 1, 1], "triangles": [], "vertices": [1, 5, 0, 0, 1, 1, 0, 0, 0, 1])"),
         "Invalid \"vertices\" in attachment \"a\" (skin \"default\", slot \"s\"): a weight names a missing bone"},
        {mesh(R"("path": "a", "uvs": [0, 0, 1, 1], "triangles": [], "vertices": [1, 0, 0, 0, 1])"),
         "Invalid \"vertices\""},
        {mesh(R"("path": "a", "uvs": [0, 0], "triangles": [], "vertices": [3, 0, 0, 0, 1])"), "Invalid \"vertices\""},
        {mesh(R"("path": "a", "uvs": [0, 0])"), "Incomplete mesh"},
        {animation(R"("bones": {"leg": {"rotate": []}})"), "Bone not found: leg"},
        {animation(R"("bones": {"arm": {"wobble": []}})"), "Invalid timeline type for a bone: wobble"},
        {animation(R"("slots": {"s": {"deform": []}})"), "Invalid timeline type for a slot: deform"},
        {animation(R"("slots": {"t": {"color": []}})"), "Slot not found: t"},
        {animation(R"("bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}})"), "Invalid rotate timeline"},
        {animation(R"("bones": {"arm": {"rotate": [{"time": 0, "curve": "smooth"}]}})"), "Invalid \"curve\""},
        {animation(R"("bones": {"arm": {"rotate": [{"time": 0, "curve": [0.25, 0, 0.75, 1]}]}})"), "Invalid \"curve\""},
        {animation(R"("bones": {"arm": {"rotate": {"time": 0}}})"), "Invalid rotate timeline"},
        {animation(R"("events": [{"time": 0, "name": "miss"}])"), "Event not found: miss"},
        {animation(R"("drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}])"), "Invalid offsets"},
        {animation(R"("drawOrder": [{"offsets": [{"slot": "s", "offset": -1}]}])"), "Invalid offsets"},
    };
    for (const auto& c : cases)
    {
        Loaded loaded(c.json);
        EXPECT_EQ(loaded.data, nullptr) << c.json;
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the error begins with the expected text.
        EXPECT_EQ(loaded.error.rfind(c.error, 0), 0u) << "got: " << loaded.error << "\nwanted: " << c.error;
    }
}

// The reader can be used again after a failure, and no trace of the failed read may remain in the
// next result.
TEST(SpineSkeletonJson, AnUnreadableFileFailsWithItsPathAndTheReaderReadsAgain)
{
    SpineTest::HeroFiles hero;
    // Uses the reader that has already loaded the hero, so leftOut held a text from that read
    // until now.
    spSkeletonData* missing = spSkeletonJson_readSkeletonDataFile(hero.json, "tests/fixtures/spine/none.json");
    EXPECT_EQ(missing, nullptr);
    ASSERT_NE(hero.json->error, nullptr);
    EXPECT_STREQ(hero.json->error, "Unable to read skeleton file: tests/fixtures/spine/none.json");
    EXPECT_EQ(hero.json->leftOut, nullptr); // a failed read left nothing out

    // The same reader at half scale: the error is gone and lengths halve.
    hero.json->scale = 0.5f;
    spSkeletonData* half = spSkeletonJson_readSkeletonDataFile(hero.json, "tests/fixtures/spine/hero.json");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(hero.json->error, nullptr);
    EXPECT_STREQ(hero.json->leftOut, "1 IK constraint");
    EXPECT_FLOAT_EQ(spSkeletonData_findBone(half, "hip")->x, 5.0f);
    // The data loaded earlier keeps its lengths, since the scale was worked into it when it was
    // read.
    EXPECT_FLOAT_EQ(spSkeletonData_findBone(hero.data, "hip")->x, 10.0f);
    // The second set of data belongs to this test. The fixture object disposes only what it loaded
    // itself.
    spSkeletonData_dispose(half);
}

// Replaces the file hook to show that the reader goes through it, and that a file without content
// counts as unreadable.
TEST(SpineSkeletonJson, TheReaderUsesTheInstalledFileHook)
{
    SpineTest::HookGuard guard;
    // Static because the hook's lambda cannot capture. It is set to 0 again on the next line, as
    // the initial value would not come back if the test were repeated in one process.
    static int calls = 0;
    calls = 0;
    _spUtil_readFile = [](const char* path, int* length) -> char* {
        ++calls;
        if (std::strcmp(path, "empty.json") != 0)
            return nullptr;
        *length = 0;
        // A buffer that is not null together with a length of 0, so the reader has to look at the
        // length as well as the pointer.
        return static_cast<char*>(_spMalloc(0));
    };
    // No atlas is needed, as the read fails before any region could be looked up.
    spSkeletonJson* json = spSkeletonJson_create(nullptr);
    EXPECT_EQ(spSkeletonJson_readSkeletonDataFile(json, "empty.json"), nullptr);
    EXPECT_STREQ(json->error, "Unable to read skeleton file: empty.json");
    // One call means that the reader neither tried again nor looked for the file in another place.
    EXPECT_EQ(calls, 1);
    spSkeletonJson_dispose(json);
}

} // namespace
} // namespace Vesk
