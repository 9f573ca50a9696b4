// The shipped prop and enemy skeletons and frame sheets read through the engine's skeletal sprite path
// without a GL context: the clips, events and bones the behaviours ask for by name (a missing one fails
// silently in the game), the shadow's two 30-second clips mirroring each other, seamless loops, pages
// that match their atlases, and the empty cells the behaviours rest on.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "platform/spine/Spine.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
constexpr float Step = 1.0f / 30.0f;
const std::string Art = "Kolt_Assets/Art_Assets/";

struct Clip
{
    const char* name;
    bool loops;
};

struct Shipped
{
    const char* skeleton;
    std::vector<Clip> clips;
};

const std::vector<Shipped>& ShippedSkeletons()
{
    static const std::vector<Shipped> shipped{
        {"Torch",
         {{"La1_Anim_IdleOpen_01", true},
          {"La1_Anim_IdleClosed_01", true},
          {"La1_Anim_Open_1", false},
          {"La1_Anim_Close_01", false}}},
        {"Flower",
         {{"Anim_C1_Closed_Idle_01", true}, {"Anim_C1_Opening_01", false}, {"Anim_C1_Open_Idle_01", true}}},
        {"OnOffPlatform",
         {{"OOPlat_Anim_IdleOpen_01", true},
          {"OOPlat_Anim_IdleClosed_01", true},
          {"OOPlat_Anim_Open_01", false},
          {"OOPlat_Anim_Close_01", false}}},
        {"FallingPlatform",
         {{"Prp_Anim_Idle_01", true},
          {"Prp_Anim_Indicator_01", false},
          {"Prp_Anim_Crumble_01", false},
          {"Prp_Anim_Respawn_01", false}}},
        {"Spider",
         {{"S1_Anim_Idle_01", true},
          {"S1_Anim_Walk_01", true},
          {"S1_Anim_Attack_03", false},
          {"S1_Anim_Dig_01", false},
          {"S1_Anim_Resurface_01", false}}},
        {"Worm", {{"W1_Anim_Idle_01", true}, {"W1_Anim_Atk_01", false}}},
        {"Shadow", {{"Shdw_Anim_Open", false}, {"Shdw_Anim_Close", false}}},
    };
    return shipped;
}

// A shipped skeleton on an object as a level gives it: its SpriteSpine (loaded as a rebuild loads it,
// without the program) and its AnimationSpine.
class PropSkeletonsTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        if (object)
        {
            object->Destroy();
            Deliver();
        }
        BusFixture::TearDown();
    }

    void Load(const std::string& name)
    {
        object = new GameObject;
        object->SetOverride(true);
        object->AddComponent(new Transform);
        const json form{{"SpineAtlas", Art + name + ".txt"},
                        {"SpineJSON", Art + name + ".json"},
                        {"Scalar", 1.0},
                        {"MixTime", 0.0},
                        {"Shader", "Texture"}};
        sprite = static_cast<SpriteSpine*>(CreateComponent(Hash_String("SpriteSpine"), form));
        ASSERT_NE(sprite, nullptr);
        object->AddComponent(sprite);
        sprite->SpineSource()->Reload();
        source = sprite->SpineSource();
        ASSERT_FALSE(source->failed) << name;
        animation =
            static_cast<AnimationSpine*>(CreateComponent(Hash_String("AnimationSpine"), json::object()));
        object->AddComponent(animation);
    }

    spSkeletonData* Data() const { return source->skeleton->data; }

    // The skeleton posed on the clip at the time, held there.
    void PoseAt(const char* clip, float time)
    {
        ASSERT_TRUE(source->SetAnimation(clip, false)) << clip;
        spAnimationState_getCurrent(source->state, 0)->trackTime = time;
        source->Pose();
    }

    // Every bone's world position and every slot's colour, for comparing poses.
    std::vector<float> Snapshot() const
    {
        std::vector<float> values;
        const spSkeleton* skeleton = source->skeleton;
        for (int i = 0; i < skeleton->bonesCount; ++i)
            values.insert(values.end(), {skeleton->bones[i]->worldX, skeleton->bones[i]->worldY});
        for (int i = 0; i < skeleton->slotsCount; ++i)
        {
            const spColor& c = skeleton->slots[i]->color;
            values.insert(values.end(), {c.r * 100.0f, c.g * 100.0f, c.b * 100.0f, c.a * 100.0f});
        }
        return values;
    }

    static float LargestDifference(const std::vector<float>& a, const std::vector<float>& b)
    {
        float largest = 0.0f;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            largest = std::max(largest, std::fabs(a[i] - b[i]));
        return largest;
    }

    // Plays the clip from its start for `frames` frames as the game runs it and counts each event fired,
    // with the clip time of its first firing.
    std::map<std::string, std::pair<int, float>> Play(const char* clip, bool loop, int frames)
    {
        animation->SetAnimation(clip, loop);
        std::map<std::string, std::pair<int, float>> fired;
        for (int i = 0; i < frames; ++i)
        {
            sprite->Update(Step);
            animation->Update(Step);
            source->Pose();
            for (const std::string& name : animation->GetEvents())
            {
                auto& [count, first] = fired[name];
                if (count++ == 0)
                    first = animation->GetAnimationTime();
            }
        }
        return fired;
    }

    GameObject* object = nullptr;
    SpriteSpine* sprite = nullptr;
    SourceSpine* source = nullptr;
    AnimationSpine* animation = nullptr;
};

TEST_F(PropSkeletonsTest, EachSkeletonHasTheClipsTheBehavioursPlayAndLoopsSeamlessly)
{
    for (const Shipped& shipped : ShippedSkeletons())
    {
        SCOPED_TRACE(shipped.skeleton);
        Load(shipped.skeleton);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(Data()->animationsCount, static_cast<int>(shipped.clips.size()));
        for (const Clip& clip : shipped.clips)
        {
            const spAnimation* found = spSkeletonData_findAnimation(Data(), clip.name);
            ASSERT_NE(found, nullptr) << clip.name;
            EXPECT_GT(found->duration, 0.3f) << clip.name;
            if (!clip.loops)
                continue;
            // A loop's last pose is its first, or the loop visibly jumps.
            PoseAt(clip.name, 0.0f);
            const std::vector<float> start = Snapshot();
            PoseAt(clip.name, found->duration - 0.0001f);
            EXPECT_LT(LargestDifference(start, Snapshot()), 0.5f) << clip.name;
        }
        object->Destroy();
        Deliver();
        object = nullptr;
    }
}

TEST_F(PropSkeletonsTest, TheShadowClipsAreThirtySecondsAndEachIsTheOtherBackwards)
{
    Load("Shadow");
    const spAnimation* open = spSkeletonData_findAnimation(Data(), "Shdw_Anim_Open");
    const spAnimation* close = spSkeletonData_findAnimation(Data(), "Shdw_Anim_Close");
    ASSERT_NE(open, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_FLOAT_EQ(open->duration, 30.0f);
    EXPECT_FLOAT_EQ(close->duration, 30.0f);
    // Between keys as well as on them: the game switches clips at any time.
    for (const float t : {0.0f, 0.5f, 7.3f, 14.5f, 21.25f, 29.9f, 30.0f})
    {
        PoseAt("Shdw_Anim_Close", t);
        const std::vector<float> closing = Snapshot();
        PoseAt("Shdw_Anim_Open", 30.0f - t);
        EXPECT_LT(LargestDifference(closing, Snapshot()), 0.05f)
            << "Close at " << t << ", Open at " << 30.0f - t;
    }
    // Fully open shows nothing over the view; fully closed, the veil covers it.
    auto veil = [&] { return spSkeleton_findSlot(source->skeleton, "veil")->color.a; };
    PoseAt("Shdw_Anim_Open", 30.0f);
    EXPECT_EQ(veil(), 0.0f);
    PoseAt("Shdw_Anim_Close", 30.0f);
    EXPECT_EQ(veil(), 1.0f);
}

TEST_F(PropSkeletonsTest, TheSpiderStepsTwicePerWalkLoopAndStrikesOnceAtTheSwipe)
{
    Load("Spider");
    ASSERT_NE(spSkeletonData_findEvent(Data(), "S1_Event_Footstep"), nullptr);
    ASSERT_NE(spSkeletonData_findEvent(Data(), "S1_Event_Attack"), nullptr);
    const spAnimation* walk = spSkeletonData_findAnimation(Data(), "S1_Anim_Walk_01");
    ASSERT_NE(walk, nullptr);
    // Three loops of the walk.
    const auto walking =
        Play("S1_Anim_Walk_01", true, static_cast<int>(std::round(3.0f * walk->duration / Step)));
    ASSERT_EQ(walking.count("S1_Event_Footstep"), 1u);
    EXPECT_EQ(walking.at("S1_Event_Footstep").first, 6);
    EXPECT_EQ(walking.count("S1_Event_Attack"), 0u);

    const auto attacking = Play("S1_Anim_Attack_03", false, 45);
    ASSERT_EQ(attacking.count("S1_Event_Attack"), 1u);
    EXPECT_EQ(attacking.at("S1_Event_Attack").first, 1);
    // The strike: the front feet are down ahead of the spider when the event fires.
    const float strikeAt = attacking.at("S1_Event_Attack").second;
    PoseAt("S1_Anim_Attack_03", strikeAt);
    const spBone* foot = spSkeleton_findBone(source->skeleton, "leg_n1_lower");
    ASSERT_NE(foot, nullptr);
    const float reachX = foot->worldX + foot->a * 130.0f, reachY = foot->worldY + foot->c * 130.0f;
    EXPECT_GT(reachX, 180.0f);
    EXPECT_LT(reachY, -40.0f);
}

TEST_F(PropSkeletonsTest, TheWormEmergesOnceAndItsHitBoneStrikesToItsLeft)
{
    Load("Worm");
    ASSERT_NE(spSkeletonData_findEvent(Data(), "W1_Event_Emerge"), nullptr);
    ASSERT_NE(animation->FindBone("W1_Hitreg"), nullptr);
    const auto attacking = Play("W1_Anim_Atk_01", false, 60);
    ASSERT_EQ(attacking.count("W1_Event_Emerge"), 1u);
    EXPECT_EQ(attacking.at("W1_Event_Emerge").first, 1);
    // At rest the hit bone sits on the mound; at the strike it is far out to the left at about the
    // player's height; by the end it is back.
    PoseAt("W1_Anim_Idle_01", 0.0f);
    const spBone* hit = animation->FindBone("W1_Hitreg");
    EXPECT_LT(std::fabs(hit->worldX), 40.0f);
    EXPECT_LT(hit->worldY, 120.0f);
    PoseAt("W1_Anim_Atk_01", 0.8f);
    EXPECT_LT(hit->worldX, -180.0f);
    EXPECT_GT(hit->worldY, 0.0f);
    EXPECT_LT(hit->worldY, 200.0f);
    PoseAt("W1_Anim_Atk_01", 0.55f);
    EXPECT_GT(hit->worldY, 350.0f);
    PoseAt("W1_Anim_Atk_01", 1.6f);
    EXPECT_LT(std::fabs(hit->worldX), 40.0f);
}

TEST_F(PropSkeletonsTest, ClipsThatEndHiddenLeaveNothingVisibleAndTheNextOneStartsFromNothing)
{
    struct Hidden
    {
        const char* skeleton;
        const char* clip;
        bool atEnd; // the clip's last pose is empty (else its first one is)
    };
    for (const Hidden& hidden :
         {Hidden{"FallingPlatform", "Prp_Anim_Crumble_01", true},
          Hidden{"FallingPlatform", "Prp_Anim_Respawn_01", false}, Hidden{"Spider", "S1_Anim_Dig_01", true},
          Hidden{"Spider", "S1_Anim_Resurface_01", false}})
    {
        SCOPED_TRACE(std::string(hidden.skeleton) + " " + hidden.clip);
        Load(hidden.skeleton);
        const spAnimation* clip = spSkeletonData_findAnimation(Data(), hidden.clip);
        ASSERT_NE(clip, nullptr);
        PoseAt(hidden.clip, hidden.atEnd ? clip->duration : 0.0f);
        for (int i = 0; i < source->skeleton->slotsCount; ++i)
        {
            EXPECT_LT(source->skeleton->slots[i]->color.a, 0.01f) << source->skeleton->slots[i]->data->name;
        }
        object->Destroy();
        Deliver();
        object = nullptr;
    }
}

TEST(PropArt, EveryPageIsTheSizeItsAtlasGivesAndHoldsItsRegions)
{
    for (const Shipped& shipped : ShippedSkeletons())
    {
        SCOPED_TRACE(shipped.skeleton);
        spAtlas* atlas = spAtlas_createFromFile((Art + shipped.skeleton + ".txt").c_str(), nullptr);
        ASSERT_NE(atlas, nullptr);
        ASSERT_NE(atlas->pages, nullptr);
        EXPECT_EQ(atlas->pages->next, nullptr); // one page per skeleton
        int width = 0, height = 0, channels = 0;
        ASSERT_TRUE(stbi_info((Art + atlas->pages->name).c_str(), &width, &height, &channels))
            << atlas->pages->name;
        EXPECT_EQ(atlas->pages->width, width);
        EXPECT_EQ(atlas->pages->height, height);
        for (const spAtlasRegion* r = atlas->regions; r; r = r->next)
        {
            EXPECT_LE(r->x + r->width, width) << r->name;
            EXPECT_LE(r->y + r->height, height) << r->name;
            for (const spAtlasRegion* other = r->next; other; other = other->next)
            {
                EXPECT_TRUE(r->x + r->width <= other->x || other->x + other->width <= r->x ||
                            r->y + r->height <= other->y || other->y + other->height <= r->y)
                    << r->name << " overlaps " << other->name;
            }
        }
        spAtlas_dispose(atlas);
    }
}

TEST(PropArt, FrameSheetsHaveTheirGridAndTheCellsTheBehavioursRestOnAreEmpty)
{
    struct Sheet
    {
        const char* file;
        int columns, rows, cellWidth, cellHeight;
        std::vector<int> empty;
    };
    const Sheet sheets[] = {
        {"VFX/Torch_Flame.png", 4, 4, 64, 128, {15}}, // "Extinguish" rests on its last cell
        {"VFX/Wind_Gust.png", 2, 6, 256, 64, {0, 11}}, // the wind waits on cell 0
        {"VFX/Web_Burn.png", 4, 4, 128, 128, {15}},
        {"VFX/Burrow.png", 3, 3, 128, 128, {0}}, // "Idle" of the helpers, drawn all the time
        {"VFX/Unburrow.png", 3, 3, 96, 144, {0}},
        {"Moving_Platform.png", 1, 1, 256, 64, {}},
    };
    for (const Sheet& sheet : sheets)
    {
        SCOPED_TRACE(sheet.file);
        int width = 0, height = 0, channels = 0;
        unsigned char* pixels = stbi_load((Art + sheet.file).c_str(), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, sheet.columns * sheet.cellWidth);
        EXPECT_EQ(height, sheet.rows * sheet.cellHeight);
        for (int cell = 0; cell < sheet.columns * sheet.rows && width == sheet.columns * sheet.cellWidth;
             ++cell)
        {
            int shown = 0;
            const int ox = (cell % sheet.columns) * sheet.cellWidth,
                      oy = (cell / sheet.columns) * sheet.cellHeight;
            for (int y = oy; y < oy + sheet.cellHeight; ++y)
                for (int x = ox; x < ox + sheet.cellWidth; ++x)
                    shown += pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] > 8 ? 1 : 0;
            const bool empty = std::find(sheet.empty.begin(), sheet.empty.end(), cell) != sheet.empty.end();
            if (empty)
            {
                EXPECT_EQ(shown, 0) << "cell " << cell;
            }
            else
            {
                EXPECT_GT(shown, sheet.cellWidth * sheet.cellHeight / 200) << "cell " << cell;
            }
        }
        stbi_image_free(pixels);
    }
}

} // namespace
} // namespace Vesk
