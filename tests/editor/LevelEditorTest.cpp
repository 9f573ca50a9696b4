// The level editor window: palettes, creating, stamping, undoing, the sheet frame controls, saving and
// auto-saving, and what it lets go of at a scene change.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/LevelEditorWindow.hpp"
#include "editor/SystemEditor.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSheet.hpp"
#include "support/EditorHarness.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::EditorHarness;

// Fixture of the tests below. Each test builds its own harness from the editor archetypes and
// level, so objects, palettes and selection start afresh. The helpers act through the drawn window
// and the mouse as a user would, and the tests then read the window's own fields to see what came
// of it.
class LevelEditorTest : public ::testing::Test
{
protected:
    LevelEditorTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use the
        // world and the window without checking them again.
        ASSERT_TRUE(harness.world.ready);
        window = dynamic_cast<LevelEditorWindow*>(Gui_Window::GetRegistry().at("LevelEditorWindow"));
        ASSERT_NE(window, nullptr);
        window->position = ImVec2(900, 200);
        window->open = true;
        // The category is reached through a free function and not through the window, and some
        // tests leave it at 1 or 3; every test starts from 0, the tile editor.
        EditorCategory() = 0;
    }

    // The names in a palette, in palette order. An entry whose archetype has been deleted reads
    // "<gone>", which keeps it apart from an archetype whose name is empty.
    std::vector<std::string> Names(LevelEditorWindow::Palette palette) const
    {
        std::vector<std::string> names;
        for (const ObjectRef& entry : window->palettes[palette])
            names.push_back(entry.Get() ? entry.Get()->Name().str() : "<gone>");
        return names;
    }
    // Clicks entry index of the list shown in the window.
    bool ChooseEntry(int index, const std::string& label)
    {
        // Rebuilds the ID that ImGui gives an entry: the index is hashed onto the list window's ID
        // as PushID(index) does, then the label onto that. Both have to match, so the right label
        // at the wrong index is not found.
        const auto at = harness.LocateId("LevelEditorWindow/", [&](ImGuiWindow& list) {
            return ImHashStr(label.c_str(), 0, ImHashData(&index, sizeof index, list.ID));
        });
        if (at)
            harness.gui.Click(at->x, at->y, harness.Body());
        // True says only that the entry was found and clicked; whether the selection followed is
        // for the test to check.
        return at.has_value();
    }
    // New objects are appended to the scene, so the one at the back is the newest. The list must
    // not be empty.
    GameObject* Last() const { return harness.Scene().objects.back(); }
    static glm::vec2 Position(GameObject& object) { return object.GetComponent<Transform>()->position; }
    void StampAt(glm::vec2 point)
    {
        // The cursor's world position is set before the click, since the stamp is placed where the
        // cursor is at that moment. Button 1 is the right one.
        CursorWorldPosition() = point;
        harness.ClickNowhere(1);
    }
    // Creates a floating object from the palette entry; answers it.
    GameObject* Create()
    {
        const std::size_t before = harness.Scene().objects.size();
        EXPECT_TRUE(harness.Click("LevelEditorWindow", "Create"));
        // The count tells a new object from one that was already last. It grows even when a
        // floating object is replaced, because the old one is only marked dead and stays in the
        // list until a game frame runs.
        return harness.Scene().objects.size() > before ? Last() : nullptr;
    }
    std::string LevelFile() const
    {
        const SerialSystem& serial = harness.world.Logic().Serial();
        // The two parts are joined as they are, so the folder has to end in its separator.
        return serial.Folder() + serial.levelFile.str();
    }

    EditorHarness harness;
    // Owned by the window registry and only borrowed here; set in SetUp, once the harness exists.
    LevelEditorWindow* window = nullptr;
};

TEST_F(LevelEditorTest, ThePalettesSortTheShownArchetypesByEditorTag)
{
    // The palettes are filled when the window is drawn, so one draw has to come before they are
    // read.
    harness.Draw();
    EXPECT_TRUE(window->collected);
    using P = LevelEditorWindow;
    EXPECT_EQ(Names(P::StaticPlatform), (std::vector<std::string>{"Stone", "Crate"}));
    // "Crate" stands here and among the static platforms: an archetype goes into the palette of
    // each of its tags.
    EXPECT_EQ(Names(P::Foreground), std::vector<std::string>{"Crate"});
    EXPECT_EQ(Names(P::Character), std::vector<std::string>{"Ball"});
    // The second lighting archetype has an empty name; it is listed all the same, and a later test
    // picks it as entry 1.
    EXPECT_EQ(Names(P::Lighting), (std::vector<std::string>{"Lamp", ""}));
    EXPECT_EQ(Names(P::Interface), (std::vector<std::string>{"Badge", "Switch"}));
    EXPECT_EQ(Names(P::Background), std::vector<std::string>{"Rock"});
    for (P::Palette empty : {P::NonstaticPlatform, P::Environmental, P::Midground, P::Audio})
        EXPECT_TRUE(window->palettes[empty].empty()) << empty;
    EXPECT_EQ(window->archetypes.size(), harness.Scene().archetypes.size());
}

TEST_F(LevelEditorTest, NothingIsCreatedBeforeAListIsShownAndTheLastListShownKeepsTheSelection)
{
    EditorCategory() = 3; // no midground archetypes: no list
    harness.Draw();
    EXPECT_EQ(window->selectedArchetype.Get(), nullptr);
    EXPECT_FALSE(harness.Locate("LevelEditorWindow", "Create"));

    ASSERT_TRUE(harness.Choose("LevelEditorWindow", "##EditorOptions", "Tile Editor"));
    EXPECT_EQ(EditorCategory(), 0);
    EXPECT_EQ(window->selectedArchetype.Get()->Name().str(), "Stone"); // showing the list selects its entry
    ASSERT_TRUE(ChooseEntry(1, "Crate"));
    EXPECT_EQ(window->selectedArchetype.Get()->Name().str(), "Crate");

    // The midground has no list to show, so nothing replaces the selection: "Crate" stays chosen
    // and can still be created from here.
    ASSERT_TRUE(harness.Choose("LevelEditorWindow", "##EditorOptions", "MidGround Editor"));
    EXPECT_EQ(window->selectedArchetype.Get()->Name().str(), "Crate");
    EXPECT_TRUE(harness.Locate("LevelEditorWindow", "Create"));

    EditorCategory() = 0;
    ASSERT_TRUE(harness.Choose("LevelEditorWindow", " ", "Nonstatic Platforms"));
    // The heading proves that the other palette is the one on show; being empty, it leaves the
    // selection alone too.
    EXPECT_NE(harness.Draw().find("NonStatic Options"), std::string::npos);
    EXPECT_EQ(window->selectedArchetype.Get()->Name().str(), "Crate");
}

TEST_F(LevelEditorTest, AChosenIndexBeyondARecollectedPaletteShowsItsFirstEntry)
{
    harness.Draw();
    // The palette holds two entries, so 7 lies past its end. The next draw has to put the index
    // back to 0 before it is used to look up an entry.
    window->chosen[LevelEditorWindow::StaticPlatform] = 7;
    harness.Draw();
    EXPECT_EQ(window->chosen[LevelEditorWindow::StaticPlatform], 0);
    EXPECT_EQ(window->selectedArchetype.Get()->Name().str(), "Stone");
}

TEST_F(LevelEditorTest, CreateFloatsACopyThatUndoRemovesAndStampsThatUndoRemovesOneByOne)
{
    harness.Draw();
    ASSERT_TRUE(ChooseEntry(1, "Crate"));
    GameObject* floating = Create();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating->Name().str(), "Crate");
    EXPECT_EQ(floating->ArchetypeName().str(), "Crate");
    EXPECT_TRUE(floating->started);
    EXPECT_EQ(window->FloatingObject(), floating);
    // The floating object takes the cursor's position when the window is drawn, not when the
    // cursor moves.
    CursorWorldPosition() = glm::vec2(-650.0f, 120.0f);
    harness.Draw();
    EXPECT_EQ(Position(*floating), glm::vec2(-650.0f, 120.0f));

    // Nothing has been stamped yet, so the last object created is the floating one itself; undoing
    // it ends the placement as well.
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "Undo Creation"));
    EXPECT_TRUE(floating->dead);
    EXPECT_EQ(window->FloatingObject(), nullptr);
    EXPECT_FALSE(harness.Locate("LevelEditorWindow", "Undo Creation"));

    floating = Create();
    ASSERT_NE(floating, nullptr);
    StampAt({-700.0f, 30.0f});
    GameObject* first = Last();
    StampAt({-800.0f, 30.0f});
    GameObject* second = Last();
    EXPECT_EQ(Position(*first), glm::vec2(-700.0f, 30.0f));
    EXPECT_EQ(Position(*second), glm::vec2(-800.0f, 30.0f));
    EXPECT_TRUE(second->started);

    // Undo takes back the latest stamp only. The floating copy stays for more stamping, and the
    // button goes although the first stamp still stands, for just one creation is remembered.
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "Undo Creation"));
    EXPECT_TRUE(second->dead);
    EXPECT_FALSE(first->dead);
    EXPECT_FALSE(floating->dead);
    EXPECT_EQ(window->FloatingObject(), floating);
    EXPECT_FALSE(harness.Locate("LevelEditorWindow", "Undo Creation"));

    // The double click drops the floating copy: it is marked dead and placement ends, while what
    // was stamped stays.
    harness.DoubleClickNowhere();
    EXPECT_TRUE(floating->dead);
    EXPECT_EQ(window->FloatingObject(), nullptr);
    EXPECT_FALSE(first->dead);
}

TEST_F(LevelEditorTest, StampingATileArchetypeFillsTheCellOfItsMap)
{
    harness.Draw(); // "Stone" selected
    ASSERT_NE(Create(), nullptr);
    // The cells are 100 units wide and the name carries column and row: x 310 falls in column 3
    // and y 20 in row 0, giving "Stone3x0" at (300, 0). Likewise x -1000 gives column -10.
    StampAt({310.0f, 20.0f});
    EXPECT_EQ(Last()->Name().str(), "Stone3x0");
    EXPECT_EQ(Position(*Last()), glm::vec2(300.0f, 0.0f));
    StampAt({-1000.0f, 20.0f}); // beyond the map: still on its grid
    EXPECT_EQ(Last()->Name().str(), "Stone-10x0");
}

TEST_F(LevelEditorTest, AnotherCreateReplacesTheFloatingObject)
{
    harness.Draw();
    GameObject* first = Create();
    GameObject* second = Create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first object can still be read here because no game frame has run since it was marked
    // dead.
    EXPECT_TRUE(first->dead);
    EXPECT_EQ(window->FloatingObject(), second);
}

TEST_F(LevelEditorTest, AnArchetypeWithoutANameCreatesNothing)
{
    EditorCategory() = 1;
    ASSERT_TRUE(harness.Choose("LevelEditorWindow", " ", "Lighting"));
    ASSERT_TRUE(ChooseEntry(1, ""));
    ASSERT_TRUE(window->selectedArchetype.Get()->Name().empty());
    const std::size_t objects = harness.Scene().objects.size();
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "Create"));
    EXPECT_EQ(harness.Scene().objects.size(), objects);
    EXPECT_EQ(window->FloatingObject(), nullptr);
    EXPECT_FALSE(harness.Locate("LevelEditorWindow", "Undo Creation"));
    // A right click after the failed "Create" shows that no placement was begun either.
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(LevelEditorTest, ASceneChangeEndsPlacementAndForgetsWhatBelongedToTheScene)
{
    harness.Draw();
    GameObject* floating = Create();
    ASSERT_NE(floating, nullptr);
    // The flag is shared with the object and outlives it. Once the frame below has deleted the
    // object, the pointer may no longer be followed, and only this copy can tell what happened.
    const std::shared_ptr<bool> alive = floating->alive;
    RequestScene(Hash_String("Restart"));
    // The request is carried out by the next game frame, not by the call itself.
    harness.world.Frame();
    EXPECT_FALSE(window->open);
    EXPECT_FALSE(*alive) << "marked dead as the scene changed, and deleted by the game logic";
    EXPECT_EQ(window->FloatingObject(), nullptr);
    EXPECT_EQ(window->lastCreated.Get(), nullptr);
    EXPECT_EQ(window->selectedArchetype.Get(), nullptr);
    EXPECT_FALSE(window->collected);

    // Opened again while the level reloads and after it: nothing of the old scene is used.
    EditorOpen() = true;
    window->open = true;
    harness.Draw();
    // Waits for the load to end and for an object of the level to be there, so the palettes are
    // then read from the new scene's archetypes.
    ASSERT_TRUE(harness.world.FramesUntil([&] { return !harness.world.Logic().Serial().LoadPending() && harness.Find("Crate2"); }));
    harness.world.Frame();
    harness.Draw();
    EXPECT_EQ(Names(LevelEditorWindow::StaticPlatform), (std::vector<std::string>{"Stone", "Crate"}));
    const std::size_t objects = harness.Scene().objects.size();
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(LevelEditorTest, AnObjectDeletedElsewhereEndsPlacementAndLeavesNothingToUndo)
{
    harness.Draw();
    ASSERT_TRUE(ChooseEntry(1, "Crate"));
    GameObject* floating = Create();
    ASSERT_NE(floating, nullptr);
    // Deleted from the inspector, and gone at the next game frame.
    harness.editor.Inspect(floating);
    ASSERT_TRUE(harness.Click("Inspector", "##ASK"));
    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    // The game frame deletes the object and the draw after it lets the window notice. From here on
    // the pointer dangles, so only the window's own state is checked.
    harness.world.Frame();
    harness.Draw();
    EXPECT_EQ(window->FloatingObject(), nullptr);
    EXPECT_FALSE(window->placing);
    EXPECT_FALSE(harness.Locate("LevelEditorWindow", "Undo Creation"));
    const std::size_t objects = harness.Scene().objects.size();
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(LevelEditorTest, TheWheelAndThePickerLeaveASheetAloneThatHasNoTextureOrNoCells)
{
    harness.Draw(); // "Stone": a 2 by 2 sheet, no texture without GL
    GameObject* floating = Create();
    ASSERT_NE(floating, nullptr);
    auto* sheet = floating->GetComponent<SpriteSheet>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "ScrollWheel Frame change"));
    EXPECT_TRUE(window->wheelFrames);
    EXPECT_FALSE(CanPickFrames(*sheet));
    harness.gui.Wheel(-1.0f, harness.Body());
    EXPECT_EQ(sheet->frame, 0u);
    *sheet->rows = 0;
    // With zero rows the sheet has no cells to step through. The wheel is turned both ways, and
    // neither the frame nor the property that mirrors it may move from 0.
    harness.gui.Wheel(1.0f, harness.Body());
    harness.gui.Wheel(-3.0f, harness.Body());
    EXPECT_EQ(sheet->frame, 0u);
    EXPECT_EQ(*sheet->frameProperty, 0u);
}

TEST_F(LevelEditorTest, PickerButtonsAreHalfACellAtMost128PixelsKeepingTheirShape)
{
    struct Case
    {
        int width, height;
        unsigned rows, columns;
        ImVec2 size;
    };
    // In 2048 by 512 with 2 rows and 4 columns a cell is 512 by 256, its half 256 by 128, and
    // scaling the longer side to 128 gives 128 by 64. A 100 pixel sheet in thirds gives 16, the
    // fraction dropped; zero rows and columns count as one.
    const Case cases[] = {{1024, 512, 2, 4, {128, 128}}, {2048, 512, 2, 4, {128, 64}}, {256, 256, 4, 4, {32, 32}},
                          {512, 4096, 2, 1, {32, 128}},  {100, 100, 3, 3, {16, 16}},  {64, 64, 0, 0, {32, 32}}};
    for (const Case& c : cases)
    {
        const ImVec2 size = PickerButtonSize(c.width, c.height, c.rows, c.columns);
        EXPECT_EQ(size.x, c.size.x) << c.width << "x" << c.height << " " << c.rows << "x" << c.columns;
        EXPECT_EQ(size.y, c.size.y) << c.width << "x" << c.height << " " << c.rows << "x" << c.columns;
    }
}

TEST_F(LevelEditorTest, SaveWritesTheLevelWithoutTheFloatingObject)
{
    harness.Draw();
    ASSERT_TRUE(ChooseEntry(1, "Crate"));
    ASSERT_NE(Create(), nullptr);
    // The old file is removed first, so a file found afterwards can only come from this save.
    std::filesystem::remove(LevelFile());
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "Save"));
    // The file is written by a task of the serial system; reading before it is done could find no
    // file or half of one.
    harness.world.Logic().Serial().WaitForTasks();
    std::ifstream file(LevelFile());
    ASSERT_TRUE(file.good());
    const nlohmann::json level = nlohmann::json::parse(file);
    int crates = 0;
    for (const nlohmann::json& element : level.at("Scene"))
        crates += element.value("Archetype", "") == "Crate";
    EXPECT_EQ(crates, 2); // "Crate" and "Crate2"

    // The automatic save leaves it out as well.
    std::filesystem::remove(LevelFile());
    window->autoSave = true;
    // Less than one frame's time is left, so the next draw runs the timer out and saves.
    window->autoSaveTimer = 0.01f;
    harness.Draw();
    harness.world.Logic().Serial().WaitForTasks();
    std::ifstream again(LevelFile());
    ASSERT_TRUE(again.good());
    crates = 0;
    const nlohmann::json saved = nlohmann::json::parse(again);
    for (const nlohmann::json& element : saved.at("Scene"))
        crates += element.value("Archetype", "") == "Crate";
    EXPECT_EQ(crates, 2);
}

TEST_F(LevelEditorTest, WhatIsBuiltAndSavedComesBackWhenTheLevelIsLoadedAgain)
{
    harness.Draw(); // "Stone" selected
    ASSERT_NE(Create(), nullptr);
    StampAt({310.0f, 20.0f}); // the empty middle cell of the map
    ASSERT_TRUE(ChooseEntry(1, "Crate"));
    ASSERT_NE(Create(), nullptr);
    StampAt({-800.0f, 120.0f});
    // Were the floating crate saved, it would come back as a fourth crate at (900, 900) in the
    // list compared below.
    CursorWorldPosition() = glm::vec2(900.0f, 900.0f); // the floating crate, left out of the file
    harness.Draw();
    // The inspector's edits: a renamed object, one deleted, one switched off.
    GameObject* crate2 = harness.Find("Crate2");
    ASSERT_NE(crate2, nullptr);
    harness.editor.Inspect(crate2);
    ASSERT_TRUE(harness.Type("Inspector", "##Name", "Crate3"));
    // Switches off the component at index 1; the next line makes sure that the click hit that one.
    ASSERT_TRUE(harness.Click("Inspector", "##1"));
    ASSERT_FALSE(crate2->components[1]->IsEnabled());
    harness.Find("Rock")->dead = true;
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "Save"));
    harness.world.Logic().Serial().WaitForTasks();

    RequestScene(Hash_String("Restart"));
    // This frame has to run before the wait: until the request is taken up no load is pending and
    // the old scene still has its "Crate", so the condition would hold at once and the old objects
    // would be checked.
    harness.world.Frame();
    ASSERT_TRUE(harness.world.FramesUntil([&] { return !harness.world.Logic().Serial().LoadPending() && harness.Find("Crate"); }));
    std::vector<glm::vec2> crates;
    for (GameObject* object : harness.Scene().objects)
    {
        // Compared by archetype and not by name, so the crate renamed "Crate3" is counted too. The
        // positions are also expected in the order in which the objects were saved.
        if (object->ArchetypeName() == Hash_String("Crate"))
            crates.push_back(Position(*object));
    }
    EXPECT_EQ(crates, (std::vector<glm::vec2>{{0.0f, 0.0f}, {300.0f, 0.0f}, {-800.0f, 120.0f}}));
    GameObject* renamed = harness.Find("Crate3");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(harness.Find("Crate2"), nullptr);
    ASSERT_EQ(renamed->components.size(), 3u);
    EXPECT_TRUE(renamed->components[0]->IsEnabled());
    EXPECT_FALSE(renamed->components[1]->IsEnabled());
    EXPECT_EQ(harness.Find("Rock"), nullptr);
    GameObject* stone = harness.Find("Stone3x0");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(Position(*stone), glm::vec2(300.0f, 0.0f));
    EXPECT_NE(harness.Find("Stone2x0"), nullptr);
    EXPECT_NE(harness.Find("Stone4x0"), nullptr);
}

TEST_F(LevelEditorTest, AutoSaveFirstSavesAfter15SecondsOfDrawnWindowThenEvery900)
{
    ASSERT_TRUE(harness.Click("LevelEditorWindow", "AutoSave"));
    EXPECT_TRUE(window->autoSave);
    std::filesystem::remove(LevelFile());
    auto saved = [&] {
        // A save that has been started must be finished before the file is looked for, or a late
        // one would pass for none.
        harness.world.Logic().Serial().WaitForTasks();
        return std::filesystem::exists(LevelFile());
    };
    const auto body = harness.Body();
    // 15 s of frames at 1/30 s, less a little for the frames the click itself took.
    while (window->autoSaveTimer > 0.1f)
        harness.gui.Frame(body);
    EXPECT_FALSE(saved());
    // The loop above stops with 0.1 s or a little less to go, which is at most three or four
    // frames of 1/30 s. Four frames pass zero, and the few left over after the reset to 900 keep
    // the timer above 899.8.
    for (int i = 0; i < 4; ++i)
        harness.gui.Frame(body);
    EXPECT_TRUE(saved());
    EXPECT_GT(window->autoSaveTimer, 899.8f);

    // The timer keeps its value while auto-save is off, while the window is closed and while the editor
    // is closed; it runs on once all three are back.
    std::filesystem::remove(LevelFile());
    // Half a second is 15 frames. Each pause below lasts 30, so a timer that went on running in
    // just one of them would reach zero and save.
    window->autoSaveTimer = 0.5f;
    window->autoSave = false;
    for (int i = 0; i < 30; ++i)
        harness.gui.Frame(body);
    window->autoSave = true;
    // Auto-save is on again before the window closes, and the window is open again before the
    // editor closes, so each pause has a single cause.
    window->open = false;
    for (int i = 0; i < 30; ++i)
        harness.gui.Frame(body);
    window->open = true;
    EditorOpen() = false;
    for (int i = 0; i < 30; ++i)
        harness.gui.Frame(body);
    EXPECT_FLOAT_EQ(window->autoSaveTimer, 0.5f);
    EXPECT_FALSE(saved());
    EditorOpen() = true;
    // One frame more than the 15 that are left, so that rounding cannot keep the timer just above
    // zero.
    for (int i = 0; i < 16; ++i)
        harness.gui.Frame(body);
    EXPECT_TRUE(saved());
}

} // namespace
} // namespace Vesk
