// The falling platform of the fixture cave: a landing starts the warning, "IndicationTimer" later the fall
// sound, the crumble once the warning clip has ended (the collider off), and the regrowth "RespawnTimer"
// after the crumble began.
#include "behaviours/CaveWorld.hpp"
#include "behaviours/FallingPlatformBehavior.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSpine.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

class FallingPlatformTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        platform = Piece<FallingPlatformBehavior>("FallingPlatform");
        ASSERT_NE(platform, nullptr);
        // The frame counts in the tests rest on these two values: at 30 frames a second the fall
        // sound is due 30 frames after a landing and the regrowth about 90 after the crumble.
        ASSERT_EQ(*platform->indicationTimer, 1.0f);
        ASSERT_EQ(*platform->respawnTimer, 3.0f);
    }
    template <class S> bool PlatformIn() const { return platform->machine.IsIn(S::GetInstance()); }
    const Hash_String& Clip() const { return platform->Animation()->GetAnimationName(); }
    bool Solid() const { return platform->Rectangle()->IsEnabled(); }
    // The player stands on the floor beside the platform, which is then in view.
    void StandBeside() { StandAt(Cave::FallingX + 260.0f); }
    // Hands the platform a contact directly, without the physics, so that a test can choose the
    // other object and the side. The tests run a frame or more afterwards before they look at the
    // state.
    void Contact(GameObject* other, int side) { platform->OnCollision(ContactInfo{platform->GetOwner(), other, side, other->alive}); }

    FallingPlatformBehavior* platform = nullptr;
};

TEST_F(FallingPlatformTest, ALandingWarnsThenItCrumblesAndGrowsBack)
{
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Idle>());
    EXPECT_TRUE(Clip() == "Prp_Anim_Idle_01");
    EXPECT_TRUE(Solid());
    world->ClearRecords();
    // Dropped onto the platform, the player lands on its top.
    Place(Cave::FallingX, Cave::StandingY + 40.0f);
    // This landing comes from the physics rather than from Contact, and the frame in which it is
    // noticed is the zero for the times below.
    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Activated>(); }, 30));
    const int landed = world->frame;
    EXPECT_TRUE(Clip() == "Prp_Anim_Indicator_01");
    EXPECT_EQ(world->Started("event:/SFX/player/Crumbly_Platform_Land"), 1);
    // The player jumps off at once; the platform goes on all the same.
    StandBeside();

    ASSERT_TRUE(world->FramesUntil([&] { return world->Started("event:/Soundscapes/Platforms_fall") > 0; }, 60));
    EXPECT_NEAR(world->frame - landed, 30, 2) << "the fall sound comes \"IndicationTimer\" after the landing";
    // The crumble needs both the one-second countdown, which also brings the sound, and the end of
    // the two-second clip. Around frame 30 only the countdown is over, so the platform still
    // carries the player.
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Activated>()) << "the warning clip is still playing";
    EXPECT_TRUE(Solid());

    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Crumble>(); }, 60));
    const int crumbled = world->frame;
    EXPECT_NEAR(crumbled - landed, 60, 3) << "the crumble waits for the two-second warning clip";
    EXPECT_FALSE(Solid());
    EXPECT_TRUE(Clip() == "Prp_Anim_Crumble_01");
    EXPECT_EQ(world->Started("event:/Soundscapes/Platforms_fall"), 1);

    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Respawn>(); }, 120));
    // 3 seconds make 90 frames, and one more passes before the new state is seen.
    EXPECT_NEAR(world->frame - crumbled, 91, 2) << "\"RespawnTimer\" after the crumble began";
    EXPECT_TRUE(Clip() == "Prp_Anim_Respawn_01");
    // The collider stays off while the platform grows back and is on again only in Idle.
    EXPECT_FALSE(Solid());
    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Idle>(); }, 40));
    EXPECT_TRUE(Solid());
    EXPECT_TRUE(Clip() == "Prp_Anim_Idle_01");
    // Both countdowns are full again, so the next round starts with its whole times.
    EXPECT_EQ(platform->indicationCountdown, 1.0f);
    EXPECT_EQ(platform->respawnCountdown, 3.0f);
}

TEST_F(FallingPlatformTest, OnlyThePlayerOnItsTopStartsIt)
{
    struct Case
    {
        const char* other;
        int side;
        bool starts;
    };
    StandBeside();
    // One platform serves all the cases with no reset between them, so the case that starts it
    // stands last and the three before it must leave it idle.
    for (const Case& c : {Case{"Torch", ContactSide::Top, false}, Case{"Olvi", ContactSide::Left, false},
                          Case{"Olvi", ContactSide::Bottom, false}, Case{"Olvi", ContactSide::Top, true}})
    {
        Contact(world->Find(c.other), c.side);
        world->Frame();
        EXPECT_EQ(PlatformIn<FallingPlatStates::Activated>(), c.starts) << c.other << " " << c.side;
    }
}

TEST_F(FallingPlatformTest, LandingOnItWhileItCrumblesOrGrowsDoesNothing)
{
    StandBeside();
    Contact(olvi, ContactSide::Top);
    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Crumble>(); }, 90));
    // The countdown to the regrowth is already running. It is read before the second landing and
    // must be lower a frame later, which shows that the contact neither refilled it nor began a
    // new warning.
    const float countdown = platform->respawnCountdown;
    Contact(olvi, ContactSide::Top);
    world->Frame();
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Crumble>());
    EXPECT_FALSE(platform->counting);
    EXPECT_LT(platform->respawnCountdown, countdown);
    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Respawn>(); }, 120));
    Contact(olvi, ContactSide::Top);
    world->Frame();
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Respawn>());
}

TEST_F(FallingPlatformTest, WithoutAnIndicationTimeTheFallSoundComesWithTheLanding)
{
    *platform->indicationTimer = 0.0f;
    // The running countdown is a field of its own that stands at 1 while the platform idles, so it
    // is zeroed along with the property.
    platform->indicationCountdown = 0.0f;
    StandBeside();
    world->ClearRecords();
    Contact(olvi, ContactSide::Top);
    world->Frame();
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Activated>());
    EXPECT_EQ(world->Started("event:/Soundscapes/Platforms_fall"), 1);
    EXPECT_TRUE(platform->crumbleRequest);
    // It still waits for the warning clip.
    world->Frames(30);
    // About 31 of the clip's 60 frames have passed, so the crumble request is still pending; the
    // next wait of up to 60 frames covers the rest.
    EXPECT_TRUE(PlatformIn<FallingPlatStates::Activated>());
    ASSERT_TRUE(world->FramesUntil([&] { return PlatformIn<FallingPlatStates::Crumble>(); }, 60));
}

} // namespace
} // namespace Vesk
