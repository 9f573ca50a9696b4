// The shipped prop and enemy skeletons and frame sheets drawn by the real engine in a lit cave: each clip
// posed at a few times side by side (one screenshot per piece under build/test-screenshots/props-*),
// checked for showing something where it stands and for moving between a clip's start and its middle.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LightingSettings.hpp"
#include "platform/spine/Spine.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "support/RenderFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
using Vesk::Test::Image;
using Vesk::Test::SpriteObject;

const std::string Art = "./Kolt_Assets/Art_Assets/";

// One pose of a skeleton: where it stands (world units, its origin) and the clip time shown.
struct Pose
{
    const char* clip;
    float time;
    float x, y;
    bool shows = true;  // false: the pose is meant to be empty (a crumbled ledge, a hidden spider)
    float light = 1.0f; // the sprite's "ObjectLight" (0: drawn unlit, as a closed on-off platform is)
};

// A screen rectangle, pixels, y down.
struct Box
{
    int x0, y0, x1, y1;
};

class PropSkeletonsGlTest : public Vesk::Test::RenderFixture
{
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        if (!engineBuilt)
            return;
        // The levels' light levels: dim ambient, bloom, colour correction on.
        LightingSettings::Change([](LightingSettings& s) {
            s.ambient = 0.3f;
            s.bloom = true;
            s.bloomCutoff = 1.1f;
            s.downsampling = 2.0f;
            s.exposureOn = true;
            s.gammaOn = true;
            s.gamma = 1.3f;
            s.exposure = 1.0f;
        });
    }

    // The cave: the rock wall and a mossy floor whose top is at y = floorTop, lit by the light map.
    void Cave(float floorTop)
    {
        json wall = Vesk::Test::Sheet("Background", 0, Art + "Cave_Backdrop.png", 1, 1, 0);
        wall["ObjectLight"] = 1.0;
        Spawn(SpriteObject("Wall", 0.0f, 0.0f, 1920.0f, 1080.0f, "SpriteSheet", wall));
        for (int i = 0; i < 16; ++i)
        {
            json tile =
                Vesk::Test::Sheet("Midground", 0, Art + "Moss_Tiles.png", 2, 2, static_cast<unsigned>(i % 4));
            tile["ObjectLight"] = 1.0;
            Spawn(SpriteObject("Floor" + std::to_string(i), -960.0f + 64.0f + 128.0f * i, floorTop - 64.0f,
                               128.0f, 128.0f, "SpriteSheet", tile));
        }
    }

    // A warm light of the lantern's kind at (x, y).
    void Lantern(float x, float y, float strength)
    {
        Spawn({{"Name", "Lantern" + std::to_string(lanterns++)},
               {"EditorType", json::array()},
               {"Override", true},
               {"Transform", {{"X", x}, {"Y", y}, {"Width", 10.0}, {"Height", 10.0}}},
               {"Light",
                {{"Strength", strength},
                 {"Texture", Art + "LightTextures/Soft_Light.png"},
                 {"Blend_Type", "Add"},
                 {"R", 1.0},
                 {"G", 0.72},
                 {"B", 0.46},
                 {"A", 1.0}}}});
    }
    int lanterns = 0;

    // The skeleton (Art_Assets/<name>.json with its atlas) at Scalar 1, lit, held still on the pose.
    GameObject* Skeleton(const std::string& name, const Pose& pose, const std::string& layer = "Midground")
    {
        const json spine{{"LayerType", layer},
                         {"LayerPrecedence", 2},
                         {"Shader", "Texture"},
                         {"Scalar", 1.0},
                         {"ObjectLight", pose.light},
                         {"SpineAtlas", Art + name + ".txt"},
                         {"SpineJSON", Art + name + ".json"}};
        GameObject* object =
            Spawn(SpriteObject(name + pose.clip, pose.x, pose.y, 1.0f, 1.0f, "SpriteSpine", spine));
        if (!object)
            return nullptr;
        auto* sprite = static_cast<SpriteSpine*>(object->FindComponent(Hash_String("Sprite")));
        SourceSpine* source = sprite->SpineSource();
        EXPECT_TRUE(source->SetAnimation(pose.clip, false)) << name << " has no clip " << pose.clip;
        if (spTrackEntry* entry = spAnimationState_getCurrent(source->state, 0))
            entry->trackTime = pose.time;
        source->timeScale = 0.0f;
        return object;
    }

    // Pixels of the box that differ clearly from the same pixels of the other image.
    static int Changed(const Image& a, const Image& b, const Box& box)
    {
        int count = 0;
        for (int y = std::max(box.y0, 0); y < std::min(box.y1, a.height); ++y)
            for (int x = std::max(box.x0, 0); x < std::min(box.x1, a.width); ++x)
            {
                const auto p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24)
                    ++count;
            }
        return count;
    }

    // Pixels that differ clearly between two equally sized boxes of one image.
    static int ChangedBetween(const Image& image, const Box& a, const Box& b)
    {
        int count = 0;
        for (int y = 0; y < a.y1 - a.y0; ++y)
            for (int x = 0; x < a.x1 - a.x0; ++x)
            {
                const auto p = image.At(a.x0 + x, a.y0 + y), q = image.At(b.x0 + x, b.y0 + y);
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24)
                    ++count;
            }
        return count;
    }

    // The screen box around a world point: `left`, `right`, `below` and `above` world units from it.
    static Box Around(float x, float y, float left, float right, float below, float above)
    {
        const auto [sx, sy] = ScreenOf(x, y);
        return {sx - static_cast<int>(left), sy - static_cast<int>(above), sx + static_cast<int>(right),
                sy + static_cast<int>(below)};
    }

    // Lights each pose as the lantern would (a light `lift` above its origin) and draws the cave alone,
    // then the skeleton in every pose; saves the screenshot, checks that each pose shows at least `least`
    // changed pixels within its box (left, right, below, above its origin) and that each listed pair of
    // poses (indices) differs by at least `moved` pixels.
    void Gallery(const std::string& name, const std::vector<Pose>& poses, std::array<float, 4> extent,
                 int least, const std::vector<std::pair<int, int>>& pairs, int moved, float lift = 60.0f,
                 const std::string& layer = "Midground")
    {
        for (const Pose& pose : poses)
            Lantern(pose.x, pose.y + lift, 420.0f);
        const Image cave = StepFrames(3);
        for (const Pose& pose : poses)
        {
            ASSERT_NE(Skeleton(name, pose, layer), nullptr);
        }
        const Image image = StepFrames(3, "props-" + name);
        EXPECT_FALSE(traces->Contains("Spine has no animation!"));
        EXPECT_TRUE(RendererTraces().empty());
        std::vector<Box> boxes;
        for (const Pose& pose : poses)
        {
            boxes.push_back(Around(pose.x, pose.y, extent[0], extent[1], extent[2], extent[3]));
            if (pose.shows)
            {
                EXPECT_GT(Changed(cave, image, boxes.back()), least)
                    << name << " " << pose.clip << " at " << pose.time;
            }
            else
            {
                EXPECT_LT(Changed(cave, image, boxes.back()), least / 20)
                    << name << " " << pose.clip << " at " << pose.time;
            }
        }
        for (const auto& [a, b] : pairs)
        {
            EXPECT_GT(ChangedBetween(image, boxes[a], boxes[b]), moved)
                << name << " " << poses[a].clip << " at " << poses[a].time << " and " << poses[b].time;
        }
    }
};

TEST_F(PropSkeletonsGlTest, TheTorchBurnsGoesOutAndRelights)
{
    Cave(-300.0f);
    // Feet on the floor: the origin 110 above it.
    const float y = -190.0f;
    Gallery("Torch",
            {{"La1_Anim_IdleOpen_01", 0.0f, -840.0f, y},
             {"La1_Anim_IdleOpen_01", 0.6f, -600.0f, y},
             {"La1_Anim_Close_01", 0.15f, -360.0f, y},
             {"La1_Anim_Close_01", 0.4f, -120.0f, y},
             {"La1_Anim_IdleClosed_01", 0.0f, 120.0f, y},
             {"La1_Anim_IdleClosed_01", 1.0f, 360.0f, y},
             {"La1_Anim_Open_1", 0.1f, 600.0f, y},
             {"La1_Anim_Open_1", 0.35f, 840.0f, y}},
            {70.0f, 70.0f, 110.0f, 170.0f}, 4000, {{0, 1}, {2, 3}, {6, 7}, {0, 4}}, 150);
}

TEST_F(PropSkeletonsGlTest, TheFlowerOpensFromABudIntoAGlowingBloom)
{
    Cave(-300.0f);
    const float y = -210.0f;
    Gallery("Flower",
            {{"Anim_C1_Closed_Idle_01", 0.0f, -805.0f, y},
             {"Anim_C1_Closed_Idle_01", 1.2f, -575.0f, y},
             {"Anim_C1_Opening_01", 0.0f, -345.0f, y},
             {"Anim_C1_Opening_01", 0.6f, -115.0f, y},
             {"Anim_C1_Opening_01", 0.9f, 115.0f, y},
             {"Anim_C1_Opening_01", 1.4f, 345.0f, y},
             {"Anim_C1_Open_Idle_01", 0.0f, 575.0f, y},
             {"Anim_C1_Open_Idle_01", 1.5f, 805.0f, y}},
            {85.0f, 85.0f, 90.0f, 110.0f}, 2500, {{0, 1}, {2, 3}, {6, 7}, {0, 6}}, 150);
}

TEST_F(PropSkeletonsGlTest, TheOnOffPlatformFoldsAwayAndUnfolds)
{
    Cave(-400.0f);
    Gallery("OnOffPlatform",
            {{"OOPlat_Anim_IdleOpen_01", 0.0f, -700.0f, 250.0f},
             {"OOPlat_Anim_IdleOpen_01", 1.0f, -230.0f, 250.0f},
             {"OOPlat_Anim_Close_01", 0.0f, 230.0f, 250.0f, true, 0.0f},
             {"OOPlat_Anim_Close_01", 0.25f, 700.0f, 250.0f, true, 0.0f},
             {"OOPlat_Anim_IdleClosed_01", 0.0f, -700.0f, -60.0f, true, 0.0f},
             {"OOPlat_Anim_IdleClosed_01", 1.0f, -230.0f, -60.0f, true, 0.0f},
             {"OOPlat_Anim_Open_01", 0.0f, 230.0f, -60.0f},
             {"OOPlat_Anim_Open_01", 0.25f, 700.0f, -60.0f}},
            {200.0f, 200.0f, 140.0f, 40.0f}, 3000, {{0, 1}, {2, 3}, {6, 7}, {0, 4}}, 150);
}

TEST_F(PropSkeletonsGlTest, TheFallingPlatformShakesCrumblesAndGrowsBack)
{
    Cave(-450.0f);
    Gallery("FallingPlatform",
            {{"Prp_Anim_Idle_01", 0.0f, -720.0f, 250.0f},
             {"Prp_Anim_Indicator_01", 0.5f, -240.0f, 250.0f},
             {"Prp_Anim_Indicator_01", 1.8f, 240.0f, 250.0f},
             {"Prp_Anim_Crumble_01", 0.0f, 720.0f, 250.0f},
             {"Prp_Anim_Crumble_01", 0.45f, -720.0f, -80.0f},
             {"Prp_Anim_Crumble_01", 0.9f, -240.0f, -80.0f, false},
             {"Prp_Anim_Respawn_01", 0.25f, 240.0f, -80.0f},
             {"Prp_Anim_Respawn_01", 0.8f, 720.0f, -80.0f}},
            {140.0f, 140.0f, 60.0f, 40.0f}, 3000, {{3, 4}, {6, 7}, {0, 2}}, 150);
}

TEST_F(PropSkeletonsGlTest, TheSpiderWalksStrikesDigsInAndComesBackUp)
{
    Cave(-400.0f);
    // Feet on the floor: the origin 80 above it.
    const float top = 100.0f, bottom = -320.0f;
    Gallery("Spider",
            {{"S1_Anim_Idle_01", 0.0f, -700.0f, top},
             {"S1_Anim_Walk_01", 0.0f, -230.0f, top},
             {"S1_Anim_Walk_01", 0.2f, 230.0f, top},
             {"S1_Anim_Attack_03", 0.3f, 700.0f, top},
             {"S1_Anim_Attack_03", 0.46f, -700.0f, bottom},
             {"S1_Anim_Dig_01", 0.5f, -230.0f, bottom},
             {"S1_Anim_Dig_01", 1.2f, 230.0f, bottom, false},
             {"S1_Anim_Resurface_01", 0.45f, 700.0f, bottom}},
            {150.0f, 250.0f, 80.0f, 150.0f}, 6000, {{1, 2}, {0, 3}, {0, 4}, {0, 5}}, 400);
}

TEST_F(PropSkeletonsGlTest, TheWormPeeksOutThenRearsAndStrikesToItsLeft)
{
    Cave(-450.0f);
    const float y = -400.0f;
    Gallery("Worm",
            {{"W1_Anim_Idle_01", 0.0f, -760.0f, y},
             {"W1_Anim_Idle_01", 1.2f, -520.0f, y},
             {"W1_Anim_Atk_01", 0.2f, -280.0f, y},
             {"W1_Anim_Atk_01", 0.55f, -60.0f, y},
             {"W1_Anim_Atk_01", 0.8f, 440.0f, y},
             {"W1_Anim_Atk_01", 1.3f, 800.0f, y}},
            {120.0f, 120.0f, 50.0f, 120.0f}, 3000, {{0, 3}, {2, 3}}, 400, 150.0f);
}

TEST_F(PropSkeletonsGlTest, TheShadowClosesOverTheViewAndOpensAlongTheSamePoses)
{
    Cave(-450.0f);
    Lantern(0.0f, -300.0f, 900.0f);
    const Image cave = StepFrames(3);
    // Drawn unlit over everything, centred on the view.
    GameObject* shadow = Skeleton("Shadow", {"Shdw_Anim_Close", 0.0f, 0.0f, 0.0f, true, 0.0f}, "Foreground");
    ASSERT_NE(shadow, nullptr);
    SourceSpine* source =
        static_cast<SpriteSpine*>(shadow->FindComponent(Hash_String("Sprite")))->SpineSource();
    auto pose = [&](const char* clip, float time, const std::string& screenshot = "") {
        EXPECT_TRUE(source->SetAnimation(clip, false));
        spAnimationState_getCurrent(source->state, 0)->trackTime = time;
        return StepFrames(2, screenshot);
    };
    const Box whole{0, 0, 1920, 1080}, middle{760, 340, 1160, 740};
    const Box frame[4] = {{0, 0, 1920, 120}, {0, 960, 1920, 1080}, {0, 0, 160, 1080}, {1760, 0, 1920, 1080}};
    auto edgeDarkened = [&](const Image& image) {
        int count = 0;
        for (const Box& edge : frame)
            count += Changed(cave, image, edge);
        return count;
    };
    // Open: nothing of it on screen.
    const Image open = pose("Shdw_Anim_Close", 0.0f, "props-Shadow-close-00");
    EXPECT_LT(Changed(cave, open, whole), 2000);
    // Creeping in: the edges of the view darken first, the middle stays as it was.
    const Image creeping = pose("Shdw_Anim_Close", 12.0f, "props-Shadow-close-12");
    EXPECT_GT(edgeDarkened(creeping), 60000);
    EXPECT_LT(Changed(cave, creeping, middle), 2000);
    const Image closing = pose("Shdw_Anim_Close", 21.0f, "props-Shadow-close-21");
    EXPECT_GT(Changed(cave, closing, whole), Changed(cave, creeping, whole) + 200000);
    pose("Shdw_Anim_Close", 26.0f, "props-Shadow-close-26");
    // Closed: the whole view black.
    const Image closed = pose("Shdw_Anim_Close", 30.0f, "props-Shadow-close-30");
    EXPECT_LT(Brightness(closed, 0, 0, 1920, 1080), 4.0);
    // Opening passes through the same poses backwards: time t of one is 30 - t of the other.
    for (const float t : {12.0f, 21.0f, 26.5f})
    {
        const Image closingAt = pose("Shdw_Anim_Close", t);
        const Image openingAt = pose("Shdw_Anim_Open", 30.0f - t);
        EXPECT_LT(Changed(closingAt, openingAt, whole), 500) << "at " << t;
    }
}

// One frame sheet shown cell by cell in a row (each `size` wide and high, world units), lit.
struct SheetRow
{
    std::string texture;
    unsigned rows, columns;
    std::vector<unsigned> frames;
    std::vector<unsigned> empty; // frames that show nothing
    float width, height;
};

TEST_F(PropSkeletonsGlTest, TheFrameSheetsShowEachCellAndMoveFromCellToCell)
{
    Cave(-500.0f);
    const SheetRow sheets[] = {
        {"VFX/Torch_Flame.png", 4, 4, {0, 2, 3, 4, 6, 9, 12, 13, 15}, {15}, 80.0f, 160.0f},
        {"VFX/Web_Burn.png", 4, 4, {0, 2, 4, 6, 8, 10, 12, 14, 15}, {15}, 170.0f, 170.0f},
        {"VFX/Wind_Gust.png", 6, 2, {0, 1, 3, 5, 7, 9, 10, 11}, {0, 11}, 200.0f, 50.0f},
        {"VFX/Burrow.png", 3, 3, {0, 1, 2, 3, 4, 5, 6, 8}, {0}, 105.0f, 105.0f},
        {"VFX/Unburrow.png", 3, 3, {0, 1, 2, 3, 4, 5, 6, 8}, {0}, 70.0f, 105.0f},
        {"Moving_Platform.png", 1, 1, {0}, {}, 256.0f, 64.0f},
    };
    const float rowY[] = {400.0f, 200.0f, 40.0f, -120.0f, -120.0f, -350.0f};
    struct Shown
    {
        std::string name;
        unsigned frame;
        bool empty;
        Box box;
    };
    std::vector<Shown> shown;
    for (std::size_t i = 0; i < std::size(sheets); ++i)
    {
        const SheetRow& sheet = sheets[i];
        // Burrow and unburrow share a row, half of it each.
        const float left = i == 4 ? 80.0f : -880.0f, span = i == 3 || i == 4 ? 880.0f : 1760.0f;
        for (std::size_t k = 0; k < sheet.frames.size(); ++k)
        {
            const float x =
                left + span * (static_cast<float>(k) + 0.5f) / static_cast<float>(sheet.frames.size());
            Lantern(x, rowY[i], 300.0f);
            shown.push_back(
                {sheet.texture, sheet.frames[k],
                 std::find(sheet.empty.begin(), sheet.empty.end(), sheet.frames[k]) != sheet.empty.end(),
                 Around(x, rowY[i], sheet.width / 2, sheet.width / 2, sheet.height / 2, sheet.height / 2)});
        }
    }
    const Image cave = StepFrames(3);
    std::size_t n = 0;
    for (std::size_t i = 0; i < std::size(sheets); ++i)
        for (unsigned frame : sheets[i].frames)
        {
            const Shown& cell = shown[n++];
            json sprite = Vesk::Test::Sheet("Foreground", 1, Art + sheets[i].texture, sheets[i].rows,
                                            sheets[i].columns, frame);
            sprite["ObjectLight"] = 1.0;
            const auto [sx, sy] =
                std::pair{(cell.box.x0 + cell.box.x1) / 2 - 960, 540 - (cell.box.y0 + cell.box.y1) / 2};
            ASSERT_NE(Spawn(SpriteObject(sheets[i].texture + std::to_string(frame), static_cast<float>(sx),
                                         static_cast<float>(sy), sheets[i].width, sheets[i].height,
                                         "SpriteSheet", sprite)),
                      nullptr);
        }
    const Image image = StepFrames(3, "props-sheets");
    EXPECT_TRUE(RendererTraces().empty());
    for (std::size_t k = 0; k < shown.size(); ++k)
    {
        const Box& box = shown[k].box;
        const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
        if (shown[k].empty)
        {
            EXPECT_LT(Changed(cave, image, box), 20) << shown[k].name << " cell " << shown[k].frame;
        }
        else
        {
            EXPECT_GT(Changed(cave, image, box), area / 100) << shown[k].name << " cell " << shown[k].frame;
        }
        // Neighbouring shown cells of one sheet differ.
        if (k + 1 < shown.size() && shown[k + 1].name == shown[k].name && !shown[k].empty &&
            !shown[k + 1].empty)
        {
            EXPECT_GT(ChangedBetween(image, box, shown[k + 1].box), area / 80)
                << shown[k].name << " cells " << shown[k].frame << " and " << shown[k + 1].frame;
        }
    }
}

} // namespace
} // namespace Vesk
