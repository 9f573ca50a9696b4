// Wind in the fixture cave: gusts every "WaitTimer" seconds that reach the player (and blow the lit
// lantern out) only while they play, on the gust layer, and never push her into the floor; the gust sound
// within 600 units; and every looping sound of the furniture in an instance of its own.
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "behaviours/CaveWorld.hpp"
#include "behaviours/MovingPlatformBehavior.hpp"
#include "behaviours/WindBehavior.hpp"
#include "core/AudioCommand.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/AnimationSequence.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

class WindTest : public CaveWorld
{
protected:
    void SetUp() override
    {
        CaveWorld::SetUp();
        wind = Piece<WindBehavior>("Wind");
        ASSERT_NE(wind, nullptr);
        zone = wind->Zone();
        ASSERT_NE(zone, nullptr);
    }
    bool Gusting() const { return wind->machine.IsIn(WindStates::Gust::GetInstance()); }
    bool Lit() const { return flame->IsLit(); }

    WindBehavior* wind = nullptr;
    RectangleCollider* zone = nullptr;
};

TEST_F(WindTest, AGustBlowsTheLanternOutOnlyWhileItPlays)
{
    StandAt(Cave::WindX);
    ASSERT_TRUE(Lit());
    // Calm: the zone shares the player's layer, so the two never meet.
    int calm = 0;
    while (!Gusting() && calm < 200)
    {
        ASSERT_EQ(zone->Layer(), 1u);
        ASSERT_TRUE(Lit()) << calm;
        world->Frame();
        ++calm;
    }
    ASSERT_TRUE(Gusting());
    EXPECT_EQ(zone->Layer(), 2u);
    // The gust reaches the player in the next step and puts the lantern out.
    world->Frame();
    EXPECT_FALSE(Lit());
    ASSERT_TRUE(world->FramesUntil([&] { return !Gusting(); }, 60));
    EXPECT_EQ(zone->Layer(), 1u);
    EXPECT_EQ(wind->Gust()->Current()->cursor, 0u) << "back on the gust's first frame";

    // Lit again between gusts, the lantern burns until the next gust: "WaitTimer" (3 s) later.
    ToggleLantern();
    ASSERT_TRUE(Lit());
    const int relit = world->frame;
    ASSERT_TRUE(world->FramesUntil([&] { return !Lit(); }, 200));
    EXPECT_NEAR(world->frame - relit, 3 * 30, 4);
    EXPECT_TRUE(Gusting());
}

// A gust is no solid: whether it starts around Olvi standing in the zone, wherever the zone's box cuts her
// or the floor, or she walks into one that is running, her feet stay on the floor's top and she goes
// where she would have gone without it.
TEST_F(WindTest, AGustNeverPushesThePlayerIntoTheFloor)
{
    constexpr float FloorTop = -192.0f;
    const float halfHeight = olvi->GetComponent<RectangleCollider>()->Size().y / 2.0f;
    auto* zoneAt = world->Get<Transform>("Wind");
    const auto feetOnTheFloor = [&] {
        return std::abs(transform->position.y - halfHeight - FloorTop) < 0.01f;
    };

    struct Start
    {
        const char* what;
        float zoneLift; // the zone's centre above its place in the cave
        float offset;   // Olvi's x from the zone's centre
    };
    for (const Start& start :
         {Start{"at the zone's centre", 0.0f, 0.0f}, Start{"the zone's bottom across her legs", 60.0f, 0.0f},
          Start{"the zone reaching into the floor", -40.0f, 100.0f},
          Start{"astride the zone's left edge", 0.0f, -400.0f}})
    {
        SCOPED_TRACE(start.what);
        zoneAt->position.y = Cave::WindY + start.zoneLift;
        zoneAt->dirty = true;
        StandAt(Cave::WindX + start.offset);
        ASSERT_TRUE(world->FramesUntil([&] { return !Gusting(); }, 60));
        KeepLanternLit();
        const float x = transform->position.x;
        wind->countdown = 0.0f;
        ASSERT_TRUE(world->FramesUntil([&] { return Gusting(); }, 5));
        int frames = 0;
        while (Gusting() && frames < 60)
        {
            world->Frame();
            ++frames;
            ASSERT_TRUE(feetOnTheFloor())
                << "frame " << frames << " of the gust: y " << transform->position.y;
            ASSERT_EQ(transform->position.x, x) << "frame " << frames;
            ASSERT_TRUE(Grounded()) << "frame " << frames;
        }
        EXPECT_GE(frames, 20) << "the whole gust";
        EXPECT_FALSE(Lit()) << "the gust reached her";
    }
    zoneAt->position.y = Cave::WindY;
    zoneAt->dirty = true;

    // Walking in from outside: the same way, frame for frame, into a running gust as into a calm zone.
    const auto walkIn = [&](bool gust) {
        StandAt(Cave::WindX - 520.0f);
        EXPECT_TRUE(world->FramesUntil([&] { return !Gusting(); }, 60));
        KeepLanternLit();
        wind->countdown = gust ? 0.0f : 1e6f;
        world->Frames(2);
        EXPECT_EQ(Gusting(), gust);
        std::vector<glm::vec2> track;
        world->Press(CaveKeys::D);
        for (int i = 0; i < 26; ++i)
        {
            world->Frame();
            track.push_back(transform->position);
            EXPECT_TRUE(feetOnTheFloor()) << (gust ? "gust" : "calm") << " frame " << i;
        }
        EXPECT_EQ(Gusting(), gust) << "still, as she walks";
        EXPECT_NE(Lit(), gust) << "only the gust reaches her";
        world->Release(CaveKeys::D);
        world->Frames(2);
        return track;
    };
    const std::vector<glm::vec2> calm = walkIn(false);
    const std::vector<glm::vec2> gusting = walkIn(true);
    ASSERT_GT(calm.back().x, Cave::WindX - 400.0f + 200.0f) << "well inside the zone";
    ASSERT_EQ(gusting.size(), calm.size());
    for (std::size_t i = 0; i < calm.size(); ++i)
    {
        EXPECT_EQ(gusting[i].x, calm[i].x) << "frame " << i;
        EXPECT_EQ(gusting[i].y, calm[i].y) << "frame " << i;
    }
}

TEST_F(WindTest, TheGustSoundPlaysForAPlayerWithin600Units)
{
    // The player held still beside the zone's centre.
    body->SetResolution(CollisionResolution::Static);
    for (const auto& [offset, heard] : {std::pair{600.0f, true}, std::pair{600.5f, false}, std::pair{-300.0f, true}})
    {
        Place(Cave::WindX + offset, Cave::WindY);
        world->Frames(2);
        ASSERT_TRUE(world->FramesUntil([&] { return !Gusting(); }, 60));
        wind->countdown = 0.0f;
        world->ClearRecords();
        ASSERT_TRUE(world->FramesUntil([&] { return Gusting(); }, 5));
        EXPECT_EQ(world->Started("event:/Soundscapes/Wind_gust"), heard ? 1 : 0) << offset;
    }
}

TEST(LoopingSoundTest, EveryLoopingSoundHasItsOwnNumberedInstanceAtItsOwnPlace)
{
    const auto at = [](const char* archetype, const char* name, float x, json more = json::object()) {
        json object{{"Archetype", archetype}, {"Name", name}, {"Override", true}, {"Transform", {{"X", x}, {"Y", 0.0}}}};
        object.update(more);
        return object;
    };
    const auto route = [](float x) {
        json points = json::array();
        points.push_back({{"X", x}, {"Y", 0.0}});
        points.push_back({{"X", x + 100.0f}, {"Y", 0.0}});
        json behaviour{{"Loop", true}, {"Speed", 0.0}, {"Destinations", points}};
        return json{{"MovingPlatformBehavior", behaviour}};
    };
    const json scene = json::array({at("WindZone", "WindLeft", -800.0f), at("WindZone", "WindRight", 800.0f),
                                    at("MovingPlatform", "LiftLeft", -300.0f, route(-300.0f)),
                                    at("MovingPlatform", "LiftRight", 300.0f, route(300.0f))});
    WorldHarness world(CaveArchetypes(), json{{"Scene", scene}});
    ASSERT_TRUE(world.ready);
    world.Frames(2);

    struct Expected
    {
        const char* event;
        const char* object;
    };
    std::set<std::string> instances;
    for (const Expected& e : {Expected{"event:/Soundscapes/Wind", "WindLeft"}, Expected{"event:/Soundscapes/Wind", "WindRight"},
                              Expected{"event:/Soundscapes/Platforms_moving", "LiftLeft"},
                              Expected{"event:/Soundscapes/Platforms_moving", "LiftRight"}})
    {
        GameObject* object = world.Find(e.object);
        const std::string name = object->GetComponent<WindBehavior>()
                                     ? object->GetComponent<WindBehavior>()->instanceName
                                     : object->GetComponent<MovingPlatformBehavior>()->instanceName;
        // The event path followed by the number of that event's instances made before.
        ASSERT_EQ(name.rfind(e.event, 0), 0u) << name;
        const std::string number = name.substr(std::string(e.event).size());
        EXPECT_TRUE(number == "0" || number == "1") << name;
        EXPECT_TRUE(instances.insert(name).second) << name << " is shared";
        const auto made = std::find_if(world.audio.begin(), world.audio.end(), [&](const HeardAudio& heard) {
            return heard.command == AudioCommand::CreateNamedInstance && heard.instance == name;
        });
        ASSERT_NE(made, world.audio.end()) << name;
        EXPECT_EQ(made->name, e.event);
        // Its position requests carry its own place.
        auto* transform = object->GetComponent<Transform>();
        const auto placed = std::find_if(world.audio.rbegin(), world.audio.rend(), [&](const HeardAudio& heard) {
            return heard.command == AudioCommand::SetEvent3D && heard.name == name;
        });
        if (object->GetComponent<WindBehavior>())
        {
            ASSERT_NE(placed, world.audio.rend()) << name;
            EXPECT_EQ(placed->position.x, transform->position.x) << name;
        }
        else
        {
            // Until the platform's instance answers that it plays, it is started again each update.
            EXPECT_GE(world.AudioCount(AudioCommand::PlayEvent, name), 2) << name;
        }
    }
    EXPECT_EQ(instances.size(), 4u);
}

} // namespace
} // namespace Vesk
