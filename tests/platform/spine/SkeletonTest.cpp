/*
 * Checks the Spine C runtime's posing against numbers worked out by hand: bone world matrices,
 * region and mesh vertices, texture coordinates, and the attachments that slots show. Skeleton
 * data comes either from the hero fixture files or from inline JSON wrapped by Skeleton() and read
 * by Loaded. A test then creates an spSkeleton from the data and calls
 * spSkeleton_updateWorldTransform before it reads world values, since those are only as fresh as
 * the last update. The skeleton points into its data, so it has to be disposed before the data's
 * owner goes out of scope.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpineTestSupport.hpp"

namespace Vesk
{
namespace
{

using SpineTest::Loaded;
using SpineTest::Skeleton;

using Points = std::vector<std::array<float, 2>>;

// Compares x, y pairs packed without gaps. The number of pairs comes from expected alone, so
// values must hold at least twice that many floats, and floats beyond them go unchecked.
void ExpectPoints(const float* values, const Points& expected, const char* what)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(values[2 * i], expected[i][0], 1e-4) << what << " x of point " << i;
        EXPECT_NEAR(values[2 * i + 1], expected[i][1], 1e-4) << what << " y of point " << i;
    }
}

// The base class has read the data by the time the skeleton is created, and its destructor runs
// after this one, so the skeleton goes before the data it points into. If the read failed,
// skeleton is null, which is why tests assert on it first.
struct Hero : SpineTest::HeroFiles
{
    Hero() : skeleton(data ? spSkeleton_create(data) : nullptr) {}
    ~Hero() { spSkeleton_dispose(skeleton); }
    spAttachment* AttachmentOf(const char* slot) const { return spSkeleton_findSlot(skeleton, slot)->attachment; }

    spSkeleton* skeleton;
};

TEST(SpineSkeleton, ComposesWorldTransformsDownTheBones)
{
    Hero hero;
    ASSERT_NE(hero.skeleton, nullptr) << hero.json->error;
    spSkeleton_updateWorldTransform(hero.skeleton);
    const spBone* torso = spSkeleton_findBone(hero.skeleton, "torso");
    // A bone's matrix maps local (x, y) to (a*x + b*y + worldX, c*x + d*y + worldY). A turn of 90
    // degrees therefore gives a = 0, b = -1, c = 1, d = 0.
    EXPECT_NEAR(torso->worldX, 10.0f, 1e-5);
    EXPECT_NEAR(torso->worldY, 20.0f, 1e-5);
    EXPECT_NEAR(torso->a, 0.0f, 1e-6);
    EXPECT_NEAR(torso->b, -1.0f, 1e-6);
    EXPECT_NEAR(torso->c, 1.0f, 1e-6);
    EXPECT_NEAR(torso->d, 0.0f, 1e-6);
    // The head sits 40 along the turned torso and turns back upright.
    const spBone* head = spSkeleton_findBone(hero.skeleton, "head");
    EXPECT_NEAR(head->worldX, 10.0f, 1e-4);
    EXPECT_NEAR(head->worldY, 60.0f, 1e-4);
    EXPECT_NEAR(head->a, 1.0f, 1e-6);
    EXPECT_NEAR(head->d, 1.0f, 1e-6);
    EXPECT_EQ(head->parent, torso);
    EXPECT_EQ(hero.skeleton->root, hero.skeleton->bones[0]);
    EXPECT_EQ(spSkeleton_findBone(hero.skeleton, "tail"), nullptr);

    // The skeleton's own position and flip move and mirror everything.
    hero.skeleton->x = 100.0f;
    // The flip applies before the shift: the head's x of 10 becomes -10, and adding 100 gives 90.
    // Its y stays at 60, and its a changes sign. The bone pointers stay valid, as the update
    // rewrites the same bones.
    hero.skeleton->scaleX = -1.0f;
    spSkeleton_updateWorldTransform(hero.skeleton);
    EXPECT_NEAR(head->worldX, 90.0f, 1e-4);
    EXPECT_NEAR(head->worldY, 60.0f, 1e-4);
    EXPECT_NEAR(head->a, -1.0f, 1e-6);
}

TEST(SpineSkeleton, TransformModesDropWhatTheyName)
{
    // The parent is turned by 90 degrees and scaled by 2; one child per mode, each at (1, 0).
    std::string bones = R"({"name": "root"}, {"name": "parent", "parent": "root", "rotation": 90, "scaleX": 2,
                           "scaleY": 2})";
    // Each child bone is named after its mode, so the table below can look it up by that name and
    // failure messages show the mode.
    for (const char* mode : {"normal", "onlyTranslation", "noRotationOrReflection", "noScale", "noScaleOrReflection"})
        bones += std::string(R"(, {"name": ")") + mode + R"(", "parent": "parent", "x": 1, "transform": ")" + mode +
                 R"("})";
    // A mirroring parent (scaleY -1) for the two scale-dropping modes.
    bones += R"(, {"name": "mirror", "parent": "root", "scaleY": -1},
                {"name": "mirrorNoScale", "parent": "mirror", "transform": "noScale"},
                {"name": "mirrorNoScaleOrReflection", "parent": "mirror", "transform": "noScaleOrReflection"})";
    Loaded loaded(Skeleton(R"("bones": [)" + bones + "]"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    spSkeleton* skeleton = spSkeleton_create(loaded.data);
    spSkeleton_updateWorldTransform(skeleton);

    // The parent's matrix is (0, -2, 2, 0), which the normal child inherits whole. Dropping
    // rotation leaves the scale, (2, 0, 0, 2); dropping scale leaves the turn, (0, -1, 1, 0). The
    // two scale-dropping modes agree there, so only the mirrored parent tells them apart: noScale
    // keeps d = -1, while noScaleOrReflection restores d = 1.
    const struct
    {
        const char* bone;
        float a, b, c, d;
    } cases[] = {
        {"normal", 0, -2, 2, 0},
        {"onlyTranslation", 1, 0, 0, 1},
        {"noRotationOrReflection", 2, 0, 0, 2},
        {"noScale", 0, -1, 1, 0},
        {"noScaleOrReflection", 0, -1, 1, 0},
        {"mirrorNoScale", 1, 0, 0, -1},
        {"mirrorNoScaleOrReflection", 1, 0, 0, 1},
    };
    for (const auto& c : cases)
    {
        const spBone* bone = spSkeleton_findBone(skeleton, c.bone);
        ASSERT_NE(bone, nullptr) << c.bone;
        EXPECT_NEAR(bone->a, c.a, 1e-5) << c.bone;
        EXPECT_NEAR(bone->b, c.b, 1e-5) << c.bone;
        EXPECT_NEAR(bone->c, c.c, 1e-5) << c.bone;
        EXPECT_NEAR(bone->d, c.d, 1e-5) << c.bone;
    }
    // Every mode still takes its position through the parent.
    const spBone* onlyTranslation = spSkeleton_findBone(skeleton, "onlyTranslation");
    // The local (1, 0) goes through the parent's full matrix, 0 * 1 and 2 * 1, giving (0, 2),
    // although this bone's own axes ignore the parent's turn and scale.
    EXPECT_NEAR(onlyTranslation->worldX, 0.0f, 1e-5);
    EXPECT_NEAR(onlyTranslation->worldY, 2.0f, 1e-5);
    spSkeleton_dispose(skeleton);
}

TEST(SpineSkeleton, RegionCornersAndUVsComeInTheSameOrder)
{
    Hero hero;
    ASSERT_NE(hero.skeleton, nullptr) << hero.json->error;
    spSkeleton_updateWorldTransform(hero.skeleton);
    float vertices[8];

    // Emitted corners: bottom-right, bottom-left, upper-left, upper-right.
    spSlot* body = spSkeleton_findSlot(hero.skeleton, "body");
    ASSERT_EQ(body->attachment->type, SP_ATTACHMENT_REGION);
    // The cast relies on the type check above, because an spAttachment is only the leading part of
    // the concrete attachment struct.
    spRegionAttachment* bodyRegion = reinterpret_cast<spRegionAttachment*>(body->attachment);
    EXPECT_EQ(bodyRegion->rendererObject, spAtlas_findRegion(hero.atlas, "body"));
    // Offset 0 and stride 2 pack the four corners into exactly eight floats.
    spRegionAttachment_computeWorldVertices(bodyRegion, body->bone, vertices, 0, 2);
    // A 64 x 32 rectangle centred on (10, 20): x runs from 10 - 32 to 10 + 32, y from 20 - 16 to
    // 20 + 16. World y grows upwards while v grows downwards, so the upper corners have v = 0.
    ExpectPoints(vertices, {{42, 4}, {-22, 4}, {-22, 36}, {42, 36}}, "body corners");
    ExpectPoints(bodyRegion->uvs, {{0.25f, 0.25f}, {0, 0.25f}, {0, 0}, {0.25f, 0}}, "body uvs");

    // Whitespace stripping: a 40 x 60 image packed as 32 x 48 at offset (4, 6), 10 above the bone.
    spSlot* head = spSkeleton_findSlot(hero.skeleton, "head");
    spRegionAttachment* headRegion = reinterpret_cast<spRegionAttachment*>(head->attachment);
    spRegionAttachment_computeWorldVertices(headRegion, head->bone, vertices, 0, 2);
    // The full image is centred on (10, 70), so its lower left corner is (-10, 40). Adding the
    // offset (4, 6) gives (-6, 46), and the packed 32 x 48 reaches (26, 94).
    ExpectPoints(vertices, {{26, 46}, {-6, 46}, {-6, 94}, {26, 94}}, "head corners");
    // Stored turned counter-clockwise in the page: the image's top edge lies along the footprint's
    // left side (u), its bottom-right corner at the footprint's top-right (u2, v).
    const float u = 0.25f, u2 = 112.0f / 256.0f, v = 0.0f, v2 = 0.25f;
    ExpectPoints(headRegion->uvs, {{u2, v}, {u2, v2}, {u, v2}, {u, v}}, "turned head uvs");

    // A stride leaves room for other vertex fields.
    float interleaved[16] = {};
    // Corner k lands at indices 1 + 4k and 2 + 4k, so the last write is at index 14. Index 0 must
    // keep its zero, which shows that the gaps are left alone.
    spRegionAttachment_computeWorldVertices(bodyRegion, body->bone, interleaved, 1, 4);
    EXPECT_NEAR(interleaved[1], 42.0f, 1e-4);
    EXPECT_NEAR(interleaved[5], -22.0f, 1e-4);
    EXPECT_EQ(interleaved[0], 0.0f);
}

TEST(SpineSkeleton, RegionsTakeTheirOwnRotationScaleAndOffset)
{
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {"x": 5, "rotation": 90, "scaleX": 2,
                   "width": 16, "height": 16}}}}])"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    spSkeleton* skeleton = spSkeleton_create(loaded.data);
    spSkeleton_updateWorldTransform(skeleton);
    spRegionAttachment* region = reinterpret_cast<spRegionAttachment*>(skeleton->slots[0]->attachment);
    // Scaling makes the half extents 16 and 8, the turn maps (x, y) to (-y, x), then x shifts by
    // 5. The bottom left corner goes from (-16, -8) to (8, -16) to (13, -16).
    ExpectPoints(region->offset, {{13, -16}, {-3, -16}, {-3, 16}, {13, 16}}, "offsets bl, ul, ur, br");
    float vertices[8];
    spRegionAttachment_computeWorldVertices(region, skeleton->root, vertices, 0, 2);
    // The root leaves the points unchanged, so these are the stored offsets again, starting from
    // the bottom right corner instead of the bottom left.
    ExpectPoints(vertices, {{13, 16}, {13, -16}, {-3, -16}, {-3, 16}}, "emitted br, bl, ul, ur");
    spSkeleton_dispose(skeleton);
}

TEST(SpineSkeleton, MeshesGiveWorldVerticesWeightedOrNot)
{
    Hero hero;
    ASSERT_NE(hero.skeleton, nullptr) << hero.json->error;
    spSkeleton_updateWorldTransform(hero.skeleton);

    // Weighted to hip and head; the slot's own bone (root) plays no part.
    spSlot* capeSlot = spSkeleton_findSlot(hero.skeleton, "cape");
    ASSERT_EQ(capeSlot->attachment->type, SP_ATTACHMENT_MESH);
    spMeshAttachment* cape = reinterpret_cast<spMeshAttachment*>(capeSlot->attachment);
    // The length counts floats, not vertices: three vertices make 6.
    ASSERT_EQ(cape->super.worldVerticesLength, 6);
    ASSERT_NE(cape->super.bones, nullptr);
    float vertices[8] = {};
    spVertexAttachment_computeWorldVertices(&cape->super, capeSlot, 0, cape->super.worldVerticesLength, vertices, 0,
                                            2);
    ExpectPoints(vertices, {{10, 20}, {10, 60}, {20, 40}}, "weighted cape");
    ExpectPoints(cape->uvs, {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.5f, 1.0f}}, "cape uvs");
    ASSERT_EQ(cape->trianglesCount, 3);
    EXPECT_EQ(cape->triangles[2], 2);
    EXPECT_EQ(cape->hullLength, 3);

    // A sub-range starts at its vertex.
    float last[2] = {};
    // The start is also counted in floats, so vertex 2 begins at 4, and a count of 2 yields that
    // one vertex.
    spVertexAttachment_computeWorldVertices(&cape->super, capeSlot, 4, 2, last, 0, 2);
    ExpectPoints(last, {{20, 40}}, "weighted cape from vertex 2");

    // Unweighted, through the slot's bone (the torso, turned by 90 degrees).
    spSlot* flagSlot = spSkeleton_findSlot(hero.skeleton, "flag");
    spMeshAttachment* flag = reinterpret_cast<spMeshAttachment*>(flagSlot->attachment);
    EXPECT_EQ(flag->super.bones, nullptr);
    spVertexAttachment_computeWorldVertices(&flag->super, flagSlot, 0, flag->super.worldVerticesLength, vertices, 0,
                                            2);
    // The torso at (10, 20) maps local (x, y) to (10 - y, 20 + x), so a local (10, 10) lands on
    // (0, 30).
    ExpectPoints(vertices, {{10, 20}, {10, 30}, {0, 30}, {0, 20}}, "unweighted flag");

    // Moving a weighting bone moves only the vertices weighted to it.
    spBone* head = spSkeleton_findBone(hero.skeleton, "head");
    head->x += 10.0f; // along the torso: up in the world
    spSkeleton_updateWorldTransform(hero.skeleton);
    spVertexAttachment_computeWorldVertices(&cape->super, capeSlot, 0, 6, vertices, 0, 2);
    // The first vertex does not follow the head, the second moves the full 10, and the third moves
    // 5 because half of its weight is on the head.
    ExpectPoints(vertices, {{10, 20}, {10, 70}, {20, 45}}, "cape after the head moved");
}

TEST(SpineSkeleton, MeshUVsOfATurnedRegionSwapAndFlipTheAxes)
{
    // The attachment's path, not its name, picks the atlas region. There are as many vertex floats
    // as uv floats, which marks the mesh as unweighted.
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "visor"}],
        "skins": [{"name": "default", "attachments": {"s": {"visor": {"type": "mesh", "path": "head",
                   "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 1, 0, 0, 1]}}}}])"),
                  1.0f, "hero.png\nsize: 256,128\nhead\n  rotate: true\n  xy: 64, 0\n  size: 32, 48\n");
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    // Page coordinates are worked out while the data is read, so no skeleton is needed here.
    const spMeshAttachment* visor =
        reinterpret_cast<const spMeshAttachment*>(spSkin_getAttachment(loaded.data->defaultSkin, 0, "visor"));
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(visor->regionRotate);
    // Page u follows the image's v, page v follows 1 - the image's u.
    const float u = 0.25f, v = 0.0f, width = 48.0f / 256.0f, height = 0.25f;
    // The image's (0, 0) maps to (u, v + height), (1, 0) to (u, v) and (0, 1) to (u + width, v +
    // height). Width comes from the region's 48 side because it lies sideways in the page.
    ExpectPoints(visor->uvs, {{u, v + height}, {u, v}, {u + width, v + height}}, "turned mesh uvs");
}

TEST(SpineSkeleton, SetupPoseAttachmentsAndSkins)
{
    // Both skins define an attachment called "a" for the slot, but the default one shows region a
    // and fancy shows region b. That makes it visible which skin answered a lookup.
    Loaded loaded(Skeleton(R"(
        "bones": [{"name": "root"}, {"name": "hat", "parent": "root", "skin": true}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}, {"name": "t", "bone": "hat"}],
        "skins": [{"name": "default", "attachments": {"s": {"a": {}, "b": {"path": "b"}}}},
                  {"name": "fancy", "bones": ["hat"], "attachments": {"s": {"a": {"path": "b"}}}}])"));
    ASSERT_NE(loaded.data, nullptr) << loaded.error;
    spSkeleton* skeleton = spSkeleton_create(loaded.data);
    spSlot* slot = skeleton->slots[0];
    spAtlasRegion* a = spAtlas_findRegion(loaded.atlas, "a");
    spAtlasRegion* b = spAtlas_findRegion(loaded.atlas, "b");
    // Reads the slot anew on each call and gives null for an empty slot. The cast holds because
    // this test's attachments are all regions.
    const auto shownRegion = [&] {
        return slot->attachment ? reinterpret_cast<spRegionAttachment*>(slot->attachment)->rendererObject : nullptr;
    };
    EXPECT_EQ(shownRegion(), a);
    EXPECT_EQ(skeleton->slots[1]->attachment, nullptr);
    EXPECT_FALSE(spSkeleton_findBone(skeleton, "hat")->active); // its skin is not worn

    EXPECT_TRUE(spSkeleton_setAttachment(skeleton, "s", "b"));
    EXPECT_EQ(shownRegion(), b);
    // A name found in no skin and an unknown slot both report failure, whereas a null name
    // succeeds and empties the slot.
    EXPECT_FALSE(spSkeleton_setAttachment(skeleton, "s", "c"));
    EXPECT_FALSE(spSkeleton_setAttachment(skeleton, "u", "a"));
    EXPECT_TRUE(spSkeleton_setAttachment(skeleton, "s", nullptr));
    EXPECT_EQ(slot->attachment, nullptr);
    spSkeleton_setSlotsToSetupPose(skeleton);
    EXPECT_EQ(shownRegion(), a);

    // The worn skin wins over the default skin and activates its bones.
    EXPECT_TRUE(spSkeleton_setSkinByName(skeleton, "fancy"));
    EXPECT_EQ(shownRegion(), b);
    EXPECT_TRUE(spSkeleton_findBone(skeleton, "hat")->active);
    EXPECT_FALSE(spSkeleton_setSkinByName(skeleton, "plain"));
    spSkeleton_dispose(skeleton);
}

} // namespace
} // namespace Vesk
