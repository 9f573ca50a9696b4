// Moving platforms: the fixture cave's platform shuttling over its pit, both orders of travel through
// three points, the snap onto a point it would pass, carrying the player who stands on it, and lists that
// give no direction (too few points, a point equal to the next) standing still instead of moving to NaN.
#include <cmath>
#include <vector>

#include "behaviours/CaveWorld.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

class MovingPlatformTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        platform = Piece<MovingPlatformBehavior>("MovingPlatform");
        ASSERT_NE(platform, nullptr);
        ASSERT_EQ(platform->Count(), 2u);
        lift = world->Get<Transform>("MovingPlatform");
    }
    glm::vec2 LiftAt() const { return lift->position; }
    // Replaces the points and starts the platform again on the first, as the panel's "Add" does.
    void Route(const std::vector<glm::vec2>& points, bool loop, float speed)
    {
        platform->destinations->Clear();
        for (const glm::vec2& point : points)
        {
            MovingPlatformBehavior::Point* added = platform->destinations->Append();
            added->first = point.x;
            added->second = point.y;
        }
        *platform->loop = loop;
        *platform->speed = speed;
        platform->reversing = false;
        platform->Start();
    }
    // The indices of the points the platform stands on exactly, in the order reached (a point held over
    // several frames counts once), over the frames given.
    std::vector<int> Visits(const std::vector<glm::vec2>& points, int frames)
    {
        std::vector<int> visits;
        for (int i = 0; i < frames; ++i)
        {
            world->Frame();
            for (int k = 0; k < static_cast<int>(points.size()); ++k)
            {
                if (LiftAt() == points[k] && (visits.empty() || visits.back() != k))
                    visits.push_back(k);
            }
        }
        return visits;
    }

    MovingPlatformBehavior* platform = nullptr;
    Transform* lift = nullptr;
};

TEST_F(MovingPlatformTest, ShuttlesOverThePitSnappingOntoEachEnd)
{
    const glm::vec2 a(Cave::PlatformAX, Cave::PlatformY), b(Cave::PlatformBX, Cave::PlatformY);
    std::vector<float> xs;
    int atA = 0, atB = 0;
    for (int i = 0; i < 400; ++i)
    {
        world->Frame();
        const glm::vec2 at = LiftAt();
        ASSERT_GE(at.x, a.x) << i;
        ASSERT_LE(at.x, b.x) << i << ": never past the far end";
        ASSERT_EQ(at.y, a.y);
        atA += at == a ? 1 : 0;
        atB += at == b ? 1 : 0;
        xs.push_back(at.x);
    }
    EXPECT_GE(atB, 2) << "it reaches the far end exactly, twice in 400 frames";
    EXPECT_GE(atA, 2);
    // The speed between the ends: "Speed" less the step's 1 % damping.
    EXPECT_NEAR(xs[60] - xs[59], 160.0f * 0.99f / 30.0f, 0.01f);
}

TEST_F(MovingPlatformTest, ThreePointsAreTravelledRoundOrBackAndForth)
{
    const std::vector<glm::vec2> points{{600.0f, -212.0f}, {1000.0f, -212.0f}, {800.0f, 100.0f}};
    struct Case
    {
        bool loop;
        std::vector<int> order;
    };
    for (const Case& c : {Case{true, {0, 1, 2, 0, 1, 2, 0}}, Case{false, {0, 1, 2, 1, 0, 1, 2}}})
    {
        Route(points, c.loop, 600.0f);
        std::vector<int> visits = Visits(points, 240);
        ASSERT_GE(visits.size(), c.order.size()) << c.loop;
        visits.resize(c.order.size());
        EXPECT_EQ(visits, c.order) << "Loop " << c.loop;
    }
}

TEST_F(MovingPlatformTest, CarriesThePlayerStandingOnItsTop)
{
    // On the platform near its near end, heading for the far end.
    Place(Cave::PlatformAX + 60.0f, Cave::StandingY + 4.0f);
    world->Frames(6);
    ASSERT_TRUE(Grounded());
    ASSERT_GT(*platform->body->velocityX, 0.0f);
    for (int i = 0; i < 30; ++i)
    {
        const float player = transform->position.x, lift0 = LiftAt().x;
        world->Frame();
        EXPECT_NEAR(transform->position.x - player, LiftAt().x - lift0, 0.001f) << i;
    }

    // Walking left against it: the player is moved by the platform's step the other way, on top of its
    // own walk.
    world->Press(CaveKeys::A);
    world->Frames(2);
    ASSERT_TRUE(In<PlayerStates::Walk>());
    const float player = transform->position.x, lift0 = LiftAt().x;
    world->Frame();
    const float step = LiftAt().x - lift0;
    EXPECT_NEAR(transform->position.x - player, -500.0f * 0.99f / 30.0f - step, 0.05f);
    world->Release(CaveKeys::A);
}

TEST_F(MovingPlatformTest, OnlyTheTopCarriesThePlayer)
{
    for (int side : {ContactSide::Left, ContactSide::Right, ContactSide::Bottom})
    {
        const glm::vec2 before = transform->position;
        platform->OnCollision(ContactInfo{platform->GetOwner(), olvi, side, olvi->alive});
        EXPECT_EQ(transform->position, before) << side;
    }
}

// A platform with the given points (and "Loop") in a scene of its own, with the player standing on it.
struct Route
{
    std::vector<glm::vec2> points;
    bool loop;
};

TEST(MovingPlatformRouteTest, PointsThatGiveNoDirectionHoldThePlatformAndNeverMakeNaN)
{
    const glm::vec2 p(0.0f, 0.0f), q(300.0f, 0.0f);
    struct Case
    {
        const char* what;
        Route route;
        bool reachesQ;
    };
    const Case cases[] = {
        {"no points", {{}, true}, false},
        {"one point, looping", {{p}, true}, false},
        {"one point, shuttling", {{p}, false}, false},
        {"two equal points, looping", {{p, p}, true}, false},
        {"two equal points, shuttling", {{p, p}, false}, false},
        {"a point equal to the next, then another", {{p, p, q}, true}, true},
        {"the same, shuttling", {{p, p, q}, false}, true},
    };
    for (const Case& c : cases)
    {
        json points = json::array();
        for (const glm::vec2& point : c.route.points)
            points.push_back({{"X", point.x}, {"Y", point.y}});
        const json scene = json::array(
            {{{"Archetype", "MovingPlatform"},
              {"Name", "Lift"},
              {"Override", true},
              {"Transform", {{"X", 0.0}, {"Y", 0.0}}},
              {"MovingPlatformBehavior", {{"Loop", c.route.loop}, {"Speed", 300.0}, {"Destinations", points}}}},
             {{"Archetype", "Player"}, {"Name", "Olvi"}, {"Transform", {{"X", 0.0}, {"Y", 119.0}}}}});
        WorldHarness world(CaveArchetypes(), json{{"Scene", scene}});
        ASSERT_TRUE(world.ready) << c.what;
        auto* lift = world.Get<Transform>("Lift");
        auto* body = world.Get<RigidBody>("Lift");
        auto* player = world.Get<Transform>("Olvi");
        bool reached = false;
        for (int i = 0; i < 90; ++i)
        {
            world.Frame();
            ASSERT_TRUE(std::isfinite(lift->position.x) && std::isfinite(lift->position.y)) << c.what << " " << i;
            ASSERT_TRUE(std::isfinite(*body->velocityX) && std::isfinite(*body->velocityY)) << c.what << " " << i;
            ASSERT_TRUE(std::isfinite(player->position.x) && std::isfinite(player->position.y)) << c.what << " " << i;
            reached = reached || lift->position == q;
        }
        EXPECT_EQ(reached, c.reachesQ) << c.what;
        if (!c.reachesQ)
        {
            EXPECT_EQ(lift->position, c.route.points.empty() ? glm::vec2(0.0f) : p) << c.what;
            EXPECT_EQ(*body->velocityX, 0.0f) << c.what;
            EXPECT_EQ(*body->velocityY, 0.0f) << c.what;
        }
    }
}

} // namespace
} // namespace Vesk
