// The "Inspector": renaming, switching components, adding and removing them, deleting, copying and
// stamping (onto tile maps), saving without the floating copy, picking in the scene, and the "Selected
// Options" window.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/EventSystem.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/ManagerCamera.hpp"
#include "render/SpriteSheet.hpp"
#include "render/SpriteSpine.hpp"
#include "support/EditorHarness.hpp"
#include "EditorScene.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::EditorHarness;
using Vesk::Test::ImGuiHarness;
using json = nlohmann::json;

// Each test gets its own game world and editor from the harness and works the windows by their
// labels, as a user would. Edits made through a window take effect in the editor's frame, but an
// object marked dead stays in the scene until the game logic runs. Tests that need it gone
// therefore call GameFrame, and those that still read it do not.
class InspectorTest : public ::testing::Test
{
protected:
    InspectorTest() : harness(Vesk::Test::EditorArchetypes(), Vesk::Test::EditorLevel()) {}
    // A fatal failure in SetUp keeps the test body from running, so no test works on a world that
    // did not load.
    void SetUp() override { ASSERT_TRUE(harness.world.ready); }

    GameObject& Object(const char* name)
    {
        GameObject* object = harness.Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    // The objects of the shown scene with that name and not marked dead.
    int Count(const char* name) const
    {
        // Dead objects stay in this list until the game logic deletes them, so they must be
        // filtered out by their flag.
        const auto& objects = harness.Scene().objects;
        return static_cast<int>(std::count_if(objects.begin(), objects.end(), [&](const GameObject* object) {
            return object->Name() == Hash_String(name) && !object->dead;
        }));
    }
    // New objects are appended to the scene, so this is the newest copy or stamp as long as
    // nothing else has been added since.
    GameObject* Last() const { return harness.Scene().objects.back(); }
    static glm::vec2 Position(GameObject& object) { return object.GetComponent<Transform>()->position; }

    // Inspects the object and copies it; answers the floating copy.
    GameObject* CopyOf(const char* name)
    {
        harness.editor.Inspect(&Object(name));
        // The scene can refuse a copy. The count tells the two cases apart; without it Last would
        // answer some older object.
        const std::size_t before = harness.Scene().objects.size();
        EXPECT_TRUE(harness.Click("Inspector", "Copy"));
        return harness.Scene().objects.size() > before ? Last() : nullptr;
    }
    // A right click over no window with the cursor at the world point.
    void StampAt(glm::vec2 point)
    {
        // The world position is set before the click, because the stamp is placed where the cursor
        // is when the click is handled.
        CursorWorldPosition() = point;
        harness.ClickNowhere(1);
    }
    // One game frame followed by one editor frame, as the game runs them.
    void GameFrame()
    {
        // The order matters: what the editor does in its draw reaches the game logic only in the
        // next call, so some tests need more than one.
        harness.world.Frame();
        harness.Draw();
    }

    EditorHarness harness;
};

TEST_F(InspectorTest, WithoutAnInspectedObjectItSaysSo)
{
    EXPECT_NE(harness.Draw().find("No Object Selected"), std::string::npos);
    harness.editor.Inspect(&Object("Crate"));
    // DrawnText reads the last drawn frame. The comma operator draws a new one first, because
    // inspecting an object does not by itself change what is on screen.
    const std::string text = ImGuiHarness::DrawnText("Inspector"), shown = (harness.Draw(), ImGuiHarness::DrawnText("Inspector"));
    EXPECT_EQ(shown.find("No Object Selected"), std::string::npos);
    EXPECT_NE(shown.find("Ask for confirmation on delete?"), std::string::npos);
}

TEST_F(InspectorTest, TheNameChangesOnlyWhenEnterIsPressed)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    // The last argument leaves out the Enter key. The text is typed, but neither this nor the
    // following frame may commit it.
    ASSERT_TRUE(harness.Type("Inspector", "##Name", "Box", false));
    EXPECT_EQ(crate.Name().str(), "Crate");
    harness.Draw();
    EXPECT_EQ(crate.Name().str(), "Crate");
    ASSERT_TRUE(harness.Type("Inspector", "##Name", "Box"));
    EXPECT_EQ(crate.Name(), Hash_String("Box"));
    EXPECT_EQ(crate.Name().str(), "Box");
    // An emptied field keeps the name: the level loader drops an object without one.
    ASSERT_TRUE(harness.Type("Inspector", "##Name", ""));
    EXPECT_EQ(crate.Name().str(), "Box");
}

TEST_F(InspectorTest, EachComponentHasItsEnabledBoxAndItsPanel)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    const std::string text = (harness.Draw(), ImGuiHarness::DrawnText("Inspector"));
    // The headers are numbered by position from 0, and the enabled boxes use the same number, so
    // "##1" below belongs to components[1].
    for (std::size_t i = 0; i < crate.components.size(); ++i)
    {
        const std::string header = std::to_string(i) + ". ";
        EXPECT_NE(text.find(header), std::string::npos) << header;
    }
    // A click flips the flag of this one component; component 0 is checked to show that it does
    // not reach its neighbours.
    ASSERT_TRUE(harness.Click("Inspector", "##1"));
    EXPECT_FALSE(crate.components[1]->IsEnabled());
    EXPECT_TRUE(crate.components[0]->IsEnabled());
    ASSERT_TRUE(harness.Click("Inspector", "##1"));
    EXPECT_TRUE(crate.components[1]->IsEnabled());
}

TEST_F(InspectorTest, CreateAddsTheChosenComponentStartedAndNothingWithoutAChoice)
{
    GameObject& rock = Object("Rock");
    harness.editor.Inspect(&rock);
    const std::size_t before = rock.components.size();
    // Nothing has been chosen yet, so the button must leave the object unchanged.
    ASSERT_TRUE(harness.Click("Inspector", "Create"));
    EXPECT_EQ(rock.components.size(), before);

    struct Case
    {
        const char* entry;
        const char* type;
    };
    // The entry is the text in the list, the type is what the created component calls itself. They
    // can differ: "Spine" creates an AnimationSpine.
    const Case cases[] = {{"Transform", "Transform"},
                          {"Sprite Sheet", "SpriteSheet"},
                          {"Spine", "AnimationSpine"},
                          {"Rigid Body", "RigidBody"},
                          {"Rectangle Collider", "Rectangle"},
                          {"CamFollow", "CamFollow"},
                          {"Animation", "AnimationSequence"},
                          {"Emitter", "Emitter"},
                          {"Light", "Light"},
                          {"Moving Platform", "MovingPlatformBehavior"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(harness.Choose("Inspector", "##AddComp", c.entry));
        // Counted anew for each case, because the additions of earlier cases stay on the object.
        const std::size_t count = rock.components.size();
        ASSERT_TRUE(harness.Click("Inspector", "Create"));
        // A new component goes to the end, so back() below is the right one only if the count
        // really grew.
        ASSERT_EQ(rock.components.size(), count + 1);
        EXPECT_EQ(rock.components.back()->GetTypeName().str(), c.type);
        EXPECT_EQ(rock.components.back()->GetOwner(), &rock);
    }
    // The additions are attached and updated with the object in the game's frames.
    for (int i = 0; i < 3; ++i)
        GameFrame();
}

TEST_F(InspectorTest, ARemovedComponentLeavesItsObjectEndsItsListenersAndIsDeletedSafely)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    // The remove list names its entries by position and type, such as "2. RigidBody", so the
    // position is looked up here. The search ends only at a match, so the crate must have a body.
    std::size_t body = 0;
    while (crate.components[body]->GetName() != RigidBody::Family())
        ++body;
    const std::size_t before = crate.components.size();

    GameFrame(); // the body posts its registration for the next step
    ASSERT_TRUE(harness.Choose("Inspector", "##RemoveComp", std::to_string(body) + ". RigidBody"));
    ASSERT_TRUE(harness.Click("Inspector", "Remove"));
    EXPECT_EQ(crate.components.size(), before - 1);
    EXPECT_EQ(crate.GetComponent<RigidBody>(), nullptr);
    // The registrations queued before the removal reach nothing; the physics step and every later frame
    // run without it (the sanitizer run shows nothing touches it after it is gone).
    for (int i = 0; i < 4; ++i)
        GameFrame();

    // A removed key-press cause hears no key from the end of the editor frame on.
    GameObject& lever = Object("Switch");
    harness.editor.Inspect(&lever);
    // Taken before the removal, as the baseline: once the bus has run, exactly one listener fewer
    // may be left.
    const std::size_t keyListeners = EventSystem::Instance()->ObjectListenerCount(MessageType::Input);
    ASSERT_TRUE(harness.Choose("Inspector", "##RemoveComp", "1. ActionLogic"));
    ASSERT_TRUE(harness.Click("Inspector", "Remove"));
    harness.world.Press(69);
    GameFrame();
    GameFrame(); // the key is delivered, and the removed listener dropped, at this frame's bus update
    EXPECT_EQ(EventSystem::Instance()->ObjectListenerCount(MessageType::Input), keyListeners - 1);

    // Siblings that kept the removed one look again: a sheet without its Transform holds none.
    GameObject& stone = Object("Stone2x0");
    harness.editor.Inspect(&stone);
    auto* sheet = stone.GetComponent<SpriteSheet>();
    ASSERT_NE(sheet, nullptr);
    // The sheet keeps a pointer to its Transform. It has to be set first, or the null check after
    // the removal would prove nothing.
    ASSERT_EQ(sheet->transform, stone.GetComponent<Transform>());
    std::size_t transform = 0;
    while (stone.components[transform]->GetName() != Transform::Family())
        ++transform;
    ASSERT_TRUE(harness.Choose("Inspector", "##RemoveComp", std::to_string(transform) + ". Transform"));
    ASSERT_TRUE(harness.Click("Inspector", "Remove"));
    // The pointer is already null after the click, before any game frame runs, so the sheet has no
    // chance to use the removed Transform.
    EXPECT_EQ(sheet->transform, nullptr);
    for (int i = 0; i < 4; ++i)
        GameFrame();
}

TEST_F(InspectorTest, TheRemoveChoiceIsForgottenWhenAnotherObjectIsInspected)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    // A choice is made on the crate but not carried out. If it outlived the change of object,
    // Remove would take the rock's component 0.
    ASSERT_TRUE(harness.Choose("Inspector", "##RemoveComp", "0. " + crate.components[0]->GetName().str()));
    GameObject& rock = Object("Rock");
    harness.editor.Inspect(&rock);
    const std::size_t before = rock.components.size();
    ASSERT_TRUE(harness.Click("Inspector", "Remove"));
    EXPECT_EQ(rock.components.size(), before);
}

TEST_F(InspectorTest, DeleteAsksFirstDimsTheInspectorAndYesDeletes)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    // With confirmation on, the button only opens the question; the object is untouched until the
    // answer.
    EXPECT_FALSE(crate.dead);
    harness.Draw();
    // Alpha runs from 0 to 255, so below 140 is at most about 55 percent. The popup keeps full
    // alpha, which shows that only the window behind it is dimmed.
    EXPECT_LT(ImGuiHarness::TextAlpha("Inspector"), 140);
    EXPECT_EQ(ImGuiHarness::TextAlpha("##Popup_"), 255);
    EXPECT_NE(ImGuiHarness::DrawnText("##Popup_").find("Are you sure you want to delete this object?"),
              std::string::npos);

    ASSERT_TRUE(harness.Click("##Popup_", "No"));
    EXPECT_FALSE(crate.dead);
    EXPECT_EQ(harness.editor.Inspected(), &crate);
    harness.Draw();
    EXPECT_EQ(ImGuiHarness::TextAlpha("Inspector"), 255);

    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    ASSERT_TRUE(harness.Click("##Popup_", "Yes"));
    // Yes marks the object dead and empties the inspector at once. The memory lives until the
    // GameFrame below, so the crate can still be read here, but not after it.
    EXPECT_TRUE(crate.dead);
    EXPECT_EQ(harness.editor.Inspected(), nullptr);
    GameFrame();
    EXPECT_EQ(harness.Find("Crate"), nullptr);
    EXPECT_NE(ImGuiHarness::DrawnText("Inspector").find("No Object Selected"), std::string::npos);
}

TEST_F(InspectorTest, WithoutConfirmationDeleteIsAtOnce)
{
    GameObject& crate = Object("Crate");
    harness.editor.Inspect(&crate);
    // Confirmation is on at the start, so one click on the box turns it off.
    ASSERT_TRUE(harness.Click("Inspector", "##ASK"));
    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    EXPECT_TRUE(crate.dead);
    EXPECT_EQ(harness.editor.Inspected(), nullptr);
    // No window of that name exists, so the question was not even opened for a moment.
    EXPECT_EQ(EditorHarness::Window("##Popup_"), nullptr);
}

TEST_F(InspectorTest, ACopyFollowsTheCursorStampsWithTheRightButtonAndADoubleClickDropsIt)
{
    GameObject* copy = CopyOf("Crate");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(harness.editor.Inspected(), copy);
    EXPECT_EQ(copy->Name().str(), "Crate");
    EXPECT_TRUE(copy->started);
    // A copy keeps the name but gets an id of its own, so the two can be told apart.
    EXPECT_NE(copy->id, Object("Crate").id);

    CursorWorldPosition() = glm::vec2(700.0f, 50.0f);
    harness.Draw();
    EXPECT_EQ(Position(*copy), glm::vec2(700.0f, 50.0f));
    // The x and y fields must follow the position, not keep the values copied from the original.
    EXPECT_EQ(*copy->GetComponent<Transform>()->x, 700.0f);
    EXPECT_EQ(*copy->GetComponent<Transform>()->y, 50.0f);

    StampAt({-700.0f, 55.5f});
    // The stamp was added after the floating copy, so it is now the last object of the scene.
    GameObject* stamp = Last();
    ASSERT_NE(stamp, copy);
    EXPECT_EQ(stamp->Name().str(), "Crate");
    EXPECT_TRUE(stamp->started);
    EXPECT_EQ(Position(*stamp), glm::vec2(-700.0f, 55.5f)); // no tile map of crates: exactly there
    // The original, the floating copy and the stamp.
    EXPECT_EQ(Count("Crate"), 3);

    harness.DoubleClickNowhere();
    EXPECT_TRUE(copy->dead);
    // The double click ends placement and removes only the floating copy. A later right click adds
    // nothing, as the unchanged object count shows.
    EXPECT_FALSE(stamp->dead);
    const std::size_t objects = harness.Scene().objects.size();
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(InspectorTest, AStampOverATileMapOfItsArchetypeTakesTheCellAndReplacesItsTile)
{
    GameObject* copy = CopyOf("Stone2x0");
    ASSERT_NE(copy, nullptr);
    // The stamp snaps to the cell at (300, 0), away from the cursor's (310, 20), and is named
    // after that cell, Stone3x0, not after the copied Stone2x0.
    StampAt({310.0f, 20.0f}); // the empty cell of column 3
    GameObject* stamp = Last();
    EXPECT_EQ(stamp->Name().str(), "Stone3x0");
    EXPECT_EQ(Position(*stamp), glm::vec2(300.0f, 0.0f));

    GameObject& old = Object("Stone4x0");
    // Snaps from (420, -30) to (400, 0), where Stone4x0 already stands. The old tile is marked
    // dead and the stamp takes over its name; no game frame has run, so the old one can still be
    // read.
    StampAt({420.0f, -30.0f});
    EXPECT_TRUE(old.dead);
    EXPECT_EQ(Last()->Name().str(), "Stone4x0");
    EXPECT_EQ(Position(*Last()), glm::vec2(400.0f, 0.0f));
    EXPECT_FALSE(copy->dead); // the floating copy itself stays off the grid
}

TEST_F(InspectorTest, ASecondCopyReplacesTheFloatingOne)
{
    GameObject* first = CopyOf("Crate");
    ASSERT_NE(first, nullptr);
    // The inspector now shows the floating copy itself, so this copies the copy. The first one is
    // marked dead so that two never float together.
    ASSERT_TRUE(harness.Click("Inspector", "Copy"));
    EXPECT_TRUE(first->dead);
    GameObject* second = Last();
    EXPECT_EQ(harness.editor.Inspected(), second);
    EXPECT_EQ(FloatingObjects(), std::vector<GameObject*>{second});
}

TEST_F(InspectorTest, AHudCopyFollowsTheCursorInHudCoordinates)
{
    GameObject* copy = CopyOf("Badge");
    ASSERT_NE(copy, nullptr);
    // The expected (100, 100) fits a HUD origin at screen (960, 540) with y pointing up: 1060 -
    // 960 and 540 - 440. The world position is set far away, so using it by mistake would show.
    CursorScreenPosition() = glm::vec2(1060.0f, 440.0f);
    CursorWorldPosition() = glm::vec2(-5000.0f, -5000.0f);
    harness.Draw();
    EXPECT_EQ(Position(*copy), glm::vec2(100.0f, 100.0f));
}

TEST_F(InspectorTest, ACopyTheSceneRefusesIsDeletedAndStartsNoPlacement)
{
    GameObject& lamp = Object("Lamp");
    harness.editor.Inspect(&lamp);
    // The inspector keeps names; an object can still lose its own elsewhere.
    lamp.SetName(Hash_String(""));
    const std::size_t objects = harness.Scene().objects.size();
    // The refused copy leaves the scene and the inspected object as they were, and the later right
    // click finds nothing to stamp.
    ASSERT_TRUE(harness.Click("Inspector", "Copy"));
    EXPECT_EQ(harness.Scene().objects.size(), objects);
    EXPECT_EQ(harness.editor.Inspected(), &lamp);
    EXPECT_TRUE(FloatingObjects().empty());
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(InspectorTest, DeletingTheFloatingCopyEndsPlacement)
{
    GameObject* copy = CopyOf("Crate");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(harness.Click("Inspector", "##ASK"));
    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    // This frame deletes the copy. Placement must have let go of it by then, or the next right
    // click would copy a deleted object.
    GameFrame(); // the copy is gone
    // An object is inspected again to show that a right click stamps because of a running
    // placement, not because the inspector shows something.
    harness.editor.Inspect(&Object("Crate2"));
    const std::size_t objects = harness.Scene().objects.size();
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
    EXPECT_TRUE(FloatingObjects().empty());
}

TEST_F(InspectorTest, ASceneChangeEndsPlacement)
{
    GameObject* copy = CopyOf("Crate");
    ASSERT_NE(copy, nullptr);
    // The flag is shared with the copy and outlives it, so the deletion can be checked after the
    // copy's memory is gone.
    const std::shared_ptr<bool> alive = copy->alive;
    // The request is only noted here; the scene changes, and the editor closes, in the world frame
    // that follows.
    RequestScene(Hash_String("Restart"));
    harness.world.Frame();
    EXPECT_FALSE(EditorOpen());
    EXPECT_FALSE(*alive) << "marked dead as the scene changed, and deleted by the game logic";
    EXPECT_TRUE(FloatingObjects().empty());
    // Loading takes several frames. Waiting for Crate2 as well makes sure that the level's objects
    // are really in the scene, not merely that no load is pending.
    ASSERT_TRUE(harness.world.FramesUntil([&] { return !harness.world.Logic().Serial().LoadPending() && harness.Find("Crate2"); }));

    // The scene change closed the editor, so it is opened by hand; otherwise the right click would
    // be ignored for that reason alone.
    EditorOpen() = true;
    harness.editor.Inspect(&Object("Crate"));
    const std::size_t objects = harness.Scene().objects.size();
    StampAt({0.0f, 900.0f});
    EXPECT_EQ(harness.Scene().objects.size(), objects);
}

TEST_F(InspectorTest, SavingLeavesTheFloatingCopyOut)
{
    GameObject* copy = CopyOf("Crate");
    ASSERT_NE(copy, nullptr);
    // The stamp shows that saving leaves out the floating copy only: the file must hold two
    // crates, where three would mean that the copy was written too.
    StampAt({-800.0f, 0.0f});
    ASSERT_TRUE(harness.Click("Inspector", "Save"));
    SerialSystem& serial = harness.world.Logic().Serial();
    // The level is written by a background task, so the file may be read only after this wait.
    serial.WaitForTasks();
    std::ifstream file(serial.Folder() + serial.levelFile.str());
    ASSERT_TRUE(file.good());
    const json level = json::parse(file);
    // A level object named as its archetype is written without its name.
    int crates = 0;
    // A missing name counts as "Crate", while Crate2 has a different name and is not counted. The
    // comparison adds 1 or 0.
    for (const json& element : level.at("Scene"))
        crates += element.value("Archetype", "") == "Crate" && element.value("Name", "Crate") == "Crate";
    EXPECT_EQ(crates, 2); // the original and the stamp
    // The floating copy is back in the scene, still following the cursor.
    EXPECT_EQ(std::count(harness.Scene().objects.begin(), harness.Scene().objects.end(), copy), 1);
    // Saving must put back the same object, once, and leave placement running; a new copy in its
    // place would fail here.
    EXPECT_EQ(FloatingObjects(), std::vector<GameObject*>{copy});
}

TEST_F(InspectorTest, AnObjectDeletedBeforeTheNextUpdateIsNotSaved)
{
    GameObject& crate = Object("Crate2");
    harness.editor.Inspect(&crate);
    ASSERT_TRUE(harness.Click("Inspector", "##ASK"));
    ASSERT_TRUE(harness.Click("Inspector", "Delete Object"));
    ASSERT_TRUE(crate.dead);
    // Saved before the game logic has deleted it (the level editor's auto-save can fire in the frame of a
    // delete).
    SaveShownLevel();
    SerialSystem& serial = harness.world.Logic().Serial();
    serial.WaitForTasks();
    std::ifstream file(serial.Folder() + serial.levelFile.str());
    ASSERT_TRUE(file.good());
    std::vector<std::string> names;
    // The document needs a variable of its own: looping over a member of a temporary would leave
    // the loop with a destroyed object.
    const json doc = json::parse(file);
    for (const json& element : doc.at("Scene"))
        names.push_back(element.value("Name", element.value("Archetype", "")));
    // Crate2 would be listed by its name. The remaining Crate shows that the save left out just
    // the dead object and did not write an empty scene.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Crate2"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Crate"), 1) << ::testing::PrintToString(names);
    // It stays in the scene for the game logic to delete.
    EXPECT_EQ(harness.Find("Crate2"), &crate);
    GameFrame();
    EXPECT_EQ(harness.Find("Crate2"), nullptr);
}

TEST_F(InspectorTest, ControlOrShiftWithAClickOrARightDragPicksInTheScene)
{
    // The category limits what can be picked. With 0 the tile-category objects can be hit; 1, set
    // further down, is for design objects.
    EditorCategory() = 0;
    // The modifiers are held only for the click and then released, so that one pick cannot change
    // the meaning of the next.
    auto pick = [&](bool ctrl, bool shift, int button, glm::vec2 at) {
        CursorWorldPosition() = at;
        EditorHarness::Modifiers(ctrl, shift);
        harness.ClickNowhere(button);
        EditorHarness::Modifiers(false, false);
    };
    // Crate2 stands at (300, 0), so this point is off its centre but inside its box.
    pick(true, false, 0, {310.0f, 40.0f});
    EXPECT_EQ(harness.editor.Inspected(), &Object("Crate2"));
    pick(false, false, 0, {0.0f, 0.0f}); // no modifier: no pick
    EXPECT_EQ(harness.editor.Inspected(), &Object("Crate2"));
    pick(false, true, 0, {0.0f, 0.0f}); // "Ghost" shares the place but has no editor tags
    EXPECT_EQ(harness.editor.Inspected(), &Object("Crate"));
    // The box reaches from 250 to 350, and the edge does not count as inside. A pick that hits
    // nothing clears the inspector.
    pick(true, false, 0, {350.0f, 0.0f}); // on the edge: not inside
    EXPECT_EQ(harness.editor.Inspected(), nullptr);

    // Something is inspected first, so that the null below is a change. Ctrl with the right button
    // selects the object and empties the inspector; Shift with it takes the selection back.
    harness.editor.Inspect(&Object("Crate"));
    pick(true, false, 1, {300.0f, 0.0f});
    EXPECT_TRUE(Object("Crate2").selected);
    EXPECT_EQ(harness.editor.Inspected(), nullptr);
    pick(false, true, 1, {300.0f, 0.0f});
    EXPECT_FALSE(Object("Crate2").selected);

    EditorCategory() = 1; // "Crate" is not a design object
    // Ball is only the starting value here: the pick misses, so the inspector must end up empty
    // and not keep it.
    harness.editor.Inspect(&Object("Ball"));
    pick(true, false, 0, {0.0f, 0.0f});
    EXPECT_EQ(harness.editor.Inspected(), nullptr);

    // A skeleton is picked by its box collider ("Lamp", 40 by 60 at (500, 500), given one of 64 by 198);
    // without one ("Ball", with its circle) it cannot be picked.
    GameObject& lamp = Object("Lamp");
    lamp.AddComponent(new SpriteSpine);
    auto* box = new RectangleCollider;
    *box->width = 64.0f;
    *box->height = 198.0f;
    lamp.AddComponent(box);
    Object("Ball").AddComponent(new SpriteSpine);
    // The point lies (25, 90) from the lamp's centre. Half its own size is 20 by 30, which would
    // miss; half the collider is 32 by 99, which hits.
    pick(true, false, 0, {525.0f, 590.0f});
    EXPECT_EQ(harness.editor.Inspected(), &lamp);
    // The circle collider does not help here: without a box there is no area to test for a
    // skeleton, so the pick finds nothing.
    pick(true, false, 0, {-300.0f, 200.0f});
    EXPECT_EQ(harness.editor.Inspected(), nullptr);

    // A right drag with Ctrl marks every tile-category object the cursor passes over.
    EditorCategory() = 0;
    ImGuiIO& io = ImGui::GetIO();
    auto follow = [&] {
        // The drag from 950 to 1450 becomes world x from -50 to 450 at y 0, which passes over the
        // crates and stones on that line.
        CursorWorldPosition() = glm::vec2(io.MousePos.x - 1000.0f, 0.0f);
        // The callback draws the editor itself, after moving the world cursor, so each frame of
        // the drag sees a matching mouse and world position.
        harness.editor.DrawEditorFrame(static_cast<float>(FramePeriod));
    };
    EditorHarness::Modifiers(true, false);
    harness.gui.Drag(ImVec2(950, 1000), ImVec2(1450, 1000), 1, 50, follow);
    EditorHarness::Modifiers(false, false);
    for (const char* name : {"Crate", "Stone2x0", "Crate2", "Stone4x0"})
        EXPECT_TRUE(Object(name).selected) << name;
    // Ghost lies on the path but has no editor tags, so the drag must skip it like a single pick
    // does.
    EXPECT_FALSE(Object("Ghost").selected);
    EXPECT_FALSE(Object("Ball").selected);
}

TEST_F(InspectorTest, SelectedOptionsShiftAndDeleteTheSelectedObjects)
{
    GameObject& crate = Object("Crate");
    GameObject& rock = Object("Rock");
    // "Lamp" rides on "Crate2", which is not selected: it moves by the shift like the others.
    GameObject& lamp = Object("Lamp");
    lamp.GetComponent<Transform>()->SetParent(&Object("Crate2"));
    // With a parent the position is relative to it: (10, 20) from Crate2 at (300, 0) is (310, 20)
    // in the world.
    lamp.GetComponent<Transform>()->position = glm::vec2(10.0f, 20.0f);
    crate.selected = rock.selected = lamp.selected = true;
    ASSERT_TRUE(harness.Click("GameObject List", {"ObjectListTabs", "Selected"}));
    // Both amounts are typed with Enter, the default of Type, so they are committed before Shift
    // is clicked.
    ASSERT_TRUE(harness.Type("Selected Options", "##ShiftXBy", "25"));
    ASSERT_TRUE(harness.Type("Selected Options", "##ShiftYBy", "-10"));
    ASSERT_TRUE(harness.Click("Selected Options", "Shift"));
    EXPECT_EQ(Position(crate), glm::vec2(25.0f, -10.0f));
    EXPECT_EQ(Position(rock), glm::vec2(25.0f, -410.0f));
    // The parent is not selected and stays put, so the lamp moves by the shift once, from (10, 20)
    // to (35, 10).
    EXPECT_EQ(Position(Object("Crate2")), glm::vec2(300.0f, 0.0f));
    EXPECT_EQ(Position(lamp), glm::vec2(35.0f, 10.0f));
    // No game frame has run since the shift, so the matrix is brought up to date before the world
    // position is read: 300 + 35 = 335.
    lamp.GetComponent<Transform>()->UpdateMatrix();
    EXPECT_EQ(lamp.GetComponent<Transform>()->WorldPosition(), glm::vec2(335.0f, 10.0f));

    // One of the selected objects is inspected, so that deleting them all must also empty the
    // inspector.
    harness.editor.Inspect(&crate);
    ASSERT_TRUE(harness.Click("Selected Options", "Delete All"));
    // The button only opens its question; the objects are marked dead after Yes. All three can
    // still be read below because no game frame follows.
    EXPECT_FALSE(crate.dead);
    ASSERT_TRUE(harness.Click("Delete All?", "Yes"));
    EXPECT_TRUE(crate.dead);
    EXPECT_TRUE(rock.dead);
    EXPECT_TRUE(lamp.dead);
    // Deleting the lamp does not touch its parent, which was never selected.
    EXPECT_FALSE(Object("Crate2").dead);
    EXPECT_EQ(harness.editor.Inspected(), nullptr);
}

} // namespace
} // namespace Vesk
