// The inspector panels of the causes and effects that have one, drawn in a bare Dear ImGui context, and
// the empty panels of those that have none.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/ImGuiHarness.hpp"
#include "support/TriggerWorld.hpp"
#include "triggers/AudioEventSetParameter.hpp"
#include "triggers/CauseEnterDistance.hpp"
#include "triggers/EffectAudioEvent.hpp"
#include "triggers/EffectSetFuelLevel.hpp"
#include "triggers/StopEffectAudioEvent.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Draws the editor panels frame by frame, reads back the text they show and plays mouse and
// keyboard input into them. Each panel is passed around as a callback, because every simulated
// step needs a new frame that draws it again. A widget is found by searching for the position at
// which its ImGui ID is hovered, and is then clicked there. The text field tests check the member
// twice, before and after Enter, since typing alone must not change it.
bool Shows(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class TriggerPanelsTest : public Vesk::Test::TriggerWorld
{
protected:
    // Wraps the form the way a trigger element holds it and lets the ordinary creation code read
    // it. The result is null when the created cause is not a T.
    template <class T> static std::unique_ptr<T> MakeCause(const json& form)
    {
        Cause* cause = nullptr;
        CreateCause({{"Cause", form}}, "Cause", cause);
        return std::unique_ptr<T>(dynamic_cast<T*>(cause));
    }
    template <class T> static std::unique_ptr<T> MakeEffect(const json& form)
    {
        Effect* effect = nullptr;
        CreateEffect({{"Effect", form}}, "Effect", effect);
        return std::unique_ptr<T>(dynamic_cast<T*>(effect));
    }

    // Opens the panel's collapsing header (its only item while closed).
    void Open(const std::function<void()>& panel)
    {
        // The first frame only finds out where the header lies; the click then goes to the middle
        // of that rectangle. An item from x = 10 to x = 30 is clicked at 20.
        imgui.Frame(
            [&]
            {
                panel();
                imgui.RememberItem();
            });
        imgui.Click((imgui.itemMin.x + imgui.itemMax.x) / 2, (imgui.itemMin.y + imgui.itemMax.y) / 2, panel);
    }
    // The ID comes as a function because it depends on the current window and ID stack, which are
    // right only while a frame is being drawn. The result is empty when no tried position hovers
    // the widget.
    std::optional<ImVec2> Find(const std::function<ImGuiID()>& id, const std::function<void()>& panel)
    {
        return imgui.FindHovered(
            id, panel, {20.0f, 140.0f, 260.0f, 380.0f, 500.0f, 860.0f, 880.0f, 900.0f, 920.0f}, 400.0f, 3.0f);
    }
    // The text part of a field: a text input's own ID, a number input's inner text input.
    static std::function<ImGuiID()> TextOf(const char* label, bool number)
    {
        // Only the pointer to the label is captured, so the text must outlive the returned
        // function, as a string literal does.
        return [label, number]
        {
            ImGuiWindow* window = ImGui::GetCurrentWindow();
            if (!number)
                return window->GetID(label);
            // A number input with step buttons pushes its label as an ID scope and gives the text
            // field inside it an empty label. The ID must be built the same way to match.
            ImGui::PushID(label);
            const ImGuiID id = ImGui::GetID("");
            ImGui::PopID();
            return id;
        };
    }
    // Clicks into the field and types the text; Enter afterwards when asked.
    void Type(const std::function<ImGuiID()>& field, const std::string& text,
              const std::function<void()>& panel)
    {
        const auto at = Find(field, panel);
        // A fatal assertion leaves only this helper, not the test that called it, so the test goes
        // on and its later checks fail as well.
        ASSERT_TRUE(at.has_value());
        imgui.Click(at->x, at->y, panel);
        ImGuiIO& io = ImGui::GetIO();
        // Select what the field holds, so the typing replaces it.
        io.KeyMap[ImGuiKey_A] = 'A';
        // Ctrl+A is held for one frame and released before the characters are queued, because
        // ImGui ignores typed characters while Ctrl is down.
        io.KeyCtrl = true;
        io.KeysDown['A'] = true;
        imgui.Frame(panel);
        io.KeysDown['A'] = false;
        io.KeyCtrl = false;
        for (char c : text)
            io.AddInputCharacter(static_cast<unsigned>(c));
        // The queued characters reach the field only when a frame is drawn.
        imgui.Frame(panel);
    }
    // Kept apart from Type so that a test can look at the member before it is committed. The
    // second frame, with the key up again, lets the next Enter count as a new press.
    void Enter(const std::function<void()>& panel)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = 13;
        io.KeysDown[13] = true;
        imgui.Frame(panel);
        io.KeysDown[13] = false;
        imgui.Frame(panel);
    }

    // The test framework makes a new fixture for each test, so no open header or active field
    // carries over from one test to another.
    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(TriggerPanelsTest, TheDistanceEnterPanelEditsItsCopiesAndCommitsThemOnEnter)
{
    auto cause =
        MakeCause<CauseEnterDistance>({{"Type", "DistanceEnter"}, {"Distance", 250.0}, {"Name", "Olvi"}});
    ASSERT_NE(cause, nullptr);
    auto panel = [&] { cause->EditorWindow(3); };
    // While the header is closed, only its title is drawn, with the number passed to the panel in
    // front of it.
    std::string text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, " 3. DistanceEnter")) << text;
    EXPECT_FALSE(Shows(text, "Enter Distance")) << text;
    Open(panel);
    text = imgui.Frame(panel);
    for (const char* shown : {"Enter Distance", "Distance: ", "250.00", "Check distance with object:", "Olvi",
                              "Light Must be on:"})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;

    Type(TextOf("##Check distance with object:", false), "Spider", panel);
    EXPECT_TRUE(*cause->targetName == "Olvi") << "committed on Enter only";
    Enter(panel);
    EXPECT_TRUE(*cause->targetName == "Spider");

    // The trailing space belongs to the label and so to the ID; without it the field would not be
    // found.
    Type(TextOf("##Distance: ", true), "75", panel);
    EXPECT_EQ(*cause->distance, 250.0f);
    Enter(panel);
    EXPECT_EQ(*cause->distance, 75.0f);

    // A step button commits at once.
    const auto plus = Find(
        []
        {
            // The button sits in the same ID scope as the number's text field, with "+" as its own
            // label.
            ImGui::PushID("##Distance: ");
            const ImGuiID id = ImGui::GetID("+");
            ImGui::PopID();
            return id;
        },
        panel);
    ASSERT_TRUE(plus.has_value());
    imgui.Click(plus->x, plus->y, panel);
    // One step adds 1 to the 75 committed just before, and no Enter is needed.
    EXPECT_EQ(*cause->distance, 76.0f);

    const auto box = Find([] { return ImGui::GetCurrentWindow()->GetID("Light Must be on:"); }, panel);
    ASSERT_TRUE(box.has_value());
    imgui.Click(box->x, box->y, panel);
    EXPECT_TRUE(*cause->fuelNeeded);
    // The click has to reach the value that is saved, not just the box on the screen.
    EXPECT_EQ(cause->Serialize().value["FuelNeeded"], true);
}

TEST_F(TriggerPanelsTest, APanelShowsTheValuesOfTheInstanceItDrawsAndCutsLongNames)
{
    auto first =
        MakeCause<CauseEnterDistance>({{"Type", "DistanceEnter"}, {"Distance", 5.0}, {"Name", "Olvi"}});
    auto second = MakeCause<CauseEnterDistance>({{"Type", "DistanceEnter"},
                                                 {"Distance", 9.0},
                                                 {"Name", "AnObjectNameOfMoreThanThirtyOneCharacters"}});
    // Both panels use number 0 and the same type, hence the same header. Opening it for the first
    // cause therefore leaves it open for the second one too.
    auto drawFirst = [&] { first->EditorWindow(0); };
    auto drawSecond = [&] { second->EditorWindow(0); };
    Open(drawFirst);
    EXPECT_TRUE(Shows(imgui.Frame(drawFirst), "5.00"));
    const std::string text = imgui.Frame(drawSecond);
    EXPECT_TRUE(Shows(text, "9.00")) << text;
    // The first 31 characters are shown and the "C" that follows is cut. Drawing alone must not
    // write the shortened text back, so the member keeps its full name.
    EXPECT_TRUE(Shows(text, "AnObjectNameOfMoreThanThirtyOne")) << text;
    EXPECT_FALSE(Shows(text, "AnObjectNameOfMoreThanThirtyOneC")) << text;
    EXPECT_TRUE(*second->targetName == "AnObjectNameOfMoreThanThirtyOneCharacters") << "kept until committed";

    // A cause made where a deleted one lived (as the allocator likes to do) is another cause all the same.
    second.reset();
    // The second cause is freed first, so this one may get its address. A panel that told causes
    // apart by address alone would still show 9.00 here.
    auto third = MakeCause<CauseEnterDistance>({{"Type", "DistanceEnter"}, {"Distance", 3.0}, {"Name", "Worm"}});
    auto drawThird = [&] { third->EditorWindow(0); };
    const std::string again = imgui.Frame(drawThird);
    EXPECT_TRUE(Shows(again, "3.00")) << again;
    EXPECT_TRUE(Shows(again, "Worm")) << again;
}

TEST_F(TriggerPanelsTest, TheAudioPanelsEditTheirNamesAndValue)
{
    auto start =
        MakeEffect<EffectAudioEvent>({{"Type", "AudioEvent"}, {"EventName", "event:/Music/Animatic"}});
    auto startPanel = [&] { start->EditorWindow(0); };
    // This panel has no header to open, so its fields show in the first frame.
    std::string text = imgui.Frame(startPanel);
    EXPECT_TRUE(Shows(text, "Event Name:")) << text;
    EXPECT_TRUE(Shows(text, "event:/Music/Animatic")) << text;
    Type(TextOf("##Event Name:", false), "event:/Music/Menu_Music", startPanel);
    Enter(startPanel);
    EXPECT_TRUE(*start->eventName == "event:/Music/Menu_Music");

    auto stop = MakeEffect<StopEffectAudioEvent>(
        {{"Type", "StopAudioEvent"}, {"EventName", "event:/Music/Animatic"}});
    auto stopPanel = [&] { stop->EditorWindow(0); };
    text = imgui.Frame(stopPanel);
    EXPECT_TRUE(Shows(text, "Collide with Object:")) << text;
    EXPECT_TRUE(Shows(text, "Fade")) << text;
    // A checkbox has its label as its ID directly in the window, and the click changes the member
    // without Enter.
    const auto fade = Find([] { return ImGui::GetCurrentWindow()->GetID("Fade"); }, stopPanel);
    ASSERT_TRUE(fade.has_value());
    imgui.Click(fade->x, fade->y, stopPanel);
    EXPECT_TRUE(*stop->fade);

    auto parameter = MakeEffect<AudioEventSetParameter>({{"Type", "AudioEventSetParameter"}, {"Value", 0.5}});
    auto parameterPanel = [&] { parameter->EditorWindow(0); };
    text = imgui.Frame(parameterPanel);
    for (const char* shown : {"Event Name:", "Parameter Name:", "Value:", "0.50"})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
    // The field's ID has no colon, although the text shown beside it does.
    Type(TextOf("##Parameter Name", false), "Whispers_of_death", parameterPanel);
    Enter(parameterPanel);
    EXPECT_TRUE(*parameter->parameterName == "Whispers_of_death");
    Type(TextOf("##Value", true), "0.25", parameterPanel);
    // Both 0.5 and 0.25 are exact in binary, so plain equality is enough before and after the
    // commit.
    EXPECT_EQ(*parameter->value, 0.5f);
    Enter(parameterPanel);
    EXPECT_EQ(*parameter->value, 0.25f);
}

TEST_F(TriggerPanelsTest, TheFuelLevelPanelCommitsTheNewLevelOnEnter)
{
    auto effect = MakeEffect<EffectSetFuelLevel>({{"Type", "SetFuelLevel"}, {"SetFuelLevel", 40.0}});
    auto panel = [&] { effect->EditorWindow(0); };
    const std::string text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, "New Fuel Level: ")) << text;
    EXPECT_TRUE(Shows(text, "40.00")) << text;
    // The ID label has a space before its colon, which the visible caption lacks; the two must not
    // be mixed up when either is changed.
    Type(TextOf("##New Fuel Level : ", true), "65", panel);
    EXPECT_EQ(*effect->level, 40.0f);
    Enter(panel);
    EXPECT_EQ(*effect->level, 65.0f);
}

TEST_F(TriggerPanelsTest, HalvesWithoutAPanelOfTheirOwnDrawNothing)
{
    for (const char* type : {"Collision"})
    {
        Cause* cause = nullptr;
        ASSERT_TRUE(CreateCause({{"Cause", {{"Type", type}}}}, "Cause", cause)) << type;
        std::unique_ptr<Cause> owned(cause);
        // An empty string means that the frame drew no text at all.
        EXPECT_EQ(imgui.Frame([&] { owned->EditorWindow(1); }), "") << type;
    }
    for (const char* type : {"DistanceExit", "DistanceGreater"})
    {
        Cause* cause = nullptr;
        ASSERT_TRUE(CreateCause({{"Cause", {{"Type", type}}}}, "Cause", cause)) << type;
        std::unique_ptr<Cause> owned(cause);
        // These two do draw their numbered title, " 1. DistanceExit" for instance, so the check
        // looks for that instead of an empty frame.
        EXPECT_TRUE(Shows(imgui.Frame([&] { owned->EditorWindow(1); }), std::string(" 1. ") + type)) << type;
    }
    for (const char* type : {"ChangeLevel", "Destroy", "ExecuteFunction", "Fade", "SetComponent",
                             "SetGameObject", "SetTranslation"})
    {
        // The creation call hands over a raw pointer, which the unique_ptr takes at once so that
        // each round of the loop frees its effect.
        Effect* effect = nullptr;
        ASSERT_TRUE(CreateEffect({{"Effect", {{"Type", type}}}}, "Effect", effect)) << type;
        std::unique_ptr<Effect> owned(effect);
        EXPECT_EQ(imgui.Frame([&] { owned->EditorWindow(1); }), "") << type;
    }
}

} // namespace
} // namespace Vesk
