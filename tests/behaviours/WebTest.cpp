// The web of the fixture cave: it blocks the way until the player swings the lit lantern within
// "BurnDistance"; then its collider goes for good, its burning plays and it reports the burn once.
#include <algorithm>
#include <vector>

#include "behaviours/CaveWorld.hpp"
#include "behaviours/WebBehavior.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;

// Every WebEventData delivered, in order.
struct WebReports
{
    static void Hear(MessageData* message, void* owner)
    {
        static_cast<WebReports*>(owner)->burnt.push_back(static_cast<WebEventData*>(message)->webBurnt);
    }
    int Burns() const { return static_cast<int>(std::count(burnt.begin(), burnt.end(), true)); }
    std::vector<bool> burnt;
    ListenerList listeners{this};
};

class WebTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        web = Piece<WebBehavior>("Web");
        ASSERT_NE(web, nullptr);
        reports.listeners.Listen(MessageType::WebEvent, &WebReports::Hear);
        world->Frame();
    }
    void TearDown() override
    {
        reports.listeners.Clear();
        CaveWorld::TearDown();
    }
    bool Blocks() const { return web->GetComponent<RectangleCollider>()->IsEnabled(); }
    bool Burning() const { return web->GetComponent<AnimationSequence>()->Current()->playing; }
    // Swings and runs frames until the swing is over.
    void SwingThrough()
    {
        Swing();
        world->Frame();
        ASSERT_TRUE(In<PlayerStates::Burn>());
        ASSERT_TRUE(world->FramesUntil([&] { return In<PlayerStates::Idle>(); }, 30));
        world->Frame();
    }

    WebBehavior* web = nullptr;
    WebReports reports;
};

TEST_F(WebTest, BlocksThePlayerWalkingIntoIt)
{
    StandAt(Cave::WebX - 300.0f);
    world->Press(CaveKeys::D);
    world->Frames(30);
    world->Release(CaveKeys::D);
    EXPECT_NEAR(transform->position.x, Cave::WebX - 100.0f - 32.0f, 1.0f) << "stopped at the web's face";
}

TEST_F(WebTest, OnlyALitSwingWithinReachBurnsIt)
{
    struct Case
    {
        const char* what;
        float x;
        bool lit;
    };
    for (const Case& c : {Case{"lantern out", Cave::WebX - 140.0f, false}, Case{"out of reach", Cave::WebX - 240.0f, true}})
    {
        StandAt(c.x);
        if (flame->IsLit() != c.lit)
            ToggleLantern();
        reports.burnt.clear();
        SwingThrough();
        EXPECT_TRUE(Blocks()) << c.what;
        EXPECT_FALSE(Burning()) << c.what;
        EXPECT_EQ(reports.Burns(), 0) << c.what;
        EXPECT_FALSE(reports.burnt.empty()) << "a report every update";
    }
}

TEST_F(WebTest, ALitSwingBurnsItOnceAndTheLanternPaysOnce)
{
    // A second web beside the first, in reach of the same swing.
    auto* second = new GameObject(*web->GetOwner());
    second->SetName(Hash_String("Web2"));
    second->SetOverride(true);
    world->Logic().FrontBuffer().AddObject(second, true);
    second->Start();
    second->GetComponent<Transform>()->position.y += 10.0f;

    StandAt(Cave::WebX - 140.0f);
    ASSERT_TRUE(flame->IsLit());
    const float fuel = flame->gauge.level;
    world->ClearRecords();
    reports.burnt.clear();
    SwingThrough();
    EXPECT_FALSE(Blocks());
    EXPECT_TRUE(Burning());
    EXPECT_FALSE(second->GetComponent<RectangleCollider>()->IsEnabled());
    EXPECT_EQ(reports.Burns(), 2) << "each web reports its burn once";
    EXPECT_EQ(world->Started("event:/SFX/player/web_destroy"), 1);
    // 10 % of the fuel once, and what the lantern burnt meanwhile.
    EXPECT_NEAR(flame->gauge.level, fuel - 10.0f, 1.0f);

    // A second swing at the burnt webs reports nothing and leaves the burning alone.
    const std::size_t cursor = web->GetComponent<AnimationSequence>()->Current()->cursor;
    ASSERT_GT(cursor, 0u);
    reports.burnt.clear();
    SwingThrough();
    EXPECT_EQ(reports.Burns(), 0);
    EXPECT_GE(web->GetComponent<AnimationSequence>()->Current()->cursor, cursor) << "not started again";
    EXPECT_EQ(world->Started("event:/SFX/player/web_destroy"), 1);

    // The way is open now.
    world->Press(CaveKeys::D);
    world->Frames(30);
    world->Release(CaveKeys::D);
    EXPECT_GT(transform->position.x, Cave::WebX + 100.0f);
}

} // namespace
} // namespace Vesk
