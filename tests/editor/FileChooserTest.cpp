/*
 * Runs a file chooser against a real scratch folder, first through its file list and selection,
 * then through hand-driven Dear ImGui frames. The base fixture builds the folder before each test
 * and removes it afterwards; the drawing fixture adds an ImGui context on top. Each drawn frame
 * records the rectangle of the last item, and the tests use it to aim later clicks. A click spans
 * several frames, so the order of the frames matters as much as their mouse positions.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/FileChooser.hpp"

namespace
{
using Vesk::FileChooser;
using Vesk::Hash_String;

// A scratch folder: a.png, notes.txt, z.png, sub/b.png, sub/deeper/c.png, tree/ (empty).
class FileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder. A
        // folder left by an interrupted run with the same id is removed before filling.
        root = std::filesystem::temp_directory_path() / ("emberlow-chooser-" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        for (const char* file : {"a.png", "notes.txt", "z.png", "sub/b.png", "sub/deeper/c.png"})
        {
            const std::filesystem::path path = root / file;
            // An output stream creates no folders, so sub/deeper must exist before c.png is
            // opened.
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path) << "x";
        }
        std::filesystem::create_directories(root / "tree");
        // The trailing slash lets the tests append a name directly, as in folder + "a.png".
        folder = root.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    static std::vector<std::string> Texts(const std::vector<Hash_String>& names)
    {
        std::vector<std::string> texts;
        for (const Hash_String& name : names)
            texts.push_back(name.str());
        return texts;
    }

    std::filesystem::path root;
    std::string folder;
};

TEST_F(FileChooserTest, OffersTheFolderFilesFirstThenEachSubFolderDepthFirst)
{
    // Sorting whole paths would put sub/b.png before z.png, so this order proves that files come
    // before sub-folders.
    const FileChooser chooser("Texture", folder, ".png", "", true);
    EXPECT_EQ(Texts(chooser.Files()), (std::vector<std::string>{folder + "a.png", folder + "z.png",
                                                                 folder + "sub/b.png", folder + "sub/deeper/c.png"}));
}

TEST_F(FileChooserTest, WithoutTheRecursiveFlagOffersTheFolderOnly)
{
    const FileChooser chooser("Texture", folder, ".png", "", false);
    EXPECT_EQ(Texts(chooser.Files()), (std::vector<std::string>{folder + "a.png", folder + "z.png"}));
    // A folder that does not exist gives an empty list, even with the recursive flag.
    const FileChooser missing("Texture", folder + "nowhere/", ".png", "", true);
    EXPECT_TRUE(missing.Files().empty());
}

TEST_F(FileChooserTest, KeepsTheSelectionAsGivenAndSet)
{
    // The first selection lies outside the folder and is not among its files, yet it is kept
    // unchanged.
    FileChooser chooser("Texture", folder, ".png", "./Kolt_Assets/Debug/Default_Texture.png", false);
    EXPECT_EQ(chooser.GetSelection(), "./Kolt_Assets/Debug/Default_Texture.png");
    chooser.SetSelection(folder + "z.png");
    EXPECT_EQ(chooser.GetSelection(), folder + "z.png");
}

// Dear ImGui without any back-end: frames are driven by hand, with the mouse set directly.
class FileChooserDrawTest : public FileChooserTest
{
protected:
    void SetUp() override
    {
        FileChooserTest::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // Without an ini file no window layout is loaded or saved, so runs cannot influence each
        // other.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // ImGui needs a built font atlas before the first frame. With no back-end to ask for it,
        // this call builds it; the pixels are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override
    {
        ImGui::DestroyContext();
        FileChooserTest::TearDown();
    }

    // One frame with the chooser in a window; the mouse at pos, its left button as given.
    void DrawFrame(FileChooser& chooser, ImVec2 pos, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 30.0f;
        io.MousePos = pos;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(700, 500));
        ImGui::Begin("Inspector");
        chooser.Draw();
        // The item rectangle belongs to the last item submitted, so it must be read before End.
        comboMin = ImGui::GetItemRectMin();
        comboMax = ImGui::GetItemRectMax();
        ImGui::End();
        ImGui::Render();
    }

    // ImGui sees a click as a change between frames: hover with the button up, press, then
    // release.
    void Click(FileChooser& chooser, ImVec2 pos)
    {
        DrawFrame(chooser, pos, false);
        DrawFrame(chooser, pos, true);
        DrawFrame(chooser, pos, false);
    }

    ImVec2 comboMin, comboMax;
};

TEST_F(FileChooserDrawTest, ChoosingALineMakesItsFileTheSelection)
{
    FileChooser chooser("Texture", folder, ".png", folder + "a.png", true);
    DrawFrame(chooser, ImVec2(-1, -1), false);
    DrawFrame(chooser, ImVec2(-1, -1), false);
    const ImVec2 combo((comboMin.x + comboMax.x) / 2, (comboMin.y + comboMax.y) / 2);
    Click(chooser, combo); // opens the list
    DrawFrame(chooser, combo, false); // a new list is placed in the frame after it opens
    ImGuiWindow* list = ImGui::FindWindowByName("##Combo_00");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Active);

    // The third line: sub/b.png.
    const float line = ImGui::GetTextLineHeightWithSpacing();
    const ImVec2 third(list->DC.CursorStartPos.x + 10, list->DC.CursorStartPos.y + 2 * line + line / 2 - 1);
    Click(chooser, third);
    DrawFrame(chooser, third, false);
    EXPECT_EQ(chooser.GetSelection(), folder + "sub/b.png");
    EXPECT_FALSE(ImGui::FindWindowByName("##Combo_00")->Active); // choosing closes the list
}

TEST_F(FileChooserDrawTest, TheComboSitsOnTheLabelsLine)
{
    FileChooser chooser("Texture", folder, ".png", folder + "a.png", false);
    DrawFrame(chooser, ImVec2(-1, -1), false);
    const ImGuiWindow* inspector = ImGui::FindWindowByName("Inspector");
    ASSERT_NE(inspector, nullptr);
    // The label's line starts at the window's content start; the combo follows on the same line.
    EXPECT_NEAR(comboMin.y, inspector->DC.CursorStartPos.y, 4.0f);
    EXPECT_GT(comboMin.x, inspector->DC.CursorStartPos.x + ImGui::CalcTextSize("Texture").x);
}

} // namespace
