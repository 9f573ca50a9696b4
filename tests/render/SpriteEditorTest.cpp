// The inspector panels of the sprites and the camera target, drawn in a bare Dear ImGui context.
#include <gtest/gtest.h>
#include <imgui.h>

#include "render/CamFollow.hpp"
#include "render/SpriteShape.hpp"
#include "render/SpriteSheet.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

// A panel is drawn by passing a lambda to the harness, which returns the text of that frame; the
// tests then search the text for labels.
class SpriteEditorTest : public Test::BusFixture
{
protected:
    // Opens a header or tree node of the test window before it is drawn.
    static void Open(const char* label) { ImGui::GetStateStorage()->SetInt(ImGui::GetID(label), 1); }

    static bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // A fresh fixture is built for each test, so each gets a harness of its own and no header
    // opened in one test is still open in another.
    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(SpriteEditorTest, AClosedShapeHeaderStillShowsTheSpriteBlock)
{
    SpriteShape shape;
    std::string text = imgui.Frame([&] { shape.EditorWindow(2); });
    EXPECT_TRUE(Shows(text, "2. Shape Sprite"));
    EXPECT_TRUE(Shows(text, "Sprite"));
    EXPECT_FALSE(Shows(text, "Draw Layer: ")) << "the tree node starts closed";

    // Open has to run inside the frame and ahead of the panel, because both the state storage and
    // the id belong to the window being built at that moment.
    text = imgui.Frame([&] {
        Open("Sprite");
        shape.EditorWindow(2);
    });
    for (const char* label : {"Draw Layer: ", "Midground", "Layer Precedence: ", "Parallax: ", "Lighting Factor: ",
                              "Color: ", "Flip Image: ", "X: ", "Y: "})
        EXPECT_TRUE(Shows(text, label)) << label;
}

TEST_F(SpriteEditorTest, TheSheetPanelShowsItsFrameSpriteBlockAndTexture)
{
    SpriteSheet sheet;
    *sheet.texture = Hash_String("./Kolt_Assets/Debug/Default_Texture.png");
    // Nothing is opened in this first frame, so the panel draws its header line and stops there.
    std::string text = imgui.Frame([&] { sheet.EditorWindow(1); });
    EXPECT_TRUE(Shows(text, "1. Sprite Sheet"));
    EXPECT_FALSE(Shows(text, "Frame Index: ")) << "a closed sheet header shows nothing more";

    // The sprite block is nested in the sheet's header, so both have to be marked open for "Draw
    // Layer: " to appear.
    text = imgui.Frame([&] {
        Open("1. Sprite Sheet");
        Open("Sprite");
        sheet.EditorWindow(1);
    });
    for (const char* label : {"Frame Index: ", "Draw Layer: ", "Texture: ", "./Kolt_Assets/Debug/Default_Texture.png"})
        EXPECT_TRUE(Shows(text, label)) << label;
    EXPECT_FALSE(sheet.dirty) << "drawing the panel changes nothing";
}

TEST_F(SpriteEditorTest, TheCameraTargetPanelShowsItsTwoFields)
{
    CamFollow follow;
    // One frame is enough: the open state is written before the header reads it, so the fields are
    // drawn in the same pass.
    const std::string text = imgui.Frame([&] {
        Open("3. CamFollow");
        follow.EditorWindow(3);
    });
    for (const char* label : {"3. CamFollow", "Size: ", "Weight: "})
        EXPECT_TRUE(Shows(text, label)) << label;
}

} // namespace
} // namespace Vesk
