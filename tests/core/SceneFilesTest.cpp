/*
 * Loads archetypes and levels from the fixture data into the back scene buffer and checks the
 * objects, tiles, colliders and settings that come out, then saves scenes to a scratch folder and
 * loads them again. Archetypes are read before the level, since level entries name the archetype
 * they are built from. Loading fills the back buffer while saving writes the front one, so a swap
 * lies between the two. Tile maps are spread into one object per tile on loading and folded back
 * into one entry per map on saving. Failures are traced and leave nothing half written.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "behaviours/RespawnBehavior.hpp"
#include "core/CameraShakeSettings.hpp"
#include "core/GameObject.hpp"
#include "core/LightingSettings.hpp"
#include "core/SceneList.hpp"
#include "core/TileMap.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "physics/TileMapCollider.hpp"
#include "render/SpriteSheet.hpp"
#include "support/Recorders.hpp"
#include "support/SceneFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
namespace fs = std::filesystem;

// Keeps the order of the list, so the tests check the order in which objects were made as well as
// their names.
std::vector<std::string> Names(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (const GameObject* object : objects)
        names.push_back(object->Name().str());
    return names;
}

std::vector<std::string> TypeNames(const GameObject& object)
{
    // Taken in the order the object holds its components, which the tests compare too.
    std::vector<std::string> types;
    for (const Component* component : object.components)
        types.push_back(component->GetTypeName().str());
    return types;
}

class SceneFilesTest : public Vesk::Test::SceneFixture
{
};

TEST_F(SceneFilesTest, ArchetypesReadInRegistryOrder)
{
    serial->LoadFile("CaveArch.json", SerialSystem::Archetypes);
    const auto& archetypes = buffers->Back().archetypes;
    EXPECT_EQ(Names(archetypes), (std::vector<std::string>{"Player", "Stone", "Moss", "Marker"}));
    EXPECT_EQ(TypeNames(*archetypes[0]),
              (std::vector<std::string>{"RespawnBehavior", "SpriteSheet", "Transform", "RigidBody"}));
    EXPECT_TRUE(archetypes[0]->archetype);
    EXPECT_EQ(archetypes[0]->GetTags(), std::vector<Hash_String>{Hash_String("Character")});
    EXPECT_EQ(archetypes[0]->GetComponent<RigidBody>()->type->value, CollisionResolution::Dynamic);
}

TEST_F(SceneFilesTest, LevelObjectsTilesAndColliders)
{
    SceneBuffer& back = Load("CaveArch.json", "Cave.json");
    // Tile objects are named after their archetype, column and row, such as "Stone2x-1". Empty
    // cells make no object: the Stone map has six cells but only three tiles.
    EXPECT_EQ(Names(back.objects), (std::vector<std::string>{"Olvi", "Flag", "Stone2x-1", "Stone4x-1", "Stone4x-2",
                                                               "Moss0x0", "Moss1x0", "TileMap"}));
    GameObject* olvi = back.objects[0];
    EXPECT_TRUE(olvi->ArchetypeName() == "Player");
    EXPECT_FALSE(olvi->started); // built, not attached
    EXPECT_EQ(olvi->GetComponent<Transform>()->position, glm::vec2(320, 64));
    EXPECT_EQ(back.FindByName("Flag")->Tag().str(), "Checkpoint");

    struct Tile
    {
        const char* name;
        glm::vec2 at;
        unsigned frame;
    };
    // The Stone map starts at column 2, row -1, with cells of 64 by 32 and the rows 1, 0, 2 and 0,
    // 0, 3. The 2 is in column 4, so it stands at 4 * 64 = 256 and -1 * 32 = -32. A cell's number
    // is its frame plus one, so that tile shows frame 1.
    for (const Tile& t : {Tile{"Stone2x-1", {128, -32}, 0}, Tile{"Stone4x-1", {256, -32}, 1},
                          Tile{"Stone4x-2", {256, -64}, 2}, Tile{"Moss1x0", {32, 0}, 3}})
    {
        GameObject* tile = back.FindByName(t.name);
        // Stops the test here, because the lines below use the tile.
        ASSERT_NE(tile, nullptr) << t.name;
        auto* transform = tile->GetComponent<Transform>();
        EXPECT_EQ(transform->position, t.at) << t.name;
        EXPECT_EQ(transform->WorldPosition(), t.at) << t.name; // the matrix is built at once
        EXPECT_EQ(tile->GetComponent<SpriteSheet>()->frame, t.frame) << t.name;
        EXPECT_TRUE(tile->GetComponent<SpriteSheet>()->dirty);
    }
    EXPECT_EQ(*back.FindByName("Stone2x-1")->GetComponent<Transform>()->width, 64.0f);

    // Only the midground map has a collider object.
    GameObject* map = back.objects.back();
    EXPECT_TRUE(map->Override());
    EXPECT_EQ(TypeNames(*map), (std::vector<std::string>{"Transform", "TileMap", "RigidBody"}));
    auto* collider = map->GetComponent<TileMapCollider>();
    ASSERT_NE(collider, nullptr);
    // Bit n of a row stands for column n. The row 1, 0, 2 fills columns 0 and 2, which is 0b101,
    // and the row 0, 0, 3 fills only column 2, which is 0b100.
    EXPECT_EQ(collider->bitRows, (BitRows{{0b101u}, {0b100u}}));
    EXPECT_EQ(collider->rowCount, 2);
    EXPECT_EQ(collider->columnCount, 3);
    EXPECT_EQ(collider->gridOrigin, glm::vec2(2, 1));
    // Grid rows count downwards while world Y counts upwards: 128 / 64 gives column 2, and -64 /
    // 32 gives -2, which becomes row 2.
    EXPECT_EQ(collider->worldToGrid * glm::vec4(128, -64, 0, 1), glm::vec4(2, 2, 0, 1));
    EXPECT_EQ(map->GetComponent<RigidBody>()->type->value, CollisionResolution::Static);
}

// Tiles are copies of their archetype made in bulk: each must own every value it holds.
TEST_F(SceneFilesTest, TilesOwnTheirValues)
{
    // Both tiles come from the same archetype. One is changed in every way below, and then the
    // other and the archetype must look as they did after loading.
    SceneBuffer& back = Load("CaveArch.json", "Cave.json");
    GameObject* edited = back.FindByName("Stone2x-1");
    GameObject* neighbour = back.FindByName("Stone4x-1");
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(neighbour, nullptr);
    auto* sheet = edited->GetComponent<SpriteSheet>();
    *sheet->texture = Hash_String("Other.png");
    *sheet->rows = 7;
    sheet->SetColor({0.5f, 0.25f, 0.0f, 1.0f});
    *sheet->layer = DrawLayerConversion(DrawLayer::Foreground);
    *edited->GetComponent<Transform>()->width = 5.0f;
    edited->SetName(Hash_String("Renamed"));
    // Appending makes the tag list of this tile grow, which the neighbour and the archetype must
    // not see.
    edited->properties.Get<PropertyVector<Property<Hash_String>>>(GameObjectKey::EditorType)->Append()->value =
        Hash_String("Edited");

    const auto* other = neighbour->GetComponent<SpriteSheet>();
    EXPECT_EQ(other->texture->str(), "./Kolt_Assets/Art_Assets/Stone.png");
    EXPECT_EQ(*other->rows, 2u);
    EXPECT_EQ(*other->colorProperty, (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(other->LayerText(), "Midground");
    EXPECT_EQ(*neighbour->GetComponent<Transform>()->width, 64.0f);
    EXPECT_EQ(neighbour->Name().str(), "Stone4x-1");
    EXPECT_TRUE(neighbour->GetTags().empty());
    // Stone is the second archetype in the file, after Player.
    const GameObject* archetype = back.archetypes[1];
    EXPECT_EQ(archetype->GetComponent<SpriteSheet>()->texture->str(), "./Kolt_Assets/Art_Assets/Stone.png");
    EXPECT_TRUE(archetype->GetTags().empty());
    EXPECT_EQ(edited->GetTags(), std::vector<Hash_String>{Hash_String("Edited")});
    EXPECT_EQ(sheet->SheetSource()->owner, sheet); // each sheet's source draws that sheet
    EXPECT_EQ(other->SheetSource()->owner, other);

    // A tile deleted on its own leaves its neighbours whole, and the next load reuses its memory.
    std::erase(back.objects, edited);
    edited->Destroy();
    EXPECT_EQ(neighbour->GetComponent<SpriteSheet>()->frame, 1u);
    back.Clear();
    back.ClearArchetypes();
    // Loading once more after single and bulk deletion must give fresh values: the texture set to
    // "Other.png" above must not come back.
    SceneBuffer& again = Load("CaveArch.json", "Cave.json");
    ASSERT_NE(again.FindByName("Stone2x-1"), nullptr);
    EXPECT_EQ(again.FindByName("Stone2x-1")->GetComponent<SpriteSheet>()->texture->str(),
              "./Kolt_Assets/Art_Assets/Stone.png");
}

TEST_F(SceneFilesTest, CameraAndLightSectionsApply)
{
    // Must exist before the level is loaded, as it records the camera options sent while loading.
    Vesk::Test::CameraOptionsRecorder camera;
    Deliver();
    // The settings are shared by the whole program, so the value is taken before loading and not
    // assumed.
    const float gammaBefore = LightingSettings::Get().gamma;
    SceneBuffer& back = Load("CaveArch.json", "Cave.json");

    ASSERT_EQ(camera.options.size(), 1u);
    const auto& sent = camera.options[0];
    // The flags tell which parts the level gave. Zoom and speed are not in it, so they must stay
    // unmarked.
    EXPECT_TRUE(sent.usePosition && sent.useBorder && sent.useHeight);
    EXPECT_FALSE(sent.useZoom || sent.useSpeed);
    EXPECT_EQ(sent.positionX, 100.0f);
    EXPECT_EQ(sent.height, 900.0f);
    EXPECT_EQ(sent.left, -2000.0f);
    EXPECT_EQ(sent.top, 540.0f); // a member the level leaves out keeps its value
    EXPECT_EQ(CameraShakeSettings::Get().drain, 0.05f);
    EXPECT_EQ(CameraShakeSettings::Get().blend, 0.2f);

    const LightingSettings lighting = LightingSettings::Get();
    EXPECT_EQ(lighting.ambient, 0.15f);
    EXPECT_EQ(lighting.blurPasses, 4);
    EXPECT_EQ(lighting.gamma, gammaBefore); // a level's Gamma never changes the brightness

    auto* respawn = back.FindByName("Olvi")->GetComponent<RespawnBehavior>();
    ASSERT_NE(respawn, nullptr);
    // The first and last bounds match the left and top of the camera message, so the component
    // also gets the 540 that the level leaves out.
    EXPECT_EQ(respawn->levelBounds, (std::array<float, 4>{-2000, 4000, -1000, 540}));
}

TEST_F(SceneFilesTest, LevelWithoutCameraSendsNothing)
{
    Vesk::Test::CameraOptionsRecorder camera;
    Deliver();
    Load("CaveArch.json", "Broken.json");
    EXPECT_TRUE(camera.options.empty());
    // Entries whose archetype can't be found are traced and passed over, and the valid one is
    // still built.
    EXPECT_EQ(Names(buffers->Back().objects), std::vector<std::string>{"Kept"});
    EXPECT_EQ(traces->Count("Could not find Archetype Name."), 2); // no "Archetype", and the {"Empty": 0} form
    EXPECT_EQ(traces->Count("Could not find Archetype by Name."), 1);
}

TEST_F(SceneFilesTest, FailuresAreTraced)
{
    serial->LoadFile("Missing.json", SerialSystem::Level);
    EXPECT_TRUE(traces->Contains("Serializer: Failed to open Missing.json", 1));
    // This file opens and parses but holds no "Scene" array, so the trace differs from that of a
    // file that can't be opened.
    serial->LoadFile("Scenes.json", SerialSystem::Level);
    EXPECT_TRUE(traces->Contains("Scenes.json had no Scene array!", 1));
    serial->LoadFile("Cave.json", SerialSystem::Archetypes);
    EXPECT_TRUE(traces->Contains("Cave.json had no Archetypes array!", 1));
    // Names from data stay inside the data folder.
    for (const char* outside : {"../scenes/Data_Assets/Cave.json", "/etc/passwd", "sub/../../Cave.json"})
    {
        // One path climbs out at once, one is absolute and one climbs out after entering a
        // subfolder. All three get the same trace as a file that doesn't open.
        serial->LoadFile(outside, SerialSystem::Level);
        EXPECT_TRUE(traces->Contains(std::string("Serializer: Failed to open ") + outside, 1)) << outside;
    }
    EXPECT_TRUE(buffers->Back().objects.empty());
}

// A scratch data folder that saving writes into.
class SavedScenes : public Vesk::Test::SceneFixture
{
protected:
    void SetUp() override
    {
        // The base goes first because the writer below needs its `buffers`.
        SceneFixture::SetUp();
        // The test's name is part of the folder's, so tests that run side by side don't write into
        // each other's files.
        folder = fs::temp_directory_path() /
                 ("emberlow_saved_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that broke off may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        writer = std::make_unique<SerialSystem>(*buffers, folder.string() + "/");
    }
    void TearDown() override
    {
        // Goes before the base's TearDown because it was built on the base's buffers.
        writer.reset();
        fs::remove_all(folder);
        SceneFixture::TearDown();
    }
    // Saves the front buffer as Level.json and LevelArch.json; answers the level document.
    json SaveFront()
    {
        json level = writer->BuildLevelJson();
        EXPECT_TRUE(writer->SaveFile("Level.json", level));
        EXPECT_TRUE(writer->SaveFile("LevelArch.json", writer->BuildArchetypesJson()));
        return level;
    }
    // Loads the saved files into the back buffer (after clearing it) and shows it.
    void LoadSaved()
    {
        buffers->Back().Clear();
        buffers->Back().ClearArchetypes();
        // Archetypes come first, since each level entry looks up its archetype by name.
        writer->LoadFile("LevelArch.json", SerialSystem::Archetypes);
        writer->LoadFile("Level.json", SerialSystem::Level);
        // Saving reads the front buffer, so the loaded scene must be moved there before the next
        // save.
        buffers->Swap();
    }
    std::string Text(const char* name)
    {
        // A file that can't be opened reads as empty text, so a comparison with the expected
        // content fails.
        std::ifstream in(folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path folder;
    std::unique_ptr<SerialSystem> writer;
};

TEST_F(SavedScenes, TilesFoldBackAndSavingTwiceChangesNothing)
{
    Load("CaveArch.json", "Cave.json");
    buffers->Swap();
    const json first = SaveFront();
    const json& scene = first["Scene"];
    ASSERT_EQ(scene.size(), 4u); // Olvi, Flag, then the two maps; the collider object is never written
    // The three Stone tiles become one entry again. Each is placed by its column and row and
    // written as frame plus one, with 0 in the gaps: frames 0, 1 and 2 give 1, 0, 2 and 0, 0, 3.
    EXPECT_EQ(scene[2], (json{{"Archetype", "Stone"},
                              {"Index", {{"Column", 2}, {"Row", 1}}},
                              {"Scale", {{"Width", 64.0}, {"Height", 32.0}}},
                              {"Columns", 3},
                              {"Tiles", {1, 0, 2, 0, 0, 3}}}));
    // Both Moss tiles show frame 3, so each is written as 4.
    EXPECT_EQ(scene[3]["Tiles"], (json{4, 4}));
    EXPECT_EQ(scene[0], (json{{"Name", "Olvi"},
                              {"Archetype", "Player"},
                              {"Transform", {{"X", 320.0}, {"Y", 64.0}}},
                              {"RespawnBehavior", nullptr}}));
    EXPECT_EQ(scene[1], (json{{"Name", "Flag"}, {"Archetype", "Marker"}, {"Tag", "Checkpoint"}}));

    const std::string levelText = Text("Level.json");
    // The file holds the document exactly as the library writes it with an indent of two.
    EXPECT_EQ(levelText, first.dump(2));
    EXPECT_NE(levelText.find("\"BlurPasses\": 4,"), std::string::npos); // integers stay integers
    EXPECT_NE(levelText.find("\"Columns\": 3,"), std::string::npos);
    EXPECT_NE(levelText.find("\"Bloom\": true"), std::string::npos);
    const std::string archetypesText = Text("LevelArch.json");

    // One round shows that loading and saving agree. The second would show a value that drifts or
    // a list that grows each time.
    for (int round = 0; round < 2; ++round)
    {
        LoadSaved();
        EXPECT_EQ(SaveFront(), first) << "round " << round;
        EXPECT_EQ(Text("LevelArch.json"), archetypesText) << "round " << round;
    }
    // Olvi, Flag, three Stone tiles, two Moss tiles and the collider object, which is not saved
    // but made anew by loading.
    EXPECT_EQ(buffers->Front().objects.size(), 8u); // nothing grows, nothing is lost
}

TEST_F(SavedScenes, EmptyBuffersWriteTheEmptyForms)
{
    // Nothing has been loaded, so the front buffer has neither objects nor archetypes. Each array
    // then gets the single entry {"Empty": 0}.
    const json level = writer->BuildLevelJson();
    EXPECT_EQ(level["Scene"], (json{{{"Empty", 0}}}));
    EXPECT_TRUE(traces->Contains("Active List for Serialization was empty!", 2));
    EXPECT_EQ(writer->BuildArchetypesJson(), (json{{"Archetypes", {{{"Empty", 0}}}}}));
    EXPECT_TRUE(traces->Contains("Archetypes List for Serialization was empty!", 2));
    EXPECT_FALSE(level["Camera"].contains("Position"));
    // The shake values are written even when no level has given the camera a position.
    EXPECT_TRUE(level["Camera"].contains("ShakeDrain"));
}

TEST_F(SavedScenes, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(writer->SaveFile("Level.json", json{{"Scene", {1}}}));
    fs::create_directories(folder / "Level.json.saving"); // the temporary file cannot be made
    // The new text goes to a temporary file first, so a failure there leaves the old "Level.json"
    // and its 1 as they were.
    EXPECT_FALSE(writer->SaveFile("Level.json", json{{"Scene", {2}}}));
    EXPECT_TRUE(traces->Contains("Serializer: Failed to open Level.json", 1));
    EXPECT_EQ(json::parse(Text("Level.json")), (json{{"Scene", {1}}}));
    // Saving keeps to the data folder as loading does: the name is refused and nothing appears in
    // the folder above.
    EXPECT_FALSE(writer->SaveFile("../escape.json", json::object()));
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.json"));
}

TEST_F(SceneFilesTest, SceneListKeepsTheFirstEntry)
{
    SceneList list;
    list.Read(std::string(Vesk::Test::FixtureData) + "Scenes.json");
    ASSERT_TRUE(list.Contains("Game_LevelOne"));
    // Each scene name leads to a pair with the level file first and the archetypes file second.
    EXPECT_EQ(list.Find("Game_LevelOne")->first.str(), "Cave.json");
    EXPECT_EQ(list.Find("Game_Loading")->second.str(), "LoadingArch.json");
    EXPECT_FALSE(list.Contains("Game_MainMenu"));

    SceneList missing;
    // A list file that can't be found leaves the table empty and is traced, without throwing.
    missing.Read("tests/fixtures/none/Scenes.json");
    EXPECT_TRUE(missing.table.empty());
    EXPECT_TRUE(traces->Contains("Scenes.json File not found in SceneManager.", 1));
}

} // namespace
} // namespace Vesk
