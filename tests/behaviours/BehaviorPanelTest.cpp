// The behaviours' inspector panels, drawn in a bare Dear ImGui context: the player's key bindings and the
// buttons that apply a behaviour to its archetype.
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/KeyBinding.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Draws the panels frame after frame in an ImGui harness and checks both the text a frame returns
// and the values left in the components. Panels are passed around as callables, because ImGui
// needs the whole panel submitted again on every frame of a search or click. A click starts with a
// search for the spot where the wanted item ID is hovered, so the tests hold no pixel positions of
// buttons. The apply tests compare a level object's behaviour with that of the archetype stored
// first in the scene.
bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(KeyBindingTest, KeyNamesOfThePanel)
{
    // 15 and 123 lie just outside the named codes and give "None". So does 263, the GLFW code of
    // the left arrow: it has to become 18 before it has a name here.
    const std::pair<int, const char*> names[] = {{16, "Up"},  {17, "Down"}, {18, "Left"}, {19, "Right"},
                                                 {32, "Space"}, {33, "!"},  {65, "A"},    {122, "z"},
                                                 {123, "None"}, {15, "None"}, {263, "None"}};
    for (const auto& [code, name] : names)
        EXPECT_EQ(KeyCodeName(code), name) << code;
}

TEST(KeyBindingTest, ArrowsAreShownAsTheirNamesAndKeptAsGlfwCodes)
{
    struct Case
    {
        int key;         // the binding as a level holds it
        int shown;       // the panel's code
        int writtenBack; // the binding after the panel wrote it
    };
    // A level may hold an arrow in either form: 18 and 263 both show as 18 and are both written
    // back as 263. Codes that are not arrows, such as 65 and 300, pass through unchanged both
    // ways.
    for (const Case& c : {Case{18, 18, 263}, Case{263, 18, 263}, Case{262, 19, 262}, Case{265, 16, 265},
                          Case{65, 65, 65}, Case{300, 300, 300}})
    {
        KeyBinding binding{"Left"};
        binding.Load(c.key);
        EXPECT_EQ(binding.code, c.shown) << c.key;
        // Starts from the loaded value, so the row with 18 fails if Store leaves its argument
        // alone.
        int key = c.key;
        binding.Store(key);
        EXPECT_EQ(key, c.writtenBack) << c.key;
    }
}

class BehaviorPanelTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        // Level objects go before the archetypes they were built from, and both go while the bus
        // fixture is still up.
        scene.Clear();
        scene.ClearArchetypes();
        BusFixture::TearDown();
    }
    // Opens the panel's collapsing header (its only item while closed).
    void Open(const std::function<void()>& panel)
    {
        // RememberItem has to run inside the frame and right after the panel, while the header is
        // still the last item submitted. The rectangle it keeps gives the centre point for the
        // click.
        imgui.Frame([&] {
            panel();
            imgui.RememberItem();
        });
        imgui.Click((imgui.itemMin.x + imgui.itemMax.x) / 2, (imgui.itemMin.y + imgui.itemMax.y) / 2, panel);
    }
    // Takes the ID as a function because it can be worked out only while ImGui's state is that of
    // the drawn panel. The result is empty when no probed point hovers the item.
    std::optional<ImVec2> Find(const std::function<ImGuiID()>& id, const std::function<void()>& panel)
    {
        // Popups open where the mouse was, so the search covers the window's width.
        return imgui.FindHovered(id, panel, {20.0f, 80.0f, 140.0f, 200.0f, 260.0f, 320.0f, 380.0f, 440.0f, 500.0f, 560.0f,
                                             620.0f, 680.0f, 740.0f, 800.0f},
                                 500.0f, 4.0f);
    }
    // GetID hashes the label together with the window's current ID stack, so this has to be called
    // during a frame, with the panel's window current.
    static ImGuiID WindowId(const char* label) { return ImGui::GetCurrentWindow()->GetID(label); }
    // An item of the popup or combo list open on top.
    static ImGuiID PopupId(const char* label)
    {
        const ImGuiContext& context = *ImGui::GetCurrentContext();
        // A popup that was just opened has no window until it is first drawn. 0 is ImGui's "no
        // item" ID, so the search goes on instead of following a null pointer.
        if (context.OpenPopupStack.empty() || !context.OpenPopupStack.back().Window)
            return 0u;
        return context.OpenPopupStack.back().Window->GetID(label);
    }
    // Whether a popup (or a combo's list) is open.
    static bool PopupOpen() { return !ImGui::GetCurrentContext()->OpenPopupStack.empty(); }
    void Click(const std::function<ImGuiID()>& id, const std::function<void()>& panel)
    {
        // The fatal assertion leaves only this helper: no click is sent to an unknown place, but
        // the calling test carries on.
        const auto at = Find(id, panel);
        ASSERT_TRUE(at.has_value());
        imgui.Click(at->x, at->y, panel);
    }
    // An archetype "Player" in the scene and a level object of it, both with a PlayerBehavior.
    PlayerBehavior* LevelPlayer(const json& behaviour)
    {
        // The empty object gives the archetype a PlayerBehavior with default values, so whatever
        // the caller passes shows up as a difference. Each call adds one more archetype;
        // archetypes[0] belongs to the first call. The scene holds both raw pointers until
        // TearDown, and the returned component lives no longer than its object.
        auto* archetype = new GameObject(json{{"Name", "Player"}, {"PlayerBehavior", json::object()}});
        archetype->archetype = true;
        scene.archetypes.push_back(archetype);
        auto* object = new GameObject(*archetype, json{{"Name", "Olvi"}, {"Archetype", "Player"}, {"PlayerBehavior", behaviour}});
        scene.AddObject(object, false);
        return object->GetComponent<PlayerBehavior>();
    }

    Vesk::Test::ImGuiHarness imgui;
    SceneBuffer scene;
};

TEST_F(BehaviorPanelTest, ThePlayersPanelShowsItsTuningAndFiveBindings)
{
    PlayerBehavior* player = LevelPlayer({{"LeftKey", 18}});
    auto panel = [&] { player->EditorWindow(4); };
    EXPECT_TRUE(Shows(imgui.Frame(panel), "4. Behavior"));
    Open(panel);
    // The click that opened the header has been handled by now, so this further frame contains the
    // properties under it.
    const std::string text = imgui.Frame(panel);
    for (const char* shown : {"Player Behavior: ", "500.000000", "675.000000", "Left", "Right", "D", "Jump", "Space",
                              "Burn", "F", "On/Off", "Q"})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;
    // Drawing the panel is enough to write the binding back: 18 was loaded, no key was chosen, and
    // the value is now 263.
    EXPECT_EQ(*player->leftKey, 263) << "a binding of 18 is the Left arrow";

    // Another player's panel shows that player's bindings.
    PlayerBehavior* other = LevelPlayer({{"BurnKey", 74}});
    // No second Open: ImGui keeps the open state by item ID, and the same index gives this header
    // the same one.
    EXPECT_TRUE(Shows(imgui.Frame([&] { other->EditorWindow(4); }), "J"));
    EXPECT_EQ(*other->burnKey, 74);
}

TEST_F(BehaviorPanelTest, ChoosingAKeyInTheComboBindsIt)
{
    PlayerBehavior* player = LevelPlayer(json::object());
    auto panel = [&] { player->EditorWindow(0); };
    Open(panel);
    // A combo's list is a popup, so the combo itself is found in the window and its entries
    // through PopupId.
    Click([] { return WindowId("Jump"); }, panel);
    ASSERT_TRUE(PopupOpen());
    Click([] { return PopupId("!"); }, panel); // one of the first entries, in sight without scrolling
    EXPECT_EQ(*player->jumpKey, 33);
    // 65 is the default "A"; choosing a key for the jump must not spill over into another binding.
    EXPECT_EQ(*player->leftKey, 65);
}

TEST_F(BehaviorPanelTest, TheLanternAndRespawnPanelsShowTheirProperties)
{
    // A behaviour without a game object is enough to draw the generic panel.
    FlameBehavior flame;
    const std::string lantern = imgui.Frame([&] { flame.DrawImGui(); });
    // The generic panels: the base properties, then the own ones (each set up to its first plain value).
    for (const char* shown : {"Enabled", "MaxFuel"})
        EXPECT_TRUE(Shows(lantern, shown)) << shown;
    RespawnBehavior respawn;
    const std::string base = imgui.Frame([&] { respawn.DrawImGui(); });
    EXPECT_TRUE(Shows(base, "Enabled"));
    EXPECT_FALSE(Shows(base, "FallSpeed")) << "the respawn shows only the base properties";
}

TEST_F(BehaviorPanelTest, ApplyingToTheArchetypeAsksFirstAndReplacesItsBehaviour)
{
    // 777 differs from the archetype's default of 500, which tells the state before the answer
    // from the state after it.
    PlayerBehavior* player = LevelPlayer({{"speed", 777.0}});
    auto panel = [&] { player->DrawApplyButtons(); };
    EXPECT_TRUE(Shows(imgui.Frame(panel), "APPLY TO"));
    // The label is part of the ID, so its leading space and line break have to match the button's
    // text exactly.
    Click([] { return WindowId(" APPLY TO\nARCHETYPE"); }, panel);
    imgui.Frame(panel);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(*scene.archetypes[0]->GetComponent<PlayerBehavior>()->speed, 500.0f) << "nothing before the answer";
    Click([] { return PopupId("Yes"); }, panel);
    // Fetched again after the answer, because applying replaces the archetype's component and an
    // earlier pointer may no longer be valid.
    auto* applied = scene.archetypes[0]->GetComponent<PlayerBehavior>();
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(*applied->speed, 777.0f);
    imgui.Frame(panel);
    EXPECT_FALSE(PopupOpen());
}

TEST_F(BehaviorPanelTest, ApplyingToAllRestartsTheLevel)
{
    struct SceneRequests
    {
        static void Hear(MessageData* message, void* owner)
        {
            // Both casts rest on the set-up: the list was built with this struct as its owner, and
            // Hear is registered for Scene messages alone.
            static_cast<SceneRequests*>(owner)->names.push_back(static_cast<SceneMessageData*>(message)->name);
        }
        // Declared before the listeners, so it is destroyed after them and a listener cannot
        // outlive the vector it writes to.
        std::vector<std::string> names;
        ListenerList listeners{this};
    } requests;
    requests.listeners.Listen(MessageType::Scene, &SceneRequests::Hear);
    Deliver();

    PlayerBehavior* player = LevelPlayer({{"jump", 900.0}});
    auto panel = [&] { player->DrawApplyButtons(); };
    Click([] { return WindowId("APPLY TO\n  ALL"); }, panel);
    imgui.Frame(panel);
    EXPECT_TRUE(PopupOpen());
    Click([] { return PopupId("No"); }, panel);
    EXPECT_FALSE(PopupOpen());
    // Messages reach listeners on delivery, so the empty list below means something only after
    // this call.
    Deliver();
    EXPECT_TRUE(requests.names.empty());
    EXPECT_EQ(*scene.archetypes[0]->GetComponent<PlayerBehavior>()->jump, 675.0f);

    Click([] { return WindowId("APPLY TO\n  ALL"); }, panel);
    // No separate frame is needed first: the search inside Click draws the panel, and with it the
    // popup, as it goes.
    Click([] { return PopupId("Yes"); }, panel);
    Deliver();
    EXPECT_EQ(requests.names, std::vector<std::string>{"Restart"});
    EXPECT_EQ(*scene.archetypes[0]->GetComponent<PlayerBehavior>()->jump, 900.0f);
}

} // namespace
} // namespace Vesk
