// A moving platform placed in the running cave through the level editor ("Create", a stamp with the right
// button, the floating copy dropped) carries Olvi standing on it as the same platform loaded from the
// level file does: on a shuttle over the pit, a lift rising out of it and one coming down into it, her
// feet stay on its top and she goes where it goes, frame by frame.
#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>

#include "behaviours/CaveWorld.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "core/Transform.hpp"
#include "editor/EditorCategory.hpp"
#include "editor/LevelEditorWindow.hpp"
#include "physics/RectangleCollider.hpp"
#include "render/ManagerCamera.hpp"
#include "support/EditorHarness.hpp"

namespace Vesk
{
namespace
{

using namespace Vesk::Test;
using json = nlohmann::json;

struct Route
{
    const char* name;
    glm::vec2 from, to;
};

const Route Shuttle{"shuttle", {Cave::PlatformAX, Cave::PlatformY}, {Cave::PlatformBX, Cave::PlatformY}};
// Up out of the pit, well below the cave's roof.
const Route Lift{"lift", {Cave::PlatformAX, Cave::PlatformY}, {Cave::PlatformAX, 200.0f}};
const Route Descent{"descent", {Cave::PlatformAX, 200.0f}, {Cave::PlatformAX, Cave::PlatformY}};

constexpr int CarriedFrames = 60; // fewer than either route needs to reach its far end

json Points(const Route& route)
{
    return json::array({{{"X", route.from.x}, {"Y", route.from.y}}, {{"X", route.to.x}, {"Y", route.to.y}}});
}

// The cave's archetypes, its moving platform in the level editor's "Nonstatic Platform" palette and drawn
// whatever the view (as the shipped one is), travelling the route.
json Archetypes(const Route& route)
{
    json archetypes = CaveArchetypes();
    for (json& archetype : archetypes["Archetypes"])
    {
        if (archetype["Name"] != "MovingPlatform")
            continue;
        archetype["EditorType"] = json::array({{{"Type", "Nonstatic Platform"}}});
        archetype["Override"] = true;
        archetype["MovingPlatformBehavior"]["Destinations"] = Points(route);
    }
    return archetypes;
}

// The cave level; its moving platform travels the route, or is left out for the editor to place.
json Level(const Route& route, bool withPlatform)
{
    std::ifstream file(std::string(CaveData) + "Cave.json");
    json level = json::parse(file);
    json kept = json::array();
    for (json& object : level["Scene"])
    {
        if (object.value("Archetype", "") == "MovingPlatform")
        {
            if (!withPlatform)
                continue;
            object["MovingPlatformBehavior"]["Destinations"] = Points(route);
        }
        kept.push_back(object);
    }
    level["Scene"] = kept;
    return level;
}

// What one frame of a ride left: Olvi's feet against the platform's top, where both stand.
struct RideFrame
{
    float feetAboveTop;
    glm::vec2 olvi, platform;
};

// Places the platform through the level editor at the route's start: the archetype chosen from its
// palette, "Create", a right click there, and a double click that drops the copy following the mouse.
GameObject* PlaceThroughTheEditor(EditorHarness& harness, const Route& route)
{
    auto* window = dynamic_cast<LevelEditorWindow*>(Gui_Window::GetRegistry().at("LevelEditorWindow"));
    if (!window)
        return nullptr;
    window->position = ImVec2(900, 200);
    window->open = true;
    EditorCategory() = 0;
    EXPECT_TRUE(harness.Choose("LevelEditorWindow", " ", "Nonstatic Platforms"));
    EXPECT_EQ(window->selectedArchetype.Get() ? window->selectedArchetype.Get()->Name().str() : "", "MovingPlatform");
    EXPECT_TRUE(harness.Click("LevelEditorWindow", "Create"));
    GameObject* floating = window->FloatingObject();
    CursorWorldPosition() = route.from;
    harness.ClickNowhere(1);
    GameObject* stamp = harness.Scene().objects.back();
    harness.DoubleClickNowhere();
    EXPECT_TRUE(floating && floating->dead);
    return stamp != floating ? stamp : nullptr;
}

// Olvi put at rest on the platform, 60 units right of its centre, and the frames of her ride: the placed
// platform sets off from the route's start, the loaded one has been on its way for a few frames.
std::vector<RideFrame> Ride(const Route& route, bool placed)
{
    EditorHarness harness(Archetypes(route), Level(route, !placed));
    EXPECT_TRUE(harness.world.ready);
    harness.world.Frames(3);
    GameObject* platform = placed ? PlaceThroughTheEditor(harness, route) : harness.Find("MovingPlatform");
    if (!platform)
    {
        ADD_FAILURE() << "no platform";
        return {};
    }
    auto* lift = platform->GetComponent<Transform>();
    auto* olvi = harness.world.Get<Transform>("Olvi");
    auto* box = platform->GetComponent<RectangleCollider>();
    auto* feet = harness.world.Get<RectangleCollider>("Olvi");
    if (!lift || !olvi || !box || !feet)
    {
        ADD_FAILURE() << "the platform or Olvi lacks a Transform or a Rectangle";
        return {};
    }
    const float top = box->Size().y / 2.0f, below = feet->Size().y / 2.0f;
    harness.world.PlacePlayer(lift->position.x + 60.0f, lift->position.y + top + below);

    std::vector<RideFrame> ride;
    for (int i = 0; i < CarriedFrames; ++i)
    {
        harness.world.Frame();
        harness.Draw();
        ride.push_back({(olvi->position.y - below) - (lift->position.y + top), olvi->position, lift->position});
    }
    return ride;
}

TEST(LevelEditorPlatformTest, APlacedPlatformCarriesOlviOnItsTopAsTheLoadedOneDoes)
{
    for (const Route& route : {Shuttle, Lift, Descent})
    {
        SCOPED_TRACE(route.name);
        const std::vector<RideFrame> loaded = Ride(route, false);
        const std::vector<RideFrame> placed = Ride(route, true);
        ASSERT_EQ(loaded.size(), static_cast<std::size_t>(CarriedFrames));
        ASSERT_EQ(placed.size(), loaded.size());
        // It went a good way along the route (it travels about 5.3 a frame).
        for (const std::vector<RideFrame>* ride : {&loaded, &placed})
            EXPECT_GT(glm::length(ride->back().platform - ride->front().platform), 250.0f);
        // Her feet stay on the top; riding down, as far into it as it went down in the frame, where the next
        // frame's sweep finds her landing on its new top. The first two frames are left out, while she
        // settles from the rest she was put in: a platform placed under her feet takes part in the physics
        // step only from the frame after its first update, so she falls a step into it first, and one going
        // down leaves her in the air for a step.
        for (std::size_t i = 2; i < loaded.size(); ++i)
        {
            for (const auto& [ride, how] : {std::pair{&loaded, "loaded"}, std::pair{&placed, "placed"}})
            {
                const RideFrame& frame = (*ride)[i];
                const float down = std::min(frame.platform.y - (*ride)[i - 1].platform.y, 0.0f);
                ASSERT_NEAR(frame.feetAboveTop, down, 0.05f) << how << " frame " << i;
                ASSERT_NEAR(frame.olvi.x - frame.platform.x, 60.0f, 0.05f) << how << " frame " << i;
            }
        }
    }
}

} // namespace
} // namespace Vesk
