// The emitter inspector, drawn in a bare Dear ImGui context, and what it stores for committed entries.
#include <cfloat>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "core/SceneBuffer.hpp"
#include "render/EmitterEditor.hpp"
#include "render/ParticleBehavior.hpp"
#include "render/ParticleManagerTexture.hpp"
#include "support/ImGuiHarness.hpp"
#include "support/ParticleWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Draws the emitter's inspector in a Dear ImGui context without a window and works it like a user.
// The harness returns the text a frame has drawn, finds an item by moving the mouse until its ID
// is hovered, and then clicks it. Input takes effect only when a frame is drawn, so each action is
// followed by frames of the same panel. Other tests call the EmitterEditor functions directly and
// check what reaches the emitter, its particle manager and the dirty flag.
bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class EmitterEditorTest : public Vesk::Test::ParticleWorld
{
protected:
    // Opens a header of the test window before it is drawn.
    static void Open(const char* label) { ImGui::GetStateStorage()->SetInt(ImGui::GetID(label), 1); }

    // The panel with some headers open, the test window scrolled down by scroll pixels.
    std::function<void()> Panel(Emitter& emitter, std::vector<const char*> open = {}, float scroll = 0.0f)
    {
        // The labels and the scroll are copied into the function, but the emitter is held by
        // reference and has to outlive every frame drawn with it.
        return [&emitter, open, scroll] {
            // ImGui applies the scroll when the window next begins, so it is asked for in every
            // frame and shows from the second one on.
            if (scroll > 0.0f)
                ImGui::SetScrollY(scroll);
            // The label has to match the one EditorWindow(3) draws, since the stored state is
            // found by the hash of the text. The outer header is opened first because nothing
            // below it is drawn while it is closed.
            Open(" 3. Emitter");
            for (const char* label : open)
                Open(label);
            emitter.EditorWindow(3);
        };
    }

    // The panel is wide and tall: the mouse looks for its items over all of it.
    EmitterEditorTest()
    {
        imgui.sweep = {{30.0f, 70.0f, 110.0f, 150.0f, 200.0f, 300.0f, 500.0f, 650.0f, 700.0f}, 715.0f, 4.0f};
    }

    // These fields are drawn with an empty label inside an ID scope named after the visible one,
    // so the ID is rebuilt the same way. It depends on the current window and is right only when
    // asked for during a frame.
    static ImGuiID FieldId(const char* label)
    {
        ImGui::PushID(label);
        const ImGuiID id = ImGui::GetID("");
        ImGui::PopID();
        return id;
    }

    // The field must already have the keyboard, usually from a click. One frame takes the
    // characters, the next sees Enter go down and commits the entry, and the last sees it
    // released, so that a later Enter counts as a new press.
    void Type(const std::string& text, const std::function<void()>& panel)
    {
        ImGuiIO& io = ImGui::GetIO();
        for (char c : text)
            io.AddInputCharacter(static_cast<unsigned>(c));
        imgui.Frame(panel);
        io.KeyMap[ImGuiKey_Enter] = 13;
        io.KeysDown[13] = true;
        imgui.Frame(panel);
        io.KeysDown[13] = false;
        imgui.Frame(panel);
    }

    // The tests rely on these values: a pool of 100 particles, a rate of 10, and Up as a behavior
    // that is already on.
    Emitter* Inspected()
    {
        return StartedEmitter(Vesk::Test::ShapeEmitter({{"ParticleNumber", 100}, {"EmitterRate", 10}},
                                                       {{"Behavior", {"Up"}}}));
    }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(EmitterEditorTest, TheHeaderHidesThePanelUntilOpened)
{
    Emitter* emitter = Inspected();
    // The closed header still draws its own title, which proves that the panel ran and that the
    // missing fields are hidden.
    std::string text = imgui.Frame([&] { emitter->EditorWindow(3); });
    EXPECT_TRUE(Shows(text, " 3. Emitter"));
    EXPECT_FALSE(Shows(text, "EMIT"));

    // Each inner section has its own header, so all four are opened to bring every label into one
    // frame.
    text = imgui.Frame(Panel(*emitter, {"Particles", "Behaviors", "Origin", "Attribrutes"}));
    for (const char* label :
         {"APPLY TO", "EMIT", "Loop Behavior: ", "Layer: ", "Midground", "Parallax: ", "Light: ", "Color: ",
          "Tints all particles.", "Emitter Rate: ", "Particles/Average Lifespan", "Emission Interval: ",
          "Particle Number: ", "Shape", "Particle Shape", "Square", "Fade Out", "Hue Shift: Green", "Up and Down",
          "Attached Origin to Transformation: ", "Origin: ", "Point", "Start X: ", "Life Range: ", "Low:", "High:",
          "Behavior Interval: ", "the behavior is unlikely to show.", "Speed Range: ", "Uniform Size: ", "Width: ",
          "Rotation Angle Range: ", "Color Range: ", "Red: ", "Alpha: "})
        EXPECT_TRUE(Shows(text, label)) << label << "\n" << text;
    EXPECT_FALSE(Shows(text, "Frame Index: ")) << "texture fields only for texture managers";
}

TEST_F(EmitterEditorTest, ANewParticleNumberIsStoredOnEnterAndResizesThePoolAtTheRebuild)
{
    Emitter* emitter = Inspected();
    // Kept to show later that the pool has grown in place and was not built anew.
    Particle* first = emitter->manager->pool[0];
    const auto panel = Panel(*emitter);
    const auto field = imgui.FindHovered([] { return FieldId("##Particle Number: "); }, panel);
    ASSERT_TRUE(field.has_value());
    imgui.Click(field->x, field->y, panel);
    ImGui::GetIO().AddInputCharacter(0); // nothing
    // Replace the shown 100 with 250.
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[ImGuiKey_Backspace] = 8;
    // Each digit of 100 needs its own press and release, because a key held over several frames is
    // a single press at first.
    for (int i = 0; i < 3; ++i)
    {
        io.KeysDown[8] = true;
        imgui.Frame(panel);
        io.KeysDown[8] = false;
        imgui.Frame(panel);
    }
    Type("250", panel);
    EXPECT_EQ(*emitter->particleNumber, 250);
    // Committing stores the number and marks the emitter dirty, and the pool gets its new size in
    // Start.
    EXPECT_TRUE(emitter->dirty);
    emitter->Start(); // what the graphics system's rebuild ends with
    EXPECT_EQ(emitter->manager->pool.size(), 250u);
    EXPECT_EQ(emitter->manager->pool[0], first) << "the existing 100 are kept";
}

TEST_F(EmitterEditorTest, NegativeCountsAndIntervalsAreIgnored)
{
    Emitter* emitter = Inspected();
    // Cleared by hand, so that the flag could be set again only by one of the three refused
    // entries.
    emitter->dirty = false;
    EXPECT_FALSE(EmitterEditor::CommitParticleNumber(*emitter, -5));
    EXPECT_FALSE(EmitterEditor::CommitEmitterRate(*emitter, -1));
    EXPECT_FALSE(EmitterEditor::CommitEmissionTimer(*emitter, -0.5f));
    EXPECT_EQ(*emitter->particleNumber, 100);
    EXPECT_EQ(*emitter->emitterRate, 10);
    EXPECT_EQ(*emitter->emissionTimer, 0.5f);
    EXPECT_FALSE(emitter->dirty);
    // Zero is accepted for the rate; only values below it are refused.
    EXPECT_TRUE(EmitterEditor::CommitEmitterRate(*emitter, 0));
    EXPECT_TRUE(EmitterEditor::CommitEmissionTimer(*emitter, 2.0f));
    EXPECT_EQ(*emitter->emissionTimer, 2.0f);
    EXPECT_TRUE(emitter->dirty);
}

TEST_F(EmitterEditorTest, SwitchingToTextureKeepsTheSettingsAndShowsTheSheetFields)
{
    Emitter* emitter = Inspected();
    // A range set before the switch shows whether the settings are carried over to the new
    // manager.
    emitter->manager->SetLifeRange(2, 3);
    EmitterEditor::PickParticleType(*emitter, ParticleManager::TextureName());
    // The switch puts another manager object in place, so the pointer has to be read from the
    // emitter again. The fatal check guards the lines after it.
    ASSERT_NE(dynamic_cast<ParticleManagerTexture*>(emitter->manager), nullptr);
    EXPECT_EQ(emitter->shader->text, "ParticleTexture");
    EXPECT_TRUE(emitter->dirty);
    EXPECT_EQ(emitter->manager->life->second, 3.0f);
    EXPECT_NE(emitter->manager->FindBehavior(Hash_String("Up")), nullptr);
    const std::string text = imgui.Frame(Panel(*emitter, {"Attribrutes"}));
    for (const char* label : {"Texture: ", "Frame Index: ", "Columns: ", "Rows: "})
        EXPECT_TRUE(Shows(text, label)) << label;
    // A name that belongs to no kind of manager has to leave the texture manager where it is.
    EmitterEditor::PickParticleType(*emitter, Hash_String("Smoke"));
    EXPECT_NE(dynamic_cast<ParticleManagerTexture*>(emitter->manager), nullptr) << "an unknown kind changes nothing";
}

TEST_F(EmitterEditorTest, PickingCircleWaitsForTheVertexCountWhileOtherMeshesApplyAtOnce)
{
    Emitter* emitter = Inspected();
    const auto panel = Panel(*emitter, {"Particles"});
    const auto shapeCombo = [] { return ImGui::GetCurrentWindow()->GetID("##Particle Shape"); };
    // The small drop-down shows four of the five meshes: scroll its list to the last one.
    auto pickLast = [&] {
        // A failed ASSERT inside this lambda leaves only the lambda, and the test itself goes on
        // after the call.
        ASSERT_TRUE(imgui.OpenCombo(shapeCombo, panel));
        const auto first = imgui.FindComboItem("Point", panel);
        ASSERT_TRUE(first.has_value());
        ImGuiIO& io = ImGui::GetIO();
        // The wheel scrolls whatever lies under the mouse, so the pointer is placed on an item of
        // the open list first.
        io.MousePos = *first;
        io.MouseWheel = -5.0f;
        imgui.Frame(panel);
        // The wheel is set back to zero so that it does not scroll again, and one more frame draws
        // the list in its new place before Circle is looked for.
        io.MouseWheel = 0.0f;
        imgui.Frame(panel);
        const auto item = imgui.FindComboItem("Circle", panel);
        ASSERT_TRUE(item.has_value()) << "Circle";
        imgui.Click(item->x, item->y, panel);
    };
    pickLast();
    EXPECT_EQ(emitter->manager->MeshText(), "Square") << "nothing until Apply";
    bool asking = false;
    imgui.Frame([&] {
        panel();
        // The popup's ID depends on the window it was opened from, so it is asked for inside the
        // frame, right after the panel.
        asking = ImGui::IsPopupOpen("VertexChoice");
    });
    EXPECT_TRUE(asking) << "the vertex count is asked for";
    const auto apply = imgui.FindHovered(
        [] {
            char name[32];
            // ImGui names a popup's window after its ID in eight hex digits. Its Apply button is
            // hashed within that window, and as long as the popup does not exist the answer is 0.
            std::snprintf(name, sizeof name, "##Popup_%08x", ImGui::GetID("VertexChoice"));
            ImGuiWindow* popup = ImGui::FindWindowByName(name);
            return popup ? popup->GetID("Apply") : 0u;
        },
        panel);
    ASSERT_TRUE(apply.has_value());
    imgui.Click(apply->x, apply->y, panel);
    EXPECT_EQ(emitter->manager->MeshText(), "Circle");
    // Apply was pressed without touching the count, so this is the number the popup offers.
    EXPECT_EQ(emitter->manager->MeshVertices(), 16);

    // No popup comes up here, so the new mesh is checked straight after the click.
    ASSERT_TRUE(imgui.ChooseComboItem(shapeCombo, "Triangle", panel));
    EXPECT_EQ(emitter->manager->MeshText(), "Triangle") << "any other mesh applies as it is picked";

    EmitterEditor::ApplyMesh(*emitter, "Circle", 40);
    EmitterEditor::ApplyMesh(*emitter, "Square", 16);
    EXPECT_EQ(emitter->manager->MeshText(), "Square");
    EXPECT_EQ(emitter->manager->MeshVertices(), 16) << "other meshes set the count back to 16";
}

TEST_F(EmitterEditorTest, TickingABehaviourAddsItAndUntickingRemovesIt)
{
    Emitter* emitter = Inspected();
    // Scrolled down so that the mouse can reach the boxes of the behavior list.
    const auto panel = Panel(*emitter, {"Behaviors"}, 300.0f);
    for (const char* name : {"Spin", "Up"})
    {
        // Spin starts off and Up starts on, so one click on each covers both directions. The box's
        // ID comes from the behavior's name.
        const auto box = imgui.FindHovered([name] { return ImGui::GetCurrentWindow()->GetID(name); }, panel);
        ASSERT_TRUE(box.has_value()) << name;
        imgui.Click(box->x, box->y, panel);
    }
    EXPECT_NE(emitter->manager->FindBehavior(Hash_String("Spin")), nullptr);
    EXPECT_EQ(emitter->manager->FindBehavior(Hash_String("Up")), nullptr);
}

TEST_F(EmitterEditorTest, TheFieldsShowTheClampedValuesInTheNextFrame)
{
    Emitter* emitter = Inspected();
    // The low end lies above the high end, so it is pulled down to 2 and both fields read 2.00.
    emitter->manager->SetLifeRange(5, 2);
    const std::string text = imgui.Frame(Panel(*emitter, {"Attribrutes"}));
    const auto at = text.find("Life Range: ");
    ASSERT_NE(at, std::string::npos);
    // Only the text just after the label is searched, so that a 5.00 in some other field does not
    // count.
    const std::string after = text.substr(at, 200);
    EXPECT_TRUE(Shows(after, "2.00")) << after;
    EXPECT_FALSE(Shows(after, "5.00")) << after;
}

TEST_F(EmitterEditorTest, FrameIndicesAreClampedToTheSheet)
{
    // Each case gives the value, rows, columns and the stored index. The highest index is rows x
    // columns - 1, so 9 on a 2 by 2 sheet becomes 3, while 7 on a 3 by 4 sheet stays. A sheet of 0
    // by 0 has to give 0, where the unsigned subtraction would wrap round.
    const std::tuple<int, unsigned, unsigned, unsigned> cases[] = {
        {9, 2, 2, 3}, {-2, 2, 2, 0}, {2, 2, 2, 2}, {5, 1, 1, 0}, {5, 0, 0, 0}, {7, 3, 4, 7}};
    for (const auto& [value, rows, columns, stored] : cases)
        EXPECT_EQ(EmitterEditor::ClampFrameIndex(value, rows, columns), stored) << value << " " << rows << "x" << columns;
}

TEST_F(EmitterEditorTest, ApplyingToTheArchetypeReplacesItsEmitterWithACopy)
{
    SceneBuffer buffer;
    auto* archetype = new GameObject(json{{"Name", "Torch"}, {"Archetype", ""}, {"EditorType", json::array()},
                                          {"Transform", json::object()}, {"Emitter", {{"Shape", json::object()}}}});
    buffer.archetypes.push_back(archetype);
    // The object is a copy of the archetype and keeps its archetype name, which is how the
    // archetype is found again.
    auto* object = new GameObject(*archetype);
    buffer.AddObject(object, false);
    auto* emitter = object->GetComponent<Emitter>();
    ASSERT_NE(emitter, nullptr);
    *emitter->particleNumber = 42;
    emitter->manager->AddBehavior(Hash_String("Spin"));
    EXPECT_TRUE(EmitterEditor::ApplyToArchetype(*emitter));
    // Lets the bus finish its queued work before the archetype's emitter is read.
    Deliver();
    auto* replaced = archetype->GetComponent<Emitter>();
    ASSERT_NE(replaced, nullptr);
    // The archetype must have an emitter of its own, because the object keeps the one that was
    // edited.
    EXPECT_NE(replaced, emitter);
    EXPECT_EQ(*replaced->particleNumber, 42);
    EXPECT_NE(replaced->manager->FindBehavior(Hash_String("Spin")), nullptr);

    // The buffer holds only Torch, so looking for Lamp finds nothing and the call reports false.
    object->SetArchetypeName(Hash_String("Lamp"));
    EXPECT_FALSE(EmitterEditor::ApplyToArchetype(*emitter)) << "no archetype of that name";
}

} // namespace
} // namespace Vesk
