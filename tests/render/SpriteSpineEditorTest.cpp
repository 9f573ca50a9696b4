// The skeletal sprite's inspector panel and the skeletal animation's panel, in a bare Dear ImGui context.
#include <gtest/gtest.h>
#include <imgui.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

class SpriteSpineEditorTest : public Vesk::Test::BusFixture
{
protected:
    // The open state is kept as an integer under the label's id, with 1 for open. It must be set
    // in the window that draws the panel, before the panel is drawn.
    static void Open(const char* label) { ImGui::GetStateStorage()->SetInt(ImGui::GetID(label), 1); }
    static bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(SpriteSpineEditorTest, ThePanelShowsItsFilesAndFieldsOnlyWhenOpen)
{
    SpriteSpine sprite;
    *sprite.json = Hash_String("./Kolt_Assets/Art_Assets/Olvi.json");
    *sprite.atlas = Hash_String("./Kolt_Assets/Art_Assets/Olvi.txt");
    std::string text = imgui.Frame([&] { sprite.EditorWindow(4); });
    EXPECT_TRUE(Shows(text, "4. Spine Sprite"));
    EXPECT_FALSE(Shows(text, "MixTime: "));

    // The file names appear only in this second frame, so opening the header must itself bring the
    // sprite's current json and atlas into view.
    text = imgui.Frame([&] {
        Open("4. Spine Sprite");
        sprite.EditorWindow(4);
    });
    for (const char* label : {"Json: ", "Atlas: ", "./Kolt_Assets/Art_Assets/Olvi.json", "./Kolt_Assets/Art_Assets/Olvi.txt",
                              "ResetTextures", "MixTime: ", "Scalar: ", "Sprite"})
        EXPECT_TRUE(Shows(text, label)) << label;
    EXPECT_FALSE(sprite.dirty) << "drawing the panel changes nothing";
}

TEST_F(SpriteSpineEditorTest, ResetTexturesKeepsTheChosenFilesAndReloads)
{
    SpriteSpine first, second;
    *first.json = Hash_String("./Kolt_Assets/Art_Assets/Olvi.json");
    *second.json = Hash_String("./Kolt_Assets/Art_Assets/Other.json");
    // The panel is a reusable lambda because finding and clicking an item takes frames of its own,
    // and each of them has to draw the same panel with its header open.
    auto body = [&] {
        Open("1. Spine Sprite");
        second.EditorWindow(1);
    };
    // The first sprite is shown beforehand so that the choosers already hold its files; the second
    // must then replace them instead of inheriting Olvi.json.
    imgui.Frame([&] {
        Open("1. Spine Sprite");
        first.EditorWindow(1);
    });
    // Showing another sprite loads its own files into the choosers.
    const std::string text = imgui.Frame(body);
    EXPECT_TRUE(Shows(text, "./Kolt_Assets/Art_Assets/Other.json"));
    ImVec2 at;
    ASSERT_TRUE(imgui.FindItem(Vesk::Test::ImGuiHarness::IdOf("ResetTextures"), body, at));
    imgui.Click(at.x, at.y, body);
    // The button marks the sprite whose panel is shown for a rebuild and keeps its json path. The
    // first sprite, drawn earlier under the same label, must stay untouched.
    EXPECT_TRUE(second.dirty);
    EXPECT_TRUE(*second.json == "./Kolt_Assets/Art_Assets/Other.json");
    EXPECT_FALSE(first.dirty);
}

TEST_F(SpriteSpineEditorTest, CommittedMixTimeAndScaleAreClamped)
{
    SpriteSpine sprite;
    // Both values share the range 0 to 3: -1 is raised to 0, 4.5 is lowered to 3, and 0.25 and the
    // upper bound itself pass unchanged.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {3.0f, 3.0f}, {4.5f, 3.0f}};
    for (const auto& [typed, stored] : cases)
    {
        // The flag is cleared before each commit, otherwise the one set by the previous commit
        // would satisfy the check for the next.
        sprite.dirty = false;
        sprite.CommitMixTime(typed);
        EXPECT_FLOAT_EQ(*sprite.mixTime, stored) << typed;
        EXPECT_TRUE(sprite.dirty);
        sprite.dirty = false;
        sprite.CommitScalar(typed);
        EXPECT_FLOAT_EQ(*sprite.scalar, stored) << typed;
        EXPECT_TRUE(sprite.dirty);
    }
}

TEST_F(SpriteSpineEditorTest, TheAnimationPanelOffersPlayWithItsWarning)
{
    GameObject* object = new GameObject;
    object->AddComponent(new Transform);
    // The sprite is made through the registry so that its files and scale are read from JSON. The
    // cast relies on the type name passed in the same call.
    auto* sprite = static_cast<SpriteSpine*>(
        CreateComponent(Hash_String("SpriteSpine"), json{{"SpineAtlas", "tests/fixtures/stepper/Stepper.txt"},
                                                         {"SpineJSON", "tests/fixtures/stepper/Stepper.json"},
                                                         {"Scalar", 1.0}}));
    object->AddComponent(sprite);
    // No frame is stepped in this test, so the skeleton is loaded by hand before the animation
    // component is added.
    sprite->SpineSource()->Reload();
    auto* animation = new AnimationSpine;
    object->AddComponent(animation);
    auto body = [&] {
        Open("2. Animation");
        animation->EditorWindow(2);
    };
    const std::string text = imgui.Frame(body);
    for (const char* label : {"2. Animation", "Play Animation: ", "Loop", "Play"})
        EXPECT_TRUE(Shows(text, label)) << label;
    ImVec2 at;
    ASSERT_TRUE(imgui.FindItem(Vesk::Test::ImGuiHarness::IdOf("Play"), body, at));
    imgui.Click(at.x, at.y, body); // an empty name plays nothing
    // Both sides are checked: the skeleton's source has no animation set, and the component does
    // not believe it is playing one.
    EXPECT_FALSE(sprite->SpineSource()->hasAnimation);
    EXPECT_FALSE(animation->IsPlaying());
    object->Destroy();
    // Messages on the bus wait until they are delivered, so this runs after Destroy to let the
    // object's removal complete before the test ends.
    Deliver();
}

} // namespace
} // namespace Vesk
