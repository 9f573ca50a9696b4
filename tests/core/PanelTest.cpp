// The inspector panels of properties, components and trigger parts, drawn in a bare Dear ImGui context.
#include <gtest/gtest.h>

#include "core/Cause.hpp"
#include "core/Property.hpp"
#include "core/PropertyArray.hpp"
#include "core/PropertyVector.hpp"
#include "support/BusFixture.hpp"
#include "support/ImGuiHarness.hpp"
#include "support/ProbeComponent.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// Every test gets a new fixture object, so the ImGui harness and the collected `traces` start
// afresh and one test's clicks or traces can't reach the next.
class PanelTest : public Test::BusFixture
{
protected:
    Vesk::Test::ImGuiHarness imgui;
};

const std::string* Name(const char* text)
{
    // A property keeps a pointer to its name, so the text must outlive it. Map nodes don't move
    // when others are added, and `emplace` with a known text gives back the old node, so each
    // pointer stays valid for the run.
    static std::map<std::string, std::string> names;
    return &names.emplace(text, text).first->second;
}

TEST_F(PanelTest, SingleValuesShowTheirLabel)
{
    Property<float> speed(Name("Speed"), 1.0f);
    bool answer = true;
    // `Frame` runs the body and returns the text drawn. The panel's own answer has to come out
    // through the capture, and it starts as the opposite of what is expected, so a body that never
    // ran would fail the test.
    const std::string text = imgui.Frame([&] { answer = speed.DrawImGui(true, -1); });
    EXPECT_FALSE(answer);
    EXPECT_NE(text.find("Speed"), std::string::npos);

    // A label is never taken as a format string.
    Property<float> percent(Name("100%s%n"), 1.0f);
    EXPECT_NE(imgui.Frame([&] { percent.DrawImGui(true, -1); }).find("100%s%n"), std::string::npos);
}

TEST_F(PanelTest, SetsStopAtTheFirstPanelThatAnswersFalse)
{
    const Property<float> a(Name("First"), 1.0f), b(Name("Second"), 2.0f);
    // Keys give the drawing order. The float under key 0 answers false after drawing its label, so
    // `DrawAll` ends there and key 1 is not drawn.
    PropertyVariables set{{0, &a}, {1, &b}};
    bool answer = true;
    const std::string text = imgui.Frame([&] { answer = set.DrawAll(); });
    EXPECT_FALSE(answer);
    EXPECT_NE(text.find("First"), std::string::npos);
    EXPECT_EQ(text.find("Second"), std::string::npos);
}

TEST_F(PanelTest, CompositesShowTheirSection)
{
    PropertyArray<float, 4> color(Name("Color"), {Name("R"), Name("G"), Name("B"), Name("A")}, {1, 1, 1, 1});
    PropertyVector<Property<Hash_String>> list(Name("EditorType"), Property<Hash_String>(Name("Type")));
    // Without an element the list would have nothing to show under "Type".
    list.Append();
    const std::string text = imgui.Frame([&] {
        color.DrawImGui(true, -1);
        list.DrawImGui(true, -1);
    });
    for (const char* shown : {"Color", "R", "EditorType", "Type"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown;
    // "R" answers false like any single float, so the array stops before it reaches "G".
    EXPECT_EQ(text.find("G"), std::string::npos);
}

TEST_F(PanelTest, ComponentPanelTracesWhenItsPropertiesFail)
{
    Vesk::Test::ProbeComponent probe;
    bool answer = true;
    const std::string text = imgui.Frame([&] { answer = probe.DrawImGui(); });
    EXPECT_FALSE(answer);
    EXPECT_NE(text.find("Probe"), std::string::npos);
    EXPECT_NE(text.find("Enabled"), std::string::npos);
    EXPECT_TRUE(traces->Contains("Error in IMGUI Field of Base Component of Probe", 2));
}

TEST_F(PanelTest, ComponentHeaderOpensWhenClicked)
{
    Vesk::Test::ProbeComponent transform(Hash_String("Transform"), "Transform");
    // `RememberItem` has to come straight after `EditorWindow`, so that the stored rectangle is
    // that of the last item drawn, the header.
    auto body = [&] {
        transform.EditorWindow(2);
        imgui.RememberItem();
    };
    std::string text = imgui.Frame(body);
    EXPECT_NE(text.find("2. Transform"), std::string::npos);
    EXPECT_EQ(text.find("Sorry, this Component has no Editor functionality yet!"), std::string::npos);
    // The click goes to the middle of the rectangle remembered in the frame before, so one frame
    // must have been drawn first.
    imgui.Click((imgui.itemMin.x + imgui.itemMax.x) / 2, (imgui.itemMin.y + imgui.itemMax.y) / 2, body);
    text = imgui.Frame(body);
    EXPECT_NE(text.find("Sorry, this Component has no Editor functionality yet!"), std::string::npos);
}

class PanelCause : public Cause
{
public:
    PanelCause() : Cause("Timer") {}
    Component* CreateFromJson(const json&) const override { return new PanelCause; }
    Component* Clone() const override { return new PanelCause(*this); }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
};

TEST_F(PanelTest, CausePanels)
{
    PanelCause cause;
    // The number is padded to two places: 3 gives " 3. Timer" and 12 gives "12. Timer".
    EXPECT_NE(imgui.Frame([&] { cause.EditorWindow(3); }).find(" 3. Timer"), std::string::npos);
    EXPECT_NE(imgui.Frame([&] { cause.EditorWindow(12); }).find("12. Timer"), std::string::npos);

    static const std::string causeName = "Cause";
    Property<Cause*> held(&causeName, new PanelCause);
    const std::string text = imgui.Frame([&] { held.DrawImGui(true, -1); });
    EXPECT_NE(text.find("Cause: Timer"), std::string::npos);
    EXPECT_NE(text.find("Timer"), std::string::npos);
    EXPECT_TRUE(traces->Contains("Error in IMGUI Field of Base Cause of Timer", 2));

    // A null cause draws nothing, not even its label, and answers true, so a set would go on to
    // its next panel.
    Property<Cause*> empty(&causeName, nullptr);
    bool answer = false;
    EXPECT_EQ(imgui.Frame([&] { answer = empty.DrawImGui(true, -1); }).find("Cause"), std::string::npos);
    EXPECT_TRUE(answer);
}

} // namespace
} // namespace Vesk
