// The fuel gauge as a plain record over two bar objects of its own: the sizes and places of the bars, the
// drain, the trailing bar's lag, and a gauge that can hold no fuel.
#include <gtest/gtest.h>

#include "behaviours/FuelGauge.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;
// One frame at 30 per second, so a drain of one unit a second costs the gauge 1/30 of a unit in
// each Update(Step).
constexpr float Step = 1.0f / 30.0f;

// The member initialisers build three bar objects for each test, before its body runs. Gauge()
// then points a new gauge at top and bottom, so a test reads the gauge's work from their
// Transforms; parent stays out of it until a test attaches the bars to it.
class FuelGaugeTest : public Vesk::Test::BusFixture
{
protected:
    void TearDown() override
    {
        // The gauge does not outlive the test body, so nothing refers to the bars here. They are
        // destroyed before the base fixture is torn down, the parent after the two that may hang
        // from it.
        for (GameObject* bar : {top, bottom, parent})
            bar->Destroy();
        BusFixture::TearDown();
    }
    GameObject* Bar(const char* name, float y)
    {
        auto* bar = new GameObject;
        bar->SetName(Hash_String(name));
        bar->AddComponent(CreateComponent(Hash_String("Transform"), {{"Y", y}, {"Width", 50.0}, {"Height", 8.0}}));
        return bar;
    }
    // Returns a full gauge. fullWidth repeats the Width given in Bar(), so with a maximum of 100
    // each unit of fuel is half a unit of width.
    FuelGauge Gauge(float maximum = 100.0f)
    {
        FuelGauge gauge(maximum, 1.0f);
        gauge.topBar.Reset(top);
        gauge.bottomBar.Reset(bottom);
        gauge.fullWidth = 50.0f;
        return gauge;
    }
    static Transform* Of(GameObject* bar) { return bar->GetComponent<Transform>(); }

    GameObject* top = Bar("FuelBarTop", 12.0f);
    GameObject* bottom = Bar("FuelBarBottom", 12.0f);
    GameObject* parent = Bar("Slot", 400.0f);
};

TEST_F(FuelGaugeTest, ABarIsSizedToTheLevelAndKeepsItsLeftEdge)
{
    FuelGauge gauge = Gauge();
    // 40 of 100 gives 0.4 * 50 = 20 wide. The position is the bar's centre, so it moves by (20 -
    // 50) / 2 = -15 and the left edge stays at -25.
    gauge.SetLevel(40.0f);
    for (GameObject* bar : {top, bottom})
    {
        EXPECT_FLOAT_EQ(*Of(bar)->width, 20.0f);
        EXPECT_FLOAT_EQ(Of(bar)->position.x, -15.0f);
        EXPECT_FLOAT_EQ(*Of(bar)->height, 8.0f);
        // Half the diagonal of the resized 20 by 8 bar; the radius has to follow the width.
        EXPECT_FLOAT_EQ(Of(bar)->boundingRadius, std::sqrt(10.0f * 10.0f + 4.0f * 4.0f));
    }
    gauge.Fill();
    EXPECT_FLOAT_EQ(*Of(top)->width, 50.0f);
    EXPECT_FLOAT_EQ(Of(top)->position.x, 0.0f);
    EXPECT_EQ(gauge.level, 40.0f) << "filling the bar does not fill the lantern";
    // Update sizes the top bar before it takes the drain: the width is still that of level 40,
    // while the level is already one step lower.
    gauge.Update(Step);
    EXPECT_FLOAT_EQ(*Of(top)->width, 20.0f) << "the next drain shows the level again";
    EXPECT_FLOAT_EQ(gauge.level, 40.0f - Step);
}

TEST_F(FuelGaugeTest, AddingIsCappedAndPayingStopsAtEmpty)
{
    FuelGauge gauge = Gauge();
    gauge.SetLevel(80.0f);
    // 80 + 35 would be 115, so the cap at the maximum applies.
    gauge.AddPercent(35.0f);
    EXPECT_EQ(gauge.level, 100.0f);
    EXPECT_FLOAT_EQ(*Of(bottom)->width, 50.0f);
    // Written straight to the field, which leaves the bars as they were. Paying 20 from 15 then
    // stops at 0 instead of -5, and still starts the trailing bar's lag.
    gauge.level = 15.0f;
    gauge.Pay(20.0f);
    EXPECT_EQ(gauge.level, 0.0f);
    EXPECT_TRUE(gauge.lag);
}

TEST_F(FuelGaugeTest, AfterALossTheTrailingBarWaitsThenShrinksToTheTopBar)
{
    FuelGauge gauge = Gauge();
    gauge.drain = 0.0f; // so that the top bar stays exactly 40 wide
    gauge.Pay(20.0f);   // from full: the top bar is 40 wide at the next update
    int waited = 0;
    // The trailing bar must hold its 50 through each update of the wait, including the one that
    // runs the timer out.
    while (gauge.lagTimer > 0.0f)
    {
        gauge.Update(Step);
        EXPECT_FLOAT_EQ(*Of(bottom)->width, 50.0f);
        ++waited;
    }
    EXPECT_EQ(waited, 30);
    EXPECT_NEAR(*Of(top)->width, 40.0f, 0.1f);
    std::vector<float> shrinking;
    while (gauge.lag)
    {
        gauge.Update(Step);
        shrinking.push_back(*Of(bottom)->width);
    }
    // 48, 46, 44, 42, then 40: the first width not above the top bar's.
    EXPECT_EQ(shrinking, (std::vector<float>{48.0f, 46.0f, 44.0f, 42.0f, 40.0f}));
    // The end of the lag also rearms the timer, so the next loss waits the full delay again.
    EXPECT_EQ(gauge.lagTimer, gauge.lagDelay);
}

TEST_F(FuelGaugeTest, DrainingTakesAThirtiethOfAUnitAFrameAndOnlyWhileOn)
{
    FuelGauge gauge = Gauge();
    gauge.Update(Step);
    EXPECT_FLOAT_EQ(gauge.level, 100.0f - 1.0f / 30.0f);
    gauge.draining = false;
    const float width = *Of(top)->width;
    // The new level differs from what both bars show, so the update reveals which bar follows it:
    // with no lag running the trailing bar goes to 50 / 100 * 50 = 25.
    gauge.level = 50.0f;
    gauge.Update(Step);
    EXPECT_EQ(gauge.level, 50.0f);
    EXPECT_EQ(*Of(top)->width, width) << "an unlit lantern leaves the top bar alone";
    EXPECT_FLOAT_EQ(*Of(bottom)->width, 25.0f) << "the trailing bar shows the refuel at once";
}

TEST_F(FuelGaugeTest, AGaugeThatCanHoldNoFuelShowsEmptyBarsAndNeverDivides)
{
    // With a maximum of 0 the share of fuel would be 0 / 0, which is NaN; the width checks would
    // catch that. A negative maximum must behave the same way.
    for (float maximum : {0.0f, -10.0f})
    {
        FuelGauge gauge = Gauge(maximum);
        EXPECT_EQ(gauge.level, 0.0f);
        EXPECT_FALSE(gauge.HoldsFuel());
        gauge.SetLevel(0.0f);
        gauge.Update(Step);
        EXPECT_EQ(gauge.level, 0.0f);
        EXPECT_EQ(gauge.LevelWidth(), 0.0f);
        EXPECT_EQ(*Of(top)->width, 0.0f);
        gauge.AddPercent(35.0f);
        gauge.Pay(20.0f);
        EXPECT_EQ(gauge.level, 0.0f) << maximum;
        EXPECT_FALSE(std::isnan(*Of(bottom)->width));
    }
}

TEST_F(FuelGaugeTest, AParentedBarKeepsItsPlaceUnderItsParent)
{
    for (GameObject* bar : {top, bottom})
        Of(bar)->SetParent(parent);
    // Set after SetParent, so the local Y is 12 whatever attaching did to it.
    Of(top)->position.y = 12.0f;
    FuelGauge gauge = Gauge();
    // Repeated so that a small shift at each resize would add up and show.
    for (int i = 0; i < 10; ++i)
    {
        gauge.Update(Step);
        gauge.SetLevel(gauge.level);
    }
    // The world position is read from the matrix, so that is brought up to date first: 400 + 12 =
    // 412.
    Of(top)->UpdateMatrix();
    EXPECT_EQ(Of(top)->position.y, 12.0f);
    EXPECT_FLOAT_EQ(Of(top)->WorldPosition().y, 412.0f);
}

} // namespace
} // namespace Vesk
