// ActionLogic: its JSON forms (alone and inside objects), copies, the life cycle it passes on, and its
// inspector panel.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/ImGuiHarness.hpp"
#include "support/TriggerWorld.hpp"
#include "triggers/CauseExitDistance.hpp"
#include "triggers/CauseOnKeyPress.hpp"
#include "triggers/CauseOnStart.hpp"
#include "triggers/CauseTimer.hpp"
#include "triggers/PlayAnimation.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Logic() returns a raw pointer that each test must place: wrapped in a unique_ptr when the test
// owns it, or passed to Object(), which attaches it to a started object. Never do both with one
// pointer, or it would have two owners.
class ActionLogicTest : public Vesk::Test::TriggerWorld
{
};

// A complete form, with each key of both halves present, because the tests compare it whole with
// what is written back. The fractions 0.5 and 1.5 are exact in binary, so a trip through float
// leaves them equal to the doubles here.
const json KeyToAnimation{
    {"Enabled", true},
    {"Cause", {{"Type", "OnKeyPress"}, {"Any", false}, {"KeyPrompt", 70}, {"Timer", 0.5}, {"DoOnce", true},
               {"Enabled", true}}},
    {"Effect", {{"Type", "PlayAnimation"}, {"Animation", "G1_Anim_SwingL_01"}, {"Loop", false}, {"Speed", 2.0},
                {"RandomStartupDelay", {{"Min", 0.5}, {"Max", 1.5}}}, {"Timer", -1.0}, {"DoOnce", false},
                {"Enabled", false}}}};

TEST_F(ActionLogicTest, AnElementIsReadIntoOwnedHalvesAndWrittenBackAsItWas)
{
    std::unique_ptr<ActionLogic> logic(Logic(KeyToAnimation));
    ASSERT_NE(logic, nullptr);
    auto* cause = dynamic_cast<CauseOnKeyPress*>(logic->cause);
    auto* effect = dynamic_cast<PlayAnimation*>(logic->effect);
    ASSERT_NE(cause, nullptr);
    ASSERT_NE(effect, nullptr);
    // Reading has to wire the halves together as well as create them: the cause reaches its effect
    // through target alone.
    EXPECT_EQ(cause->target, effect);
    EXPECT_EQ(*cause->keyPrompt, 70);
    EXPECT_TRUE(*cause->doOnce);
    EXPECT_FALSE(effect->IsEnabled());
    EXPECT_FLOAT_EQ(*effect->delayMax, 1.5f);
    // The properties only served the reading: they hold nothing, so nothing is freed twice.
    EXPECT_EQ(logic->properties.Get<Property<Cause*>>(ActionLogicKey::Cause)->value, nullptr);
    EXPECT_EQ(logic->properties.Get<Property<Effect*>>(ActionLogicKey::Effect)->value, nullptr);

    NamedJson written = logic->Serialize();
    EXPECT_EQ(written.name.str(), "ActionLogic");
    EXPECT_EQ(written.value, KeyToAnimation);

    // Defaults are written out in full.
    std::unique_ptr<ActionLogic> bare(Logic(json{{"Cause", {{"Type", "OnKeyPress"}}}, {"Effect", {{"Type", "Emit"}}}}));
    // Keys absent from the form come back with their defaults, such as KeyPrompt 32 and Timer
    // -1.0, so a saved element does not depend on later changes to those defaults.
    EXPECT_EQ(bare->Serialize().value,
              (json{{"Enabled", true},
                    {"Cause", {{"Type", "OnKeyPress"}, {"Any", false}, {"KeyPrompt", 32}, {"Timer", -1.0},
                               {"DoOnce", false}, {"Enabled", true}}},
                    {"Effect", {{"Type", "Emit"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}}}));
}

TEST_F(ActionLogicTest, ObjectsKeepTheirActionLogicArray)
{
    const json second{{"Enabled", false},
                      {"Cause", {{"Type", "OnStart"}, {"Timer", -1.0}, {"DoOnce", true}, {"Enabled", true}}},
                      {"Effect", {{"Type", "Emit"}, {"Timer", -1.0}, {"DoOnce", false}, {"Enabled", true}}}};
    const json full{{"Name", "Olvi"}, {"ActionLogic", json::array({KeyToAnimation, second})}};
    auto* archetype = new GameObject(full);
    objects.push_back(archetype);
    // The components come back in array order, so logics[0] is KeyToAnimation and logics[1] is
    // second.
    std::vector<Component*> logics = archetype->GetComponentsByName(ActionLogic::Family());
    ASSERT_EQ(logics.size(), 2u);
    EXPECT_EQ(logics[0]->GetOwner(), archetype);
    // The owner must be passed down to the halves too, not just set on the ActionLogic.
    EXPECT_EQ(static_cast<ActionLogic*>(logics[0])->cause->GetOwner(), archetype);
    EXPECT_EQ(static_cast<ActionLogic*>(logics[1])->effect->GetOwner(), archetype);
    json written;
    archetype->SerializeFull(written);
    EXPECT_EQ(written["ActionLogic"], full["ActionLogic"]);

    // A level object without an array of its own copies the archetype's; with one, it has only its own.
    auto* copied = new GameObject(*archetype, json{{"Name", "Olvi"}});
    objects.push_back(copied);
    // Although nothing differs from the archetype, the array is written out in full rather than
    // dropped as equal.
    EXPECT_EQ(copied->Serialize(archetype)["ActionLogic"], full["ActionLogic"]);
    auto* replaced = new GameObject(*archetype, json{{"Name", "Olvi"}, {"ActionLogic", json::array({second})}});
    objects.push_back(replaced);
    // One, not three: the object's own array replaces the archetype's two elements and is not
    // merged with them.
    EXPECT_EQ(replaced->GetComponentsByName(ActionLogic::Family()).size(), 1u);
    EXPECT_EQ(replaced->Serialize(archetype)["ActionLogic"], json::array({second}));
}

TEST_F(ActionLogicTest, AMissingOrUnknownHalfIsLeftOut)
{
    // With no "Timer" key the period is -1.0, which makes the cause fire on its first update, so
    // one step is enough below.
    std::unique_ptr<ActionLogic> noEffect(Logic(json{{"Cause", {{"Type", "Timer"}}}}));
    ASSERT_NE(noEffect->cause, nullptr);
    EXPECT_EQ(noEffect->effect, nullptr);
    EXPECT_EQ(noEffect->cause->target, nullptr);
    GameObject* object = Object({});
    noEffect->SetOwner(object);
    noEffect->Start();
    noEffect->Update(Vesk::Test::Step); // fires into nothing
    // The cause records its firing even though target is null; a missing effect must not stop it
    // or crash it.
    EXPECT_TRUE(noEffect->cause->fired);
    EXPECT_FALSE(noEffect->Serialize().value.contains("Effect"));

    std::unique_ptr<ActionLogic> unknown(Logic(json{{"Cause", {{"Type", "Timmer"}}}, {"Effect", {{"Type", "Emit"}}}}));
    EXPECT_EQ(unknown->cause, nullptr);
    ASSERT_NE(unknown->effect, nullptr);
    // The misspelled type is reported with its name, and the trace is expected once.
    EXPECT_TRUE(traces->Contains("No Cause type registered under the name \"Timmer\"; it is left out.", 1));
    // Each life cycle call has to skip the null cause and still reach the effect. Reaching the
    // next check without a crash is the test here.
    unknown->Start();
    unknown->Update(Vesk::Test::Step);
    unknown->Draw();
    unknown->SpareHook();
    // The unknown cause is gone from the output: its key is left out rather than written as null
    // or with the old type name.
    EXPECT_EQ(unknown->Serialize().value, (json{{"Enabled", true},
                                                {"Effect", {{"Type", "Emit"}, {"Timer", -1.0}, {"DoOnce", false},
                                                            {"Enabled", true}}}}));
    std::unique_ptr<ActionLogic> empty(Logic(json{{"Enabled", false}}));
    EXPECT_EQ(empty->Serialize().value, (json{{"Enabled", false}}));
}

TEST_F(ActionLogicTest, ACloneHoldsNewHalvesWithTheSameKeysAndKeepsEnabled)
{
    json disabled = KeyToAnimation;
    disabled["Enabled"] = false;
    std::unique_ptr<ActionLogic> source(Logic(disabled));
    std::unique_ptr<ActionLogic> copy(static_cast<ActionLogic*>(source->Clone()));
    ASSERT_NE(copy->cause, nullptr);
    ASSERT_NE(copy->effect, nullptr);
    // The halves must be new objects. If the copy shared them, both ActionLogics would own the
    // same cause and effect, and each would free them.
    EXPECT_NE(copy->cause, source->cause);
    EXPECT_NE(copy->effect, source->effect);
    // The copied cause must aim at the copied effect. A target left on the source's effect would
    // fire the wrong trigger and dangle once the source is gone.
    EXPECT_EQ(copy->cause->target, copy->effect);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    // A copy is a copy: a disabled trigger stays disabled.
    EXPECT_FALSE(copy->IsEnabled());
    EXPECT_EQ(copy->Serialize().value, disabled);

    // Cloning has to cope with a null half, and the Enabled flag must survive on this path as
    // well.
    std::unique_ptr<ActionLogic> half(Logic(json{{"Enabled", false}, {"Effect", {{"Type", "Emit"}}}}));
    std::unique_ptr<ActionLogic> halfCopy(static_cast<ActionLogic*>(half->Clone()));
    EXPECT_EQ(halfCopy->cause, nullptr);
    ASSERT_NE(halfCopy->effect, nullptr);
    EXPECT_NE(halfCopy->effect, half->effect);
    EXPECT_FALSE(halfCopy->IsEnabled());
}

TEST_F(ActionLogicTest, TheCauseRunsBeforeTheEffectAndAnActivatedEffectUpdatesInTheSameFrame)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "Timer"}, {"Timer", 0.05}}));
    std::vector<std::string> log;
    // The log has to be attached before Object() starts the logic, otherwise the "start" entry
    // would be missed.
    Recorder(logic)->log = &log;
    GameObject* object = Object({logic});
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    log.clear();
    // Frame by frame: 1 gives "update", 2 gives "update", 3 gives "activate" then "update", 4
    // gives "update". Were the effect run before the cause, the third frame would log "update"
    // before "activate".
    Frames(object, 4);
    // 0.05 s takes two updates to run out; the third fires, then the effect updates right after.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "update", "activate", "update", "update"}));
}

TEST_F(ActionLogicTest, ADisabledActionLogicIsNeitherStartedNorUpdated)
{
    // "Enabled" is false on the ActionLogic itself, while both halves keep their default of true,
    // so the silence below comes from the outer flag alone.
    ActionLogic* logic = Logic({{"Enabled", false}, {"Cause", {{"Type", "Timer"}}}, {"Effect", {{"Type", "RecordingEffect"}}}});
    std::vector<std::string> log;
    Recorder(logic)->log = &log;
    GameObject* object = Object({logic});
    Frames(object, 3);
    EXPECT_TRUE(log.empty());
    logic->SetEnabled(true);
    Frames(object, 1);
    // Enabling does not make up for the skipped start: the log has no "start" entry. The default
    // timer fires at once, so the effect is activated and updated in this single frame.
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "update"}));
}

TEST_F(ActionLogicTest, PickingATypeInstallsAFreshOneThatKeepsDoOnceAndEnabled)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "Timer"}, {"Timer", 4.0}, {"DoOnce", true}, {"Enabled", false}}));
    GameObject* object = Object({logic});
    // Kept just to compare addresses; it must not be dereferenced after the pick, which replaces
    // the cause.
    Cause* old = logic->cause;
    ASSERT_TRUE(logic->PickCause(Hash_String("Timer"))); // the current type too
    ASSERT_NE(logic->cause, nullptr);
    EXPECT_NE(logic->cause, old);
    // Timer falls from 4.0 back to the default -1.0, which proves that a new cause was installed,
    // while DoOnce and Enabled are carried over from the old one.
    EXPECT_EQ(*logic->cause->timer, -1.0f);
    EXPECT_TRUE(*logic->cause->doOnce);
    EXPECT_FALSE(logic->cause->IsEnabled());
    EXPECT_EQ(logic->cause->target, logic->effect);
    EXPECT_EQ(logic->cause->GetOwner(), object);

    ASSERT_TRUE(logic->PickCause(Hash_String("OnKeyPress")));
    // A different type starts with its own defaults, here the prompt 32.
    EXPECT_EQ(*static_cast<CauseOnKeyPress*>(logic->cause)->keyPrompt, 32);
    EXPECT_FALSE(logic->PickCause(Hash_String("NoSuchCause")));

    ASSERT_TRUE(logic->PickEffect(Hash_String("PlayAnimation")));
    EXPECT_NE(dynamic_cast<PlayAnimation*>(logic->effect), nullptr);
    // Replacing the effect must also redirect the existing cause, whose target would otherwise
    // still point at the effect that was replaced.
    EXPECT_EQ(logic->cause->target, logic->effect);
    EXPECT_EQ(logic->effect->GetOwner(), object);
}

class ActionLogicPanelTest : public Vesk::Test::TriggerWorld
{
protected:
    // Marks a header as open by writing 1 to its state under its ID. The ID depends on the current
    // window and ID stack, so this must run inside a frame, under the same pushed IDs as the
    // header.
    static void Open(const char* label) { ImGui::GetStateStorage()->SetInt(ImGui::GetID(label), 1); }
    // The returned function holds the logic by reference, so the logic must outlive each frame
    // drawn with it.
    std::function<void()> Panel(ActionLogic& logic, bool open = true)
    {
        return [&logic, open] {
            if (open)
            {
                // The 4 must match the index given to EditorWindow below; with another number the
                // label would hash to a different ID and the header would stay closed.
                ImGui::PushID(4);
                Open("ActionLogic");
                ImGui::PopID();
            }
            logic.EditorWindow(4);
        };
    }
    static bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(ActionLogicPanelTest, ShowsBothHalvesAndListsTheCauseTypesInRegistryOrder)
{
    ActionLogic* logic = Logic(WithRecorder({{"Type", "OnStart"}}));
    Object({logic});
    // The closed panel is checked first, because the open state stays in ImGui's storage once a
    // frame has set it.
    EXPECT_FALSE(Shows(imgui.Frame(Panel(*logic, false)), "Cause: "));
    const std::string text = imgui.Frame(Panel(*logic));
    EXPECT_TRUE(Shows(text, "ActionLogic")) << text;
    EXPECT_TRUE(Shows(text, "Cause: ")) << text;
    EXPECT_TRUE(Shows(text, "OnStart")) << text;         // the preview and the cause's header
    EXPECT_TRUE(Shows(text, " 4. OnStart")) << text;     // the base cause panel's header
    EXPECT_TRUE(Shows(text, "Effect: ")) << text;
    EXPECT_TRUE(Shows(text, "RecordingEffect")) << text;

    // Open the cause combo with a click; its list follows the registry.
    ImGuiID comboId = 0;
    auto panel = Panel(*logic);
    // Draws the panel, then works out the combo's ID under the same pushed index, since GetID
    // gives the right hash only inside the frame.
    auto body = [&] {
        panel();
        ImGui::PushID(4);
        comboId = ImGui::GetID("##Cause");
        ImGui::PopID();
    };
    // This frame fills comboId, which is still 0 until body has run once.
    imgui.Frame(body);
    ImVec2 at;
    ASSERT_TRUE(imgui.FindItem(comboId, body, at));
    imgui.Click(at.x, at.y, body);
    // The open list's first entries, top to bottom: the registry's order (ascending hash).
    const ImGuiID list = ImHashStr("##Combo_00");
    // Starts above the screen so that the first entry passes; each later one must lie strictly
    // lower than the one before.
    float lastY = -1.0f;
    for (const char* type : {"DistanceEnter", "Timer", "OnStart", "Collision", "DistanceExit"})
    {
        ImVec2 entry;
        ASSERT_TRUE(imgui.FindItem(ImHashStr(type, 0, list), body, entry)) << type;
        EXPECT_GT(entry.y, lastY) << type;
        lastY = entry.y;
        // The position is saved and clicked after the loop, because a click inside it would close
        // the list before the other entries were found.
        if (std::string(type) == "DistanceExit")
            at = entry;
    }
    imgui.Click(at.x, at.y, body); // picks "DistanceExit"
    ASSERT_NE(dynamic_cast<CauseExitDistance*>(logic->cause), nullptr);
    EXPECT_EQ(logic->cause->target, logic->effect);

    // The pick shows its type in the preview at once.
    const std::string after = imgui.Frame(Panel(*logic));
    // The braces are how ImGui's text log marks a combo's preview, which tells it apart from the
    // cause's own header checked next.
    EXPECT_TRUE(Shows(after, "{ DistanceExit }")) << after;
    EXPECT_TRUE(Shows(after, " 4. DistanceExit")) << after;
}

TEST_F(ActionLogicTest, TheRegistriesHoldTheGameTypesInAscendingHashOrder)
{
    // Filters a registry down to the known names while keeping the registry's order. The filter is
    // needed because test types such as RecordingEffect are registered as well.
    auto gameTypes = [](const auto& entries, std::initializer_list<const char*> known) {
        std::vector<std::string> found;
        for (const auto& [type, prototype] : entries)
        {
            for (const char* name : known)
            {
                if (type == name)
                    found.push_back(name);
            }
        }
        return found;
    };
    // The first five names match the order checked in the open combo list above.
    const std::vector<std::string> causes{"DistanceEnter", "Timer",          "OnStart",   "Collision",
                                          "DistanceExit",  "DistanceGreater", "OnKeyPress", "OnAnimationEnd"};
    EXPECT_EQ(gameTypes(CauseRegistry::Global().Entries(),
                        {"Timer", "OnStart", "OnKeyPress", "OnAnimationEnd", "DistanceEnter", "DistanceExit",
                         "DistanceGreater", "Collision"}),
              causes);
    const std::vector<std::string> effects{"StopAudioEvent", "Emit",        "SetTranslation", "PlayAnimation",
                                           "SetComponent",   "Destroy",     "SetFuelLevel",   "AudioEventSetParameter",
                                           "ChangeLevel",    "ExecuteFunction", "Fade",        "SetGameObject",
                                           "AudioEvent"};
    // The names are passed in a different order from the expected one, so a match can come only
    // from the registry's order. A missing type would shorten the result and fail too.
    EXPECT_EQ(gameTypes(EffectRegistry::Global().Entries(),
                        {"AudioEvent", "StopAudioEvent", "AudioEventSetParameter", "ChangeLevel", "Destroy",
                         "ExecuteFunction", "Fade", "PlayAnimation", "Emit", "SetComponent", "SetFuelLevel",
                         "SetGameObject", "SetTranslation"}),
              effects);
}

TEST_F(ActionLogicPanelTest, AMissingHalfShowsAnEmptyPreviewAndNoPanel)
{
    ActionLogic* logic = Logic(json{{"Effect", {{"Type", "PlayAnimation"}}}});
    Object({logic});
    const std::string text = imgui.Frame(Panel(*logic));
    EXPECT_TRUE(Shows(text, "Cause: ")) << text;
    // The header of a cause panel contains ". ", as in " 4. OnStart", so its absence shows that no
    // cause panel was drawn.
    EXPECT_FALSE(Shows(text, ". ")) << text; // no cause header
    EXPECT_TRUE(Shows(text, "PlayAnimation")) << text;
}

} // namespace
} // namespace Vesk
