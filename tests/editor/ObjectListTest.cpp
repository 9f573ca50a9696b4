// The "GameObject List" window: categories, the two tabs and their rows, focusing the camera, marking
// all, and the sprite-layer switches.
#include <cinttypes>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "editor/EditorCategory.hpp"
#include "render/GraphicsSystem.hpp"
#include "render/ManagerSpriteLayers.hpp"
#include "support/EditorHarness.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::EditorHarness;

// The row text of an object in the list.
std::string Row(const GameObject& object)
{
    // The longest text is 24 characters, a 20-digit id with its brackets and two spaces, so it
    // fits with the terminator.
    char id[32];
    std::snprintf(id, sizeof id, "(%04" PRIu64 ")  ", object.id);
    return id + object.Name().str();
}

// GoogleTest builds a new fixture for each test, so marks, ids and layer states changed in one
// world do not reach the next. EditorCategory() is not part of the harness, so tests that depend
// on a certain category set it first.
class ObjectListTest : public ::testing::Test
{
protected:
    ObjectListTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    void SetUp() override { ASSERT_TRUE(harness.world.ready); }

    // The name must be one the level has. ASSERT macros need a void function, so a missing name is
    // reported with EXPECT.
    GameObject& Object(const char* name)
    {
        GameObject* object = harness.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    EditorHarness harness;
};

TEST_F(ObjectListTest, CategoriesMatchTheirEditorTags)
{
    struct Case
    {
        const char* object;
        std::vector<int> categories; // those that list it
    };
    const Case cases[] = {{"Crate", {0, 2}},  {"Stone2x0", {0}}, {"Ball", {1}},   {"Lamp", {1}},
                          {"Badge", {1}},     {"Rock", {4}},     {"Ghost", {}},   {"TileMap", {}}};
    for (const Case& c : cases)
    {
        // The range runs one past both ends: -1 and EditorCategoryCount are in no case's list, so
        // no object may match them.
        for (int category = -1; category <= EditorCategoryCount; ++category)
        {
            EditorCategory() = category;
            const bool listed = std::find(c.categories.begin(), c.categories.end(), category) != c.categories.end();
            EXPECT_EQ(MatchesEditorCategory(&Object(c.object)), listed) << c.object << " in " << category;
        }
    }
    EXPECT_FALSE(MatchesEditorCategory(nullptr));
}

TEST_F(ObjectListTest, TheLayerTabListsTheCategoryInSceneOrderAndTheSelectedTabTheMarkedObjects)
{
    EditorCategory() = 1;
    std::string text = harness.Draw();
    std::vector<GameObject*> expected;
    for (GameObject* object : harness.Scene().objects)
    {
        if (MatchesEditorCategory(object))
            expected.push_back(object);
    }
    ASSERT_EQ(expected.size(), 4u); // Ball, Lamp, Badge, Switch
    std::size_t from = 0;
    for (GameObject* object : expected)
    {
        // Each search starts at the previous row's position, so a row drawn ahead of its
        // predecessor is not found. That checks the order as well as the presence.
        const std::size_t at = text.find(Row(*object), from);
        EXPECT_NE(at, std::string::npos) << Row(*object);
        from = at;
    }
    EXPECT_EQ(text.find("Crate"), std::string::npos);
    EXPECT_EQ(text.find("Ghost"), std::string::npos);
    // The rows are the shown objects of the frame, emptied at its end.
    EXPECT_TRUE(harness.editor.shownObjects.empty());

    // Crate is outside category 1 and Ghost is in no category at all, so finding both shows that
    // the Selected tab goes by the mark alone.
    Object("Crate").selected = true;
    Object("Ghost").selected = true;
    ASSERT_TRUE(harness.Click("GameObject List", {"ObjectListTabs", "Selected"}));
    EXPECT_TRUE(harness.editor.selectedTab);
    text = harness.Draw();
    EXPECT_NE(text.find(Row(Object("Crate"))), std::string::npos);
    EXPECT_NE(text.find(Row(Object("Ghost"))), std::string::npos);
    // Ball belongs to the current category but is unmarked, so it must be missing here.
    EXPECT_EQ(text.find(Row(Object("Ball"))), std::string::npos);
    ASSERT_TRUE(harness.Click("GameObject List", {"ObjectListTabs", "Layer"}));
    EXPECT_FALSE(harness.editor.selectedTab);
}

TEST_F(ObjectListTest, RowsPrintTheWhole64BitIdWithAtLeastFourDigits)
{
    EditorCategory() = 4; // only "Rock"
    GameObject& rock = Object("Rock");
    struct Case
    {
        std::uint64_t id;
        const char* row;
    };
    // The ids cover padding (7 becomes 0007), five digits left uncut, a value above 32 bits (2^40
    // + 3 would print as 0003 if truncated) and the largest id, which would print as -1 if taken
    // as signed.
    const Case cases[] = {{7, "(0007)  Rock"},
                          {12345, "(12345)  Rock"},
                          {(1ull << 40) + 3, "(1099511627779)  Rock"},
                          {~0ull, "(18446744073709551615)  Rock"}};
    for (const Case& c : cases)
    {
        rock.id = c.id;
        EXPECT_NE(harness.Draw().find(c.row), std::string::npos) << c.row;
    }
}

TEST_F(ObjectListTest, AClickInspectsTheRowAndASecondClickMovesTheCameraToIt)
{
    EditorCategory() = 1;
    GameObject& ball = Object("Ball");
    auto& options = harness.world.cameraOptions->options;
    // Emptied so that the sizes checked below count only what the clicks add.
    options.clear();

    ASSERT_TRUE(harness.Click("GameObject List/", Row(ball)));
    EXPECT_EQ(harness.editor.Inspected(), &ball);
    EXPECT_TRUE(options.empty());

    ASSERT_TRUE(harness.Click("GameObject List/", Row(ball)));
    ASSERT_EQ(options.size(), 1u);
    EXPECT_TRUE(options[0].usePosition);
    // The request carries a position and leaves the other camera settings unused.
    EXPECT_FALSE(options[0].useZoom || options[0].useBorder || options[0].useSpeed || options[0].useHeight);
    EXPECT_FLOAT_EQ(options[0].positionX, -300.0f);
    EXPECT_FLOAT_EQ(options[0].positionY, 200.0f);

    // A HUD object is inspected but never focused.
    GameObject& badge = Object("Badge");
    options.clear();
    ASSERT_TRUE(harness.Click("GameObject List/", Row(badge)));
    // The second click matters: a first click adds no camera request even for Ball, so one click
    // would prove nothing about the HUD object.
    ASSERT_TRUE(harness.Click("GameObject List/", Row(badge)));
    EXPECT_EQ(harness.editor.Inspected(), &badge);
    EXPECT_TRUE(options.empty());
}

TEST_F(ObjectListTest, SelectAllMarksTheListedObjectsOnlyAndDeselectAllClearsTheSelectedTab)
{
    EditorCategory() = 0;
    ASSERT_TRUE(harness.Click("GameObject List", "Select All"));
    // Compared for the whole scene, so both a listed object left unmarked and an unlisted one
    // marked by mistake fail.
    for (GameObject* object : harness.Scene().objects)
        EXPECT_EQ(object->selected, MatchesEditorCategory(object)) << object->Name().str();
    EXPECT_NE(harness.Draw().find("SELECTED!"), std::string::npos);
    // The confirmation fades out over 2.5 s of drawn frames.
    for (int i = 0; i < 80; ++i)
        harness.Draw();
    EXPECT_EQ(harness.Draw().find("SELECTED!"), std::string::npos);

    Object("Ball").selected = true; // not of the category, but marked
    ASSERT_TRUE(harness.Click("GameObject List", {"ObjectListTabs", "Selected"}));
    // Ball is in category 1 while category 0 is chosen, so clearing by category would leave it
    // marked.
    ASSERT_TRUE(harness.Click("GameObject List", "Deselect All"));
    for (GameObject* object : harness.Scene().objects)
        EXPECT_FALSE(object->selected) << object->Name().str();
}

TEST_F(ObjectListTest, ALayerSwitchedOffHidesItsOrdersWhichKeepTheirOwnStates)
{
    ManagerSpriteLayers* layers = SpriteLayersManager();
    ASSERT_NE(layers, nullptr);
    // The two orders start with opposite states, so a layer switch that overwrote them with one
    // value would show.
    layers->GetOrder(1, 3).enabled = true;
    layers->GetOrder(1, 5).enabled = false;
    ASSERT_TRUE(harness.Click("GameObject List", "Midground"));
    std::string text = harness.Draw();

    // A disabled order still has its row while its layer is on, so both are listed.
    EXPECT_NE(text.find("3 - Midground"), std::string::npos);
    EXPECT_NE(text.find("5 - Midground"), std::string::npos);

    // Dear ImGui does not display label text after "##", but it still counts for the id, which
    // keeps this switch apart from the "Midground" item clicked above.
    ASSERT_TRUE(harness.Click("GameObject List", "##Midground"));
    EXPECT_FALSE(layers->GetLayer(1)->enabled);
    text = harness.Draw();
    EXPECT_EQ(text.find("3 - Midground"), std::string::npos);

    ASSERT_TRUE(harness.Click("GameObject List", "##Midground"));
    EXPECT_TRUE(layers->GetLayer(1)->enabled);
    // Order 5 must still be off here for the click to turn it on. Had switching the layer back on
    // enabled its orders, this click would turn order 5 off and the next check would fail.
    ASSERT_TRUE(harness.Click("GameObject List", "5 - Midground"));
    EXPECT_TRUE(layers->GetOrder(1, 5).enabled);
    EXPECT_TRUE(layers->GetOrder(1, 3).enabled);
}

TEST_F(ObjectListTest, TheCategoryComboChoosesWhatIsListed)
{
    ASSERT_TRUE(harness.Choose("GameObject List", "##SelectLayer", "Background"));
    // Category 4 is the one that lists Rock, while Crate is only in 0 and 2.
    EXPECT_EQ(EditorCategory(), 4);
    const std::string text = harness.Draw();
    EXPECT_NE(text.find(Row(Object("Rock"))), std::string::npos);
    EXPECT_EQ(text.find(Row(Object("Crate"))), std::string::npos);
}

} // namespace
} // namespace Vesk
