// The editor in the game's window: open over a level with the debug overlay, a run with it closed that
// writes nothing, and the sheet frame controls over a real texture.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/GameObject.hpp"
#include "core/ProgramFlags.hpp"
#include "core/SceneBuffer.hpp"
#include "core/System.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/Gui_Window.hpp"
#include "editor/LevelEditorWindow.hpp"
#include "editor/SystemEditor.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "render/SourceSheet.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"
#include "support/GlHarness.hpp"
#include "support/ImGuiHarness.hpp"
#include "support/ProcessState.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk
{
namespace
{

using Vesk::Test::Image;
using Vesk::Test::WorldHarness;

constexpr const char* CaveData = "tests/fixtures/furniture/Data_Assets/";

// Pixels of the image close to a colour (each channel within 60).
int CountNear(const Image& image, int r, int g, int b)
{
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const auto p = image.At(x, y);
            count += std::abs(p[0] - r) < 60 && std::abs(p[1] - g) < 60 && std::abs(p[2] - b) < 60;
        }
    return count;
}

class EditorWindowGlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!Vesk::Test::HaveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        Vesk::Test::ResetProcessState();
    }
    void TearDown() override { world.reset(); }

    SystemEditor& Editor() { return *dynamic_cast<SystemEditor*>(EngineInstance()->At(SystemPlace::Editor)); }

    std::unique_ptr<WorldHarness> world;
};

// The cave of the furniture fixture with the editor's categories added to its own tags: the player's
// objects are characters, its furniture environmental, its tiles static platforms.
nlohmann::json TaggedCaveArchetypes()
{
    std::ifstream file(std::string(CaveData) + "CaveArch.json");
    nlohmann::json archetypes = nlohmann::json::parse(file);
    const std::map<std::string, std::string> categories{
        {"Player", "Character"}, {"Furniture", "Environmental"}, {"Tiles", "Static Platform"}, {"HUD", "Interface"}};
    for (nlohmann::json& archetype : archetypes.at("Archetypes"))
    {
        nlohmann::json& tags = archetype["EditorType"];
        for (const auto& [own, category] : categories)
        {
            if (tags.is_array() && tags.size() == 1 && tags[0].value("Type", "") == own)
                tags.push_back({{"Type", category}});
        }
    }
    return archetypes;
}

TEST_F(EditorWindowGlTest, TheOpenEditorDrawsItsWindowsAndTheOverlayOverTheLevel)
{
    std::ifstream levelFile(std::string(CaveData) + "Cave.json");
    world = std::make_unique<WorldHarness>(TaggedCaveArchetypes(), nlohmann::json::parse(levelFile), "Game_LevelOne",
                                           WorldHarness::Output::Window);
    ASSERT_TRUE(world->ready);
    GameObject* olvi = world->Find("Olvi");
    GameObject* platform = world->Find("MovingPlatform");
    ASSERT_NE(olvi, nullptr);
    ASSERT_NE(platform, nullptr);
    // Olvi on the ledge beside the pit, so the camera shows the moving platform on its way across.
    world->Frames(5);
    olvi->GetComponent<Transform>()->position = glm::vec2(420.0f, -93.0f);
    world->Frames(40);

    EditorOpen() = true;
    EditorCategory() = 1; // "Design": Olvi, his lantern and the furniture
    Editor().Inspect(platform);
    for (const char* name : {"Olvi", "Wind", "FallingPlatform"})
        world->Find(name)->selected = true;
    Gui_Window::GetRegistry().at("Camera Editor")->open = false;
    Gui_Window* levelEditor = Gui_Window::GetRegistry().at("LevelEditorWindow");
    levelEditor->position = ImVec2(240, 640);
    levelEditor->size = ImVec2(450, 420);
    levelEditor->open = true;
    world->Frames(2);
    const Image shown = world->FrameWithReadback("editor-open-over-level");
    ASSERT_EQ(shown.width, 1920);

    // The platform's box in blue with its two stops in yellow, Olvi's selected box in green, the
    // colliders' boxes in white (or red while touching), and the editor's windows in the dark style.
    EXPECT_GT(CountNear(shown, 0, 0, 255), 200) << "the inspected box";
    EXPECT_GT(CountNear(shown, 255, 255, 0), 60) << "the platform's stops";
    EXPECT_GT(CountNear(shown, 0, 255, 0), 200) << "the selected boxes";
    EXPECT_GT(CountNear(shown, 255, 0, 0) + CountNear(shown, 255, 255, 255), 400) << "collider boxes";
    const auto save = shown.At(1700, 140);
    EXPECT_GT(save[2], save[0] + 40) << "the inspector's \"Save\" button";
    auto* body = platform->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(std::abs(body->Velocity().x), 1.0f) << "the platform moves, so it has an arrow";
    // The list shows the design objects of the cave, the level editor their palette.
    EXPECT_NE(Vesk::Test::ImGuiHarness::DrawnText("GameObject List").find("Olvi"), std::string::npos);
    EXPECT_NE(Vesk::Test::ImGuiHarness::DrawnText("LevelEditorWindow").find("Player"), std::string::npos);
}

// Every file of a folder with its size and time.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Files(const std::string& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

TEST_F(EditorWindowGlTest, ARunWithTheEditorClosedWritesNoFile)
{
    const nlohmann::json archetypes = nlohmann::json::array(
        {{{"Name", "Box"}, {"Archetype", ""}, {"Transform", {{"Width", 100.0}, {"Height", 100.0}}},
          {"Rectangle", {{"Width", 100.0}, {"Height", 100.0}}}}});
    const nlohmann::json level{{"Scene", nlohmann::json::array({{{"Archetype", "Box"}, {"Name", "Box"}}})}};
    world = std::make_unique<WorldHarness>(archetypes, level, "Game_LevelOne", WorldHarness::Output::Window);
    ASSERT_TRUE(world->ready);
    const std::string folder = world->Logic().Serial().Folder();
    const bool settingsBefore = std::filesystem::exists("imgui.ini");
    // Armed to save at the first drawn frame, were it drawn.
    auto* levelEditor = dynamic_cast<LevelEditorWindow*>(Gui_Window::GetRegistry().at("LevelEditorWindow"));
    levelEditor->open = true;
    levelEditor->autoSave = true;
    levelEditor->autoSaveTimer = 0.01f;
    const auto before = Files(folder);

    world->Frames(60);
    world->Logic().Serial().WaitForTasks();
    EXPECT_EQ(Files(folder), before);
    EXPECT_EQ(std::filesystem::exists("imgui.ini"), settingsBefore);

    // The same frames with the editor open do save.
    std::filesystem::remove(folder + "World.json");
    EditorOpen() = true;
    world->Frames(3);
    world->Logic().Serial().WaitForTasks();
    EXPECT_TRUE(std::filesystem::exists(folder + "World.json"));
}

// A sheet with a real texture, and frame controls drawn in a bare Dear ImGui context.
class SheetFrameGlTest : public Vesk::Test::GlFixture
{
protected:
    void SetUp() override
    {
        GlFixture::SetUp();
        if (!Ready())
            return;
        texture = std::make_unique<Texture>("./Kolt_Assets/Debug/Default_Texture.png", true);
        ASSERT_GT(texture->width, 0);
        sheet.SheetSource()->texture = texture.get();
        *sheet.rows = 4;
        *sheet.columns = 4;
    }
    void TearDown() override
    {
        sheet.SheetSource()->texture = nullptr;
        texture.reset();
        GlFixture::TearDown();
    }

    // The number of image buttons the picker drew in the last frame.
    static int ImageQuads(const Texture& texture)
    {
        int quads = 0;
        const ImDrawData* data = ImGui::GetDrawData();
        for (int n = 0; n < data->CmdListsCount; ++n)
            for (const ImDrawCmd& command : data->CmdLists[n]->CmdBuffer)
                if (command.TextureId == reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture.Id())))
                    quads += static_cast<int>(command.ElemCount / 6);
        return quads;
    }

    std::unique_ptr<Texture> texture;
    SpriteSheet sheet;
};

TEST_F(SheetFrameGlTest, TheWheelStepsThroughTheFramesAndWrapsAtBothEnds)
{
    struct Case
    {
        unsigned from;
        int notches;
        unsigned to;
    };
    const Case cases[] = {{0, -1, 15}, {15, 1, 0}, {5, -2, 3}, {14, 3, 0}, {1, -4, 15}, {7, 0, 7}};
    for (const Case& c : cases)
    {
        sheet.frame = *sheet.frameProperty = c.from;
        sheet.dirty = false;
        WheelSheetFrame(sheet, c.notches);
        EXPECT_EQ(sheet.frame, c.to) << c.from << " " << c.notches;
        EXPECT_EQ(*sheet.frameProperty, c.to) << c.from << " " << c.notches;
        EXPECT_EQ(sheet.dirty, c.notches != 0);
    }
    *sheet.columns = 0;
    sheet.frame = 3;
    WheelSheetFrame(sheet, 1);
    EXPECT_EQ(sheet.frame, 3u);
}

TEST_F(SheetFrameGlTest, TheFrameButtonsShowEveryCellAndAClickPicksOne)
{
    Vesk::Test::ImGuiHarness gui;
    const auto picker = [&] { DrawSourceSheetPicker(sheet); };
    gui.Frame(picker);
    EXPECT_EQ(ImageQuads(*texture), 16);
    EXPECT_EQ(PickerButtonSize(texture->width, texture->height, 4, 4).x, 8.0f);

    const int wanted = 6;
    const auto at = gui.FindHovered(
        [&] {
            ImGuiWindow* window = ImGui::FindWindowByName("Test");
            const ImGuiID cell = ImHashData(&wanted, sizeof wanted, window->ID);
            const auto textureId = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->Id()));
            return ImHashStr("#image", 0, ImHashData(&textureId, sizeof textureId, cell));
        },
        picker, {10.0f, 30.0f, 50.0f, 70.0f, 90.0f, 110.0f}, 200.0f, 2.0f);
    ASSERT_TRUE(at);
    gui.Click(at->x, at->y, picker);
    EXPECT_EQ(sheet.frame, 6u);
    EXPECT_EQ(*sheet.frameProperty, 6u);
    EXPECT_TRUE(sheet.dirty);

    *sheet.rows = 0;
    gui.Frame(picker);
    EXPECT_EQ(ImageQuads(*texture), 0);
}

} // namespace
} // namespace Vesk
