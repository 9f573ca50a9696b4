// Wind in the fixture cave: gusts every "WaitTimer" seconds that reach the player (and blow the lit
// lantern out) only while they play, on the gust layer; the gust sound within 600 units; and every
// looping sound of the furniture in an instance of its own.
#include <algorithm>
#include <set>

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
