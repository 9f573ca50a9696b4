// The frame-animation panel's sheet preview and cell picker, over a real sheet texture.
#include <functional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/AnimationSequence.hpp"
#include "render/SpriteSheet.hpp"
#include "render/Texture.hpp"
#include "support/GlHarness.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

class AnimationSequencePanelGlTest : public Vesk::Test::GlFixture
{
protected:
    void SetUp() override
    {
        width = height = 200;
        GlFixture::SetUp();
        if (!Ready())
            return;
        texture = std::make_unique<Texture>("./Kolt_Assets/Art_Assets/VFX/Embers.png", true);
        ASSERT_EQ(texture->width, 64);

        object = new GameObject;
        object->AddComponent(new Transform);
        SpriteSheet prototype;
        sheet = static_cast<SpriteSheet*>(prototype.CreateFromJson(json{{"Rows", 2}, {"Columns", 2}}));
        sheet->SheetSource()->texture = texture.get();
        object->AddComponent(sheet);
        AnimationSequence animationPrototype;
        animation = static_cast<AnimationSequence*>(animationPrototype.CreateFromJson(
            json{{"Sequences",
                  {{{"Sequence",
                     {{"Name", "Idle"}, {"Array", {{{"Frame", 1}, {"Delay", 0.1}}, {{"Frame", 2}, {"Delay", 0.1}}}}}}}}}}));
        object->AddComponent(animation);
    }
    void TearDown() override
    {
        if (object)
            object->Destroy();
        Deliver();
        texture.reset();
        GlFixture::TearDown();
    }

    void Panel()
    {
        ImGui::SetNextItemOpen(true, ImGuiCond_Always);
        animation->EditorWindow(1);
    }

    // Every image the last frame drew, as (texture, top-left uv, bottom-right uv) of its quad.
    struct Drawn
    {
        ImTextureID texture;
        ImVec2 uvTopLeft, uvBottomRight;
    };
    static std::vector<Drawn> Images()
    {
        std::vector<Drawn> found;
        const ImDrawData* data = ImGui::GetDrawData();
        const ImTextureID font = ImGui::GetIO().Fonts->TexID;
        for (int l = 0; data && l < data->CmdListsCount; ++l)
        {
            const ImDrawList* list = data->CmdLists[l];
            for (const ImDrawCmd& command : list->CmdBuffer)
            {
                if (command.TextureId == font || command.ElemCount < 6)
                    continue;
                // An image is one quad: its first vertex is the top-left corner, its third the bottom-right.
                const ImDrawVert* v = &list->VtxBuffer[static_cast<int>(command.VtxOffset) +
                                                       list->IdxBuffer[static_cast<int>(command.IdxOffset)]];
                found.push_back({command.TextureId, v[0].uv, v[2].uv});
            }
        }
        return found;
    }

    // Sweeps the mouse over the screen (from the bottom-right when reverse) until the predicate holds
    // for what is hovered; answers the point.
    bool Sweep(const std::function<bool()>& hovered, ImVec2& at, bool reverse = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        for (int j = 0; j < 180; ++j)
            for (int i = 0; i < 320; ++i)
            {
                const float x = 2.0f + 4.0f * (reverse ? 319 - i : i), y = 2.0f + 4.0f * (reverse ? 179 - j : j);
                io.MousePos = ImVec2(x, y);
                imgui->Frame([&] { Panel(); });
                if (hovered())
                {
                    at = ImVec2(x, y);
                    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
                    return true;
                }
            }
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        return false;
    }

    void OpenEditor()
    {
        ImVec2 at;
        const ImGuiID edit = Vesk::Test::ImGuiHarness::IdOf("Edit");
        ASSERT_TRUE(Sweep([&] { return GImGui->HoveredId == edit; }, at));
        imgui->Click(at.x, at.y, [&] { Panel(); });
    }

    std::unique_ptr<Texture> texture;
    std::unique_ptr<Vesk::Test::ImGuiHarness> imgui = std::make_unique<Vesk::Test::ImGuiHarness>();
    GameObject* object = nullptr;
    SpriteSheet* sheet = nullptr;
    AnimationSequence* animation = nullptr;
};

TEST_F(AnimationSequencePanelGlTest, TheEditorPreviewsTheCurrentCellOfTheSheet)
{
    imgui->Frame([&] { Panel(); });
    EXPECT_TRUE(Images().empty()); // the editor is closed
    OpenEditor();
    imgui->Frame([&] { Panel(); });
    const auto images = Images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].texture, reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture->Id())));
    // Frame 1 of a 2 by 2 sheet: the top-right cell.
    EXPECT_FLOAT_EQ(images[0].uvTopLeft.x, 0.5f);
    EXPECT_FLOAT_EQ(images[0].uvTopLeft.y, 1.0f);
    EXPECT_FLOAT_EQ(images[0].uvBottomRight.x, 1.0f);
    EXPECT_FLOAT_EQ(images[0].uvBottomRight.y, 0.5f);
}

TEST_F(AnimationSequencePanelGlTest, PickingACellSetsTheFrameOfThePairAtTheCursor)
{
    OpenEditor();
    ImVec2 at;
    const ImGuiID change = ImHashStr("Change", 0, ImHashStr("Animation Editor"));
    ASSERT_TRUE(Sweep([&] { return GImGui->HoveredId == change; }, at));
    imgui->Click(at.x, at.y, [&] { Panel(); });
    imgui->Frame([&] { Panel(); });
    EXPECT_EQ(Images().size(), 5u); // the preview and the four cells

    // From the bottom-right, the first cell button met is the last cell.
    auto inPicker = [] {
        return GImGui->HoveredId != 0 && GImGui->HoveredWindow &&
               std::string(GImGui->HoveredWindow->Name).rfind("##Popup_", 0) == 0;
    };
    ASSERT_TRUE(Sweep(inPicker, at, true));
    imgui->Click(at.x, at.y, [&] { Panel(); });
    EXPECT_EQ(animation->Current()->frames->elements[0]->first, 3u);
    EXPECT_EQ(animation->Current()->frames->elements[1]->first, 2u); // only the pair at the cursor
    imgui->Frame([&] { Panel(); });
    EXPECT_EQ(Images().size(), 1u); // the picker closed; the preview shows the new cell
    EXPECT_FLOAT_EQ(Images()[0].uvTopLeft.x, 0.5f);
    EXPECT_FLOAT_EQ(Images()[0].uvTopLeft.y, 0.5f);
}

} // namespace
} // namespace Vesk
