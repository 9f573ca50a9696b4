// The lantern in the fixture room: lit at start, burning down, switched with Q and what that costs,
// refuelled by a lit torch, charged for burnt webs, and the two HUD bars that show it.
#include "behaviours/RoomWorld.hpp"
#include "render/AnimationSequence.hpp"
#include "render/Emitter.hpp"
#include "render/Light.hpp"
#include "render/ParticleManager.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

class FlameTest : public RoomWorld
{
protected:
    void SetUp() override
    {
        RoomWorld::SetUp();
        if (HasFatalFailure())
            return;
        sequence = world->Get<AnimationSequence>("Flame");
        light = world->Get<Light>("Flame");
        embers = world->Get<Emitter>("FuelBarBottom");
        top = world->Get<Transform>("FuelBarTop");
        bottom = world->Get<Transform>("FuelBarBottom");
        ASSERT_TRUE(sequence && light && embers && top && bottom);
    }

    bool Lit() const { return flame->IsLit(); }
    float& Level() { return flame->gauge.level; }
    const Hash_String& Sequence() const { return sequence->Current()->name; }
    // Q pressed in a frame of its own (after one frame without it, so that it counts as pressed).
    void Switch()
    {
        world->Frame();
        world->Hold(Keys::Q, 1);
        world->Frame();
    }
    // A swing at an open torch beside the player, until the swing is over.
    void LightTorch()
    {
        GameObject* torch = AddTrigger("Torch", "Torch", Room::StartX + 40.0f, Room::StandingY);
        torch->AddComponent(new TorchStandIn(true));
        world->Frame();
        world->Hold(Keys::F, 1);
        world->Frame();
        world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30);
        torch->dead = true;
        world->Frames(3);
    }

    AnimationSequence* sequence = nullptr;
    Light* light = nullptr;
    Emitter* embers = nullptr;
    Transform* top = nullptr;
    Transform* bottom = nullptr;
};

TEST_F(FlameTest, StartsLitWithFullBarsAndFlickersAfterCatching)
{
    EXPECT_TRUE(Lit());
    EXPECT_GE(world->Started("event:/SFX/player/Lantern_Light"), 1);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_EQ(flame->gauge.fullWidth, Room::FullBar) << "the top bar's archetype gives the full width";
    EXPECT_TRUE(world->FramesUntil([&] { return Sequence() == "Flicker"; }, 20));
    // "Flicker" goes on round and round.
    world->Frames(40);
    EXPECT_TRUE(Sequence() == "Flicker");
    EXPECT_TRUE(sequence->Current()->playing);
}

TEST_F(FlameTest, BurnsOnePercentASecondWhileLitAndNothingWhileOut)
{
    const float start = Level();
    world->Frames(30);
    EXPECT_NEAR(Level(), start - 1.0f, 0.01f);
    EXPECT_NEAR(*top->width, Level() / 100.0f * Room::FullBar, 0.2f);
    Switch();
    const float out = Level();
    world->Frames(30);
    EXPECT_EQ(Level(), out);
}

TEST_F(FlameTest, RunsDryFromFullInAHundredSeconds)
{
    Level() = 100.0f;
    const int begun = world->frame;
    ASSERT_TRUE(world->FramesUntil([&] { return !Lit(); }, 3100));
    EXPECT_NEAR(world->frame - begun, 3000, 3);
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(*top->width, 0.0f);
}

TEST_F(FlameTest, QPutsTheLanternOutAndLightsItAgainForItsCost)
{
    world->ClearRecords();
    Switch();
    EXPECT_FALSE(Lit());
    EXPECT_FALSE(light->IsEnabled());
    EXPECT_TRUE(Sequence() == "Extinguish");
    EXPECT_TRUE(embers->manager->finished) << "the bar's embers stop rising";
    EXPECT_EQ(world->Started("event:/SFX/player/Lantern_Extinguish"), 1);
    // The flame shows the last frame of "Extinguish", and its animation rests.
    ASSERT_TRUE(world->FramesUntil([&] { return !sequence->IsEnabled(); }, 20));
    EXPECT_TRUE(sequence->IsAtLastFrame());

    const float before = Level();
    Switch();
    EXPECT_TRUE(Lit());
    EXPECT_NEAR(Level(), before - 20.0f, 0.05f);
    EXPECT_TRUE(flame->gauge.lag);
    EXPECT_TRUE(light->IsEnabled());
    EXPECT_TRUE(sequence->IsEnabled());
    EXPECT_TRUE(Sequence() == "Alight");
    EXPECT_EQ(world->Started("event:/SFX/player/Lantern_Light"), 1);
    EXPECT_FALSE(embers->manager->finished);
}

TEST_F(FlameTest, SwitchingOnTakesWhatFuelIsLeftAndAnEmptyLanternRefuses)
{
    Switch();
    // At 15 % the 20 % cost leaves 0: lit for this update, out at the next.
    Level() = 15.0f;
    world->ClearRecords();
    Switch();
    EXPECT_TRUE(Lit());
    EXPECT_EQ(Level(), 0.0f);
    EXPECT_EQ(world->Started("event:/SFX/player/Out_of_Juice"), 0);
    world->Frame();
    EXPECT_FALSE(Lit());

    // At 0 the key is refused.
    world->ClearRecords();
    Switch();
    EXPECT_FALSE(Lit());
    EXPECT_EQ(world->Started("event:/SFX/player/Out_of_Juice"), 1);
    EXPECT_EQ(world->Started("event:/SFX/player/Lantern_Light"), 0);
}

TEST_F(FlameTest, ALitTorchRefuelsOncePerSwing)
{
    struct Case
    {
        bool lit;
        float level;
        float expected;
    };
    // Out at 50: lit again (-20), then +30. Lit at 90: capped at 100.
    for (const Case& c : {Case{false, 50.0f, 60.0f}, Case{true, 90.0f, 100.0f}})
    {
        if (Lit() != c.lit)
            Switch();
        Level() = c.level;
        flame->gauge.lag = false;
        LightTorch();
        EXPECT_TRUE(Lit());
        // The lit torch is reported over several frames of the swing; it pays once. (A little has burnt
        // since.)
        EXPECT_NEAR(Level(), c.expected, 0.8f) << c.lit;
        EXPECT_LT(Level(), c.expected + 0.01f);
    }
}

TEST_F(FlameTest, BurntWebsCostOncePerFrameAndNothingWhileOut)
{
    world->ClearRecords();
    const float before = Level();
    (new WebEventData(true))->Post();
    (new WebEventData(true))->Post();
    (new WebEventData(false))->Post();
    world->Frame();
    EXPECT_NEAR(Level(), before - 10.0f, 0.05f);
    EXPECT_TRUE(flame->gauge.lag);
    EXPECT_EQ(world->Started("event:/SFX/player/web_destroy"), 1);

    Switch();
    const float out = Level();
    (new WebEventData(true))->Post();
    world->Frame();
    EXPECT_EQ(Level(), out);
    EXPECT_EQ(world->Started("event:/SFX/player/web_destroy"), 1);
}

TEST_F(FlameTest, TheTrailingBarWaitsASecondThenSlidesTwoUnitsAFrame)
{
    Switch();
    Switch(); // 20 % of the fuel paid at once
    std::vector<float> widths;
    for (int i = 0; i < 90; ++i)
    {
        world->Frame();
        widths.push_back(*bottom->width);
    }
    const float full = widths.front();
    int held = 0;
    while (held < static_cast<int>(widths.size()) && widths[held] == full)
        ++held;
    EXPECT_NEAR(held, 30, 1) << "one second of the lag timer";
    EXPECT_LT(*top->width, full - 60.0f);
    for (int i = held; i < held + 20; ++i)
        EXPECT_FLOAT_EQ(widths[i], full - 2.0f * (i - held + 1)) << i;
    // Once it meets the top bar it follows the level again.
    EXPECT_NEAR(widths.back(), *top->width, 0.5f);
    EXPECT_FALSE(flame->gauge.lag);
}

TEST_F(FlameTest, TheBarsStayLeftAlignedInTheirSlotAndKeepTheirHeight)
{
    Level() = 40.0f;
    world->Frames(2);
    // 40 of 100 in a 400 bar: 160 wide, its left edge where the full bar's is (-200).
    EXPECT_NEAR(*top->width, 160.0f, 0.5f);
    EXPECT_NEAR(top->position.x - *top->width / 2.0f, -Room::FullBar / 2.0f, 0.01f);
    // The bars ride on the slot: their live y stays 0 under it however often they are sized.
    world->Frames(60);
    EXPECT_EQ(top->position.y, 0.0f);
    EXPECT_EQ(bottom->position.y, 0.0f);
    top->UpdateMatrix();
    EXPECT_EQ(top->WorldPosition().y, 470.0f);
}

TEST(FlameWorldTest, ALanternWithoutCapacitySaysSoOnceAndStaysEmpty)
{
    using json = nlohmann::json;
    auto archetype = [](const char* name, json parts) {
        parts["Archetype"] = "";
        parts["Name"] = name;
        parts["Override"] = true;
        parts["Transform"] = {{"Width", 300.0}, {"Height", 10.0}};
        return parts;
    };
    const json archetypes = json::array({archetype("Player", {{"RigidBody", {{"Type", "Dynamic"}}},
                                                              {"Rectangle", {{"Layer", 1}}},
                                                              {"PlayerBehavior", json::object()}}),
                                         archetype("Lantern", {{"FlameBehavior", {{"MaxFuel", 0.0}}}}),
                                         archetype("Top", json::object()), archetype("Bottom", json::object())});
    const json level{{"Scene", json::array({{{"Archetype", "Player"}, {"Name", "Olvi"}},
                                            {{"Archetype", "Lantern"}, {"Name", "Flame"}},
                                            {{"Archetype", "Top"}, {"Name", "FuelBarTop"}},
                                            {{"Archetype", "Bottom"}, {"Name", "FuelBarBottom"}}})}};
    WorldHarness world(archetypes, level);
    ASSERT_TRUE(world.ready);
    world.Frames(3);
    EXPECT_EQ(world.traces->Count("Lantern \"MaxFuel\" is 0: the fuel gauge holds no fuel, shows empty bars and "
                                  "drains nothing."),
              1);
    auto* flame = world.Get<FlameBehavior>("Flame");
    ASSERT_NE(flame, nullptr);
    EXPECT_FALSE(flame->IsLit()) << "an empty lantern goes out";
    EXPECT_EQ(flame->gauge.level, 0.0f);
    EXPECT_EQ(*world.Get<Transform>("FuelBarTop")->width, 0.0f);
    EXPECT_EQ(*world.Get<Transform>("FuelBarBottom")->width, 0.0f);
}

} // namespace
} // namespace Vesk
