// On-off platforms in the fixture cave: the "On" platform over the last gap is solid only while the lit
// lantern is inside its light radius, the inverse ledge beyond it the other way round; each switch moves
// the collider, the ActionLogic components, the sprite's light factor, the clips and the sounds.
#include "behaviours/CaveWorld.hpp"
#include "behaviours/OnOffPlatformBehavior.hpp"
#include "core/ComponentRegistry.hpp"
#include "physics/Collider.hpp"
#include "render/AnimationSpine.hpp"
#include "render/SpriteSpine.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

class OnOffPlatformTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        lit = Piece<OnOffPlatformBehavior>("OnOffLight");
        dark = Piece<OnOffPlatformBehavior>("OnOffDark");
        ASSERT_TRUE(lit && dark);
        ASSERT_TRUE(*lit->on);
        ASSERT_FALSE(*dark->on);
        // A trigger on the platform, which only an open platform may run.
        logic = CreateComponent(Hash_String("ActionLogic"), json{{"Enabled", true}});
        ASSERT_NE(logic, nullptr);
        lit->GetOwner()->AddComponent(logic);
    }

    struct Shown
    {
        int state;
        bool solid;
        float light;
    };
    static Shown Of(const OnOffPlatformBehavior* platform)
    {
        return {platform->state, platform->GetOwner()->FindComponent(Collider::Family())->IsEnabled(),
                *platform->Skeleton()->objectLight};
    }
    static void ExpectOpen(const OnOffPlatformBehavior* platform, bool open, const char* when)
    {
        const Shown shown = Of(platform);
        EXPECT_EQ(shown.state, open ? OnOffPlatformBehavior::Open : OnOffPlatformBehavior::Closed) << when;
        EXPECT_EQ(shown.solid, open) << when;
        EXPECT_EQ(shown.light, open ? 1.0f : 0.0f) << when;
    }
    static const Hash_String& Clip(const OnOffPlatformBehavior* platform) { return platform->animation->GetAnimationName(); }
    float Distance(const OnOffPlatformBehavior* platform) const
    {
        auto* own = platform->GetOwner()->GetComponent<Transform>();
        own->UpdateMatrix();
        return glm::length(own->WorldPosition() - LanternAt());
    }

    OnOffPlatformBehavior* lit = nullptr;
    OnOffPlatformBehavior* dark = nullptr;
    Component* logic = nullptr;
};

TEST_F(OnOffPlatformTest, StartingOutsideTheLightItKeepsItsLevelDataUntilItsFirstSwitch)
{
    StandAt(Cave::OnOffLightX - 520.0f); // in view, out of reach of the light
    ASSERT_GT(Distance(lit), Cave::LightRadius);
    EXPECT_EQ(lit->state, OnOffPlatformBehavior::Closed);
    EXPECT_FALSE(Of(lit).solid) << "the level made it not solid";
    EXPECT_TRUE(logic->IsEnabled()) << "no switch has happened yet";
    // The open idle clip plays once, then the closed idle loop follows.
    EXPECT_TRUE(Clip(lit) == "OOPlat_Anim_IdleOpen_01");
    ASSERT_TRUE(world->FramesUntil([&] { return Clip(lit) == "OOPlat_Anim_IdleClosed_01"; }, 90));
}

TEST_F(OnOffPlatformTest, TheOnPlatformIsSolidOnlyInTheLightOfTheLitLantern)
{
    StandAt(Cave::OnOffLightX - 520.0f);
    world->ClearRecords();
    // Into the light.
    StandAt(Cave::OnOffLightX - 300.0f);
    ASSERT_LT(Distance(lit), Cave::LightRadius);
    ExpectOpen(lit, true, "inside the light");
    EXPECT_TRUE(logic->IsEnabled());
    EXPECT_EQ(world->Started("event:/Soundscapes/Platform_open"), 1);
    EXPECT_TRUE(Clip(lit) == "OOPlat_Anim_Open_01");
    ASSERT_TRUE(world->FramesUntil([&] { return Clip(lit) == "OOPlat_Anim_IdleOpen_01"; }, 30));
    EXPECT_EQ(lit->state, OnOffPlatformBehavior::Open);

    // The lantern goes out.
    ToggleLantern();
    world->Frame();
    ASSERT_TRUE(flame->machine.IsIn(FlameStates::Off::GetInstance()));
    ExpectOpen(lit, false, "lantern out");
    EXPECT_FALSE(logic->IsEnabled()) << "a closed platform's triggers are off";
    EXPECT_EQ(world->Started("event:/Soundscapes/Platforms_close"), 1);
    EXPECT_TRUE(Clip(lit) == "OOPlat_Anim_Close_01");

    // Lit again, in the middle of the closing clip: it opens at once.
    ToggleLantern();
    world->Frame();
    ExpectOpen(lit, true, "lantern lit again");
    EXPECT_TRUE(logic->IsEnabled());

    // The player walks out of reach: it closes.
    StandAt(Cave::OnOffLightX - 520.0f);
    ExpectOpen(lit, false, "out of reach");
    ASSERT_TRUE(world->FramesUntil([&] { return Clip(lit) == "OOPlat_Anim_IdleClosed_01"; }, 30));
    EXPECT_EQ(world->Started("event:/Soundscapes/Platforms_close"), 2);
}

TEST_F(OnOffPlatformTest, TheInverseLedgeClosesInTheLightAndOpensInTheDark)
{
    // Far from the light it opened at its first update.
    StandAt(Cave::OnOffLightX - 300.0f);
    ASSERT_GT(Distance(dark), Cave::LightRadius);
    ExpectOpen(dark, true, "far from the light");
    // Under it, with the lantern lit, it closes; with the lantern out it opens again.
    StandAt(Cave::OnOffDarkX);
    ASSERT_LT(Distance(dark), Cave::LightRadius);
    ExpectOpen(dark, false, "in the light");
    ToggleLantern();
    world->Frame();
    ExpectOpen(dark, true, "lantern out");
}

TEST_F(OnOffPlatformTest, ALanternExactlyAtTheRadiusIsOutside)
{
    StandAt(Cave::OnOffLightX - 300.0f);
    // Holds the lantern still at its current place on the hand.
    *world->Get<Transform>("Flame")->bone = Hash_String("");
    world->Frame();
    ExpectOpen(lit, true, "inside");
    const float distance = Distance(lit);
    for (const auto& [radius, open] : {std::pair{distance, false}, std::pair{distance + 0.01f, true},
                                       std::pair{distance, false}})
    {
        *flame->lightRadius = radius;
        world->Frame();
        ASSERT_FLOAT_EQ(Distance(lit), distance);
        EXPECT_EQ(lit->state == OnOffPlatformBehavior::Open, open) << radius;
    }
}

TEST(OnOffPlatformAloneTest, WithoutALanternInTheSceneItKeepsLookingAndNeverSwitches)
{
    // The cave's on-off platform alone in a scene: no player, no lantern.
    WorldHarness world(CaveArchetypes(), json{{"Scene", json::array({{{"Archetype", "OnOffPlatform"},
                                                                     {"Name", "Ledge"},
                                                                     {"Transform", {{"X", 0.0}, {"Y", 0.0}}}}})}});
    ASSERT_TRUE(world.ready);
    auto* ledge = dynamic_cast<OnOffPlatformBehavior*>(world.Find("Ledge")->FindComponent(Behavior::Family()));
    ASSERT_NE(ledge, nullptr);
    world.ClearRecords();
    world.Frames(20);
    EXPECT_EQ(ledge->state, OnOffPlatformBehavior::Closed);
    EXPECT_TRUE(ledge->GetOwner()->FindComponent(Collider::Family())->IsEnabled()) << "as the level data set it";
    EXPECT_GE(world.traces->Count("Could not find any objects with Flame name."), 20) << "it looks every update";
    EXPECT_EQ(world.Started("event:/Soundscapes/Platform_open"), 0);
    EXPECT_EQ(world.Started("event:/Soundscapes/Platforms_close"), 0);
    // Each search shows the idle clip again from its start.
    EXPECT_TRUE(ledge->animation->GetAnimationName() == "OOPlat_Anim_IdleOpen_01");
    EXPECT_LT(ledge->animation->GetAnimationTime(), 0.1f);
}

TEST(OnOffPlatformAloneTest, ACarriedFlameThatIsNoLanternGivesNoLight)
{
    // Olvi carries a "Flame" whose behaviour is not a lantern.
    const json scene = json::array({{{"Archetype", "OnOffPlatform"}, {"Name", "Ledge"}, {"Transform", {{"X", 0.0}, {"Y", 0.0}}}},
                                    {{"Archetype", "Player"}, {"Name", "Olvi"}, {"Transform", {{"X", 100.0}, {"Y", 300.0}}}},
                                    {{"Archetype", "Web"}, {"Name", "Flame"}, {"Transform", {{"X", 0.0}, {"Y", 0.0}}}}});
    WorldHarness world(CaveArchetypes(), json{{"Scene", scene}});
    ASSERT_TRUE(world.ready);
    auto* ledge = dynamic_cast<OnOffPlatformBehavior*>(world.Find("Ledge")->FindComponent(Behavior::Family()));
    ASSERT_NE(ledge, nullptr);
    ASSERT_EQ(world.Get<Transform>("Flame")->LiveParent(), world.Find("Olvi"));
    world.Frames(10);
    EXPECT_EQ(ledge->flame.Get(), world.Find("Flame"));
    EXPECT_EQ(ledge->lantern, nullptr);
    EXPECT_EQ(ledge->state, OnOffPlatformBehavior::Closed);
    EXPECT_EQ(world.Started("event:/Soundscapes/Platform_open"), 0);
}

} // namespace
} // namespace Vesk
