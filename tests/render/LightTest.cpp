// The Light component, its registration with the light pass, the blend-type texts and the blur sizes,
// without GL; the inspector panel in a bare Dear ImGui context.
#include <cfloat>
#include <optional>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "render/CamFollow.hpp"
#include "render/Light.hpp"
#include "render/ManagerLighting.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// These tests run on the message bus fixture, so what a light posts reaches a listener only when
// the test calls Deliver, and the traces written along the way can be checked.
class LightTest : public Vesk::Test::BusFixture
{
protected:
    // Builds the light through the component registry by its hashed name, so the registration is
    // tested along with the class. A component of another type becomes a null pointer in the cast,
    // which is why the first caller asserts on the result before using it.
    static std::unique_ptr<Light> Make(const json& object)
    {
        return std::unique_ptr<Light>(dynamic_cast<Light*>(CreateComponent(Hash_String("Light"), object)));
    }
};

TEST_F(LightTest, BlendTextsConvertBothWaysAndUnknownOnesFallBackToAdd)
{
    struct Case
    {
        const char* text;
        LightBlendType type;
        bool traced;
    };
    // The traced rows show that the match is exact: another case, one letter more, one letter
    // less, a trailing space and the empty text all give Add together with a trace.
    const Case cases[] = {{"Add", LightBlendType::Add, false},          {"Subtract", LightBlendType::Subtract, false},
                          {"Multiply", LightBlendType::Multiply, false}, {"add", LightBlendType::Add, true},
                          {"Adds", LightBlendType::Add, true},           {"Ad", LightBlendType::Add, true},
                          {"Multiply ", LightBlendType::Add, true},      {"", LightBlendType::Add, true}};
    for (const Case& c : cases)
    {
        // Cleared for each row, so that the three correct texts are really checked for silence and
        // no row is judged by an earlier row's trace.
        traces->Clear();
        EXPECT_EQ(BlendTypeEnum(c.text), c.type) << c.text;
        const std::string trace = std::string("No corresponding blend type found for: \"") + c.text +
                                  "\". Check spelling. Returning Add as default.";
        EXPECT_EQ(traces->Contains(trace, 1), c.traced) << c.text;
    }
    EXPECT_EQ(BlendTypeString(LightBlendType::Add), "Add");
    EXPECT_EQ(BlendTypeString(LightBlendType::Subtract), "Subtract");
    EXPECT_EQ(BlendTypeString(LightBlendType::Multiply), "Multiply");
    // A value that matches no enumerator takes the same way out as an unknown text: the result is
    // Add and the problem is traced.
    EXPECT_EQ(BlendTypeString(static_cast<LightBlendType>(7)), "Add");
    EXPECT_TRUE(traces->Contains("No corresponding string found given blend type. Returning Add as default.", 1));
}

TEST_F(LightTest, BlurTargetsAreTheWindowOverTheFactorAtLeastOneByOne)
{
    struct Case
    {
        int width, height;
        float factor;
        int blurWidth, blurHeight;
    };
    // The height loses 25 before the division: 1080 - 25 = 1055, and 1055 / 4 = 263.75 is cut to
    // 263. Factors below 1 and NaN count as 1, while a huge or infinite one ends at 1 by 1. For 10
    // by 20 the height is already -5 and is raised to 1, and 10 / 4 is cut to 2.
    const Case cases[] = {{1920, 1080, 4.0f, 480, 263},  {1920, 1080, 2.0f, 960, 527},   {1920, 1080, 1.0f, 1920, 1055},
                          {1920, 1080, 0.25f, 1920, 1055}, {1920, 1080, -1.0f, 1920, 1055}, {1920, 1080, NAN, 1920, 1055},
                          {1920, 1080, INFINITY, 1, 1},   {1920, 1080, 3000.0f, 1, 1},    {10, 20, 4.0f, 2, 1},
                          {0, 0, 4.0f, 1, 1}};
    for (const Case& c : cases)
    {
        const auto [w, h] = BlurTargetSize(c.width, c.height, c.factor);
        EXPECT_EQ(w, c.blurWidth) << c.width << "x" << c.height << " / " << c.factor;
        EXPECT_EQ(h, c.blurHeight) << c.width << "x" << c.height << " / " << c.factor;
    }
}

TEST_F(LightTest, PropertiesReadWriteAndDiffer)
{
    // An empty object gives the defaults: strength 0, no texture, no blend text and a white tint.
    auto light = Make(json::object());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetName(), Hash_String("Light"));
    EXPECT_EQ(*light->strength, 0.0f);
    EXPECT_EQ(light->texture->str(), "");
    EXPECT_EQ(light->blendType->str(), "");
    EXPECT_EQ((std::array<float, 4>{*light->r, *light->g, *light->b, *light->a}), (std::array<float, 4>{1, 1, 1, 1}));

    // G and B are left out here, so they must keep their default of 1 while the named values are
    // taken over.
    auto read = Make({{"Strength", 300.0}, {"Texture", "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png"},
                      {"Blend_Type", "Subtract"}, {"R", 2.5}, {"A", 0.5}});
    EXPECT_EQ(*read->strength, 300.0f);
    EXPECT_EQ(read->blendType->str(), "Subtract");
    EXPECT_EQ(*read->r, 2.5f);
    EXPECT_EQ(*read->g, 1.0f);
    EXPECT_EQ(*read->a, 0.5f);

    const NamedJson written = read->Serialize();
    EXPECT_EQ(written.name, Hash_String("Light"));
    EXPECT_EQ(written.value["Strength"], 300.0);
    EXPECT_EQ(written.value["Blend_Type"], "Subtract");
    EXPECT_EQ(written.value["B"], 1.0);

    // The difference holds just the properties whose values are not equal: R is 2.5 against 1 and
    // is listed, G is 1 on both sides and is not.
    const json diff = read->SerializeDiff(*light);
    EXPECT_TRUE(diff.contains("Strength"));
    EXPECT_TRUE(diff.contains("R"));
    EXPECT_FALSE(diff.contains("G"));
    // An empty difference against the clone shows that the serialized properties were copied.
    std::unique_ptr<Component> copy(read->Clone());
    EXPECT_TRUE(read->SerializeDiff(*copy).empty());
}

TEST_F(LightTest, ALightWithoutTextureIsDisabledAtStartAndAnEnabledOneRegistersEveryUpdate)
{
    GameObject* object = new GameObject;
    auto* dark = new Light;
    auto* lit = new Light;
    *lit->texture = Hash_String("./Kolt_Assets/Art_Assets/LightTextures/Core_Light.png");
    object->AddComponent(dark);
    object->AddComponent(lit);
    // Start is where a light without a texture switches itself off, so both lights must be started
    // before their updates are compared.
    dark->Start();
    lit->Start();
    EXPECT_FALSE(dark->IsEnabled());
    EXPECT_TRUE(lit->IsEnabled());

    ManagerLighting lighting;
    lighting.listeners.Listen(MessageType::ComponentHandle, &ManagerLighting::OnLightMessage);
    // Whatever was posted so far goes out first, so the counts below come from the updates alone.
    Deliver();
    lit->Update(1.0f / 30.0f);
    dark->Update(1.0f / 30.0f);
    EXPECT_EQ(lighting.LightCount(), 0u) << "posted, not sent";
    Deliver();
    EXPECT_EQ(lighting.LightCount(), 1u);
    lit->SetEnabled(false);
    // A disabled light posts nothing. The count stays at 1 from the earlier delivery, because
    // filed lights remain until Clear.
    lit->Update(1.0f / 30.0f);
    Deliver();
    EXPECT_EQ(lighting.LightCount(), 1u);
    lighting.Clear();
    EXPECT_EQ(lighting.LightCount(), 0u);
    object->Destroy();
}

TEST_F(LightTest, OnlyLightsWithAnOwnerAreFiled)
{
    ManagerLighting lighting;
    GameObject* object = new GameObject;
    // The unknown blend text set on this light does not keep it from being filed; it is traced and
    // treated as Add.
    auto* light = new Light;
    *light->blendType = Hash_String("Glow");
    object->AddComponent(light);
    auto* follow = new CamFollow;
    object->AddComponent(follow);
    Light loose;

    for (Component* component : {static_cast<Component*>(light), static_cast<Component*>(follow),
                                 static_cast<Component*>(&loose)})
    {
        // The handler is called directly, without the bus. Of the three components the CamFollow
        // is not a light and the loose light has no owner, so just the first one is counted.
        ComponentHandleMessageData message(component);
        ManagerLighting::OnLightMessage(&message, &lighting);
    }
    EXPECT_EQ(lighting.LightCount(), 1u);
    EXPECT_TRUE(traces->Contains("No corresponding blend type found for: \"Glow\". Check spelling. Returning Add as default.", 1));
    object->Destroy();
}

class LightPanelTest : public Vesk::Test::BusFixture
{
protected:
    LightPanelTest() { imgui.sweep.columns = {20.0f, 60.0f, 140.0f, 200.0f, 260.0f}; }

    static bool Shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // Dear ImGui hashes a label together with the current window's ID stack, so this gives the
    // right ID only while the panel's window is being built. Callers therefore pass it on inside a
    // lambda instead of calling it up front.
    static ImGuiID WindowId(const char* label) { return ImGui::GetCurrentWindow()->GetID(label); }

    Vesk::Test::ImGuiHarness imgui;
};

TEST_F(LightPanelTest, ThePanelShowsTheLightAndReloadsForAnotherLight)
{
    Light first, second;
    *first.strength = 300.0f;
    *first.blendType = Hash_String("Multiply");
    *first.texture = Hash_String("./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png");
    *second.strength = 12.5f;
    // The number passed in appears in the header's title and is the same for both lights, so the
    // second light is drawn into the header that the first one opened.
    auto panel = [&] { first.EditorWindow(4); };
    std::string text = imgui.Frame(panel);
    EXPECT_TRUE(Shows(text, "4. Light"));
    EXPECT_FALSE(Shows(text, "Strength: ")) << "nothing while closed";

    imgui.OpenHeader(panel);
    text = imgui.Frame(panel);
    for (const char* shown : {"Light: ", "BLend Type:", "Multiply", "Strength: ", "300.0", "Texture: ",
                              "./Kolt_Assets/Art_Assets/LightTextures/Soft_Light.png", "RGBA-S: ", "RGBA-In: "})
        EXPECT_TRUE(Shows(text, shown)) << shown << "\n" << text;

    // The same panel state for another light: its own values, and no blend type chosen yet.
    text = imgui.Frame([&] { second.EditorWindow(4); });
    EXPECT_TRUE(Shows(text, "12.5")) << text;
    EXPECT_TRUE(Shows(text, "None Selected")) << text;
    // The panel shows a placeholder for an empty blend text. Drawing it must not store that
    // placeholder or a default in the light.
    EXPECT_EQ(second.blendType->str(), "") << "showing writes nothing";
    EXPECT_EQ(first.blendType->str(), "Multiply");
}

TEST_F(LightPanelTest, PickingABlendTypeWritesIt)
{
    Light light;
    auto panel = [&] { light.EditorWindow(0); };
    imgui.OpenHeader(panel);
    ASSERT_TRUE(imgui.ChooseComboItem([] { return WindowId("##BlendType"); }, "Subtract", panel));
    EXPECT_EQ(light.blendType->str(), "Subtract");
}

TEST_F(LightPanelTest, TheColourSliderWritesTheTint)
{
    Light light;
    auto panel = [&] { light.EditorWindow(0); };
    imgui.OpenHeader(panel);
    // The first of the four sliders, clicked at its left end: red goes to the slider's minimum.
    const auto red = imgui.FindHovered(
        [] {
            // Dear ImGui builds a multi-part slider's IDs from the label, then the part's index,
            // then an empty label. Pushing the same sequence gives the ID of part 0, and the two
            // pops must balance it or later IDs in the window would change.
            ImGui::PushID("RGBA-S: ");
            ImGui::PushID(0);
            const ImGuiID id = ImGui::GetID("");
            ImGui::PopID();
            ImGui::PopID();
            return id;
        },
        panel);
    ASSERT_TRUE(red.has_value());
    imgui.Click(red->x, red->y, panel);
    // The click may land slightly right of the slider's end, so red is only required to drop below
    // its default of 1. The other three channels must not move with it.
    EXPECT_LT(*light.r, 1.0f);
    EXPECT_EQ(*light.g, 1.0f);
    EXPECT_EQ(*light.b, 1.0f);
    EXPECT_EQ(*light.a, 1.0f);
}

} // namespace
} // namespace Vesk
