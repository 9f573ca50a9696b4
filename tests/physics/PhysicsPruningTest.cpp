// Leaving out the tests of colliders a mover cannot reach must not change any result of the step.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "core/ComponentRegistry.hpp"
#include "support/PhysicsWorld.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// prefix + i. Appended rather than added: GCC 12 warns of an overlap that cannot happen in
// `"S" + std::to_string(i)`.
std::string Numbered(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

class PhysicsPruningTest : public Vesk::Test::PhysicsWorld
{
protected:
    // Everything a step leaves behind: positions, velocities and contact lists, in object order.
    struct Snapshot
    {
        std::vector<glm::vec2> positions, velocities;
        std::vector<std::vector<std::pair<std::string, int>>> contacts;
        bool operator==(const Snapshot&) const = default;
    };

    // A busy level: a tile map with a floor and random solids, static boxes with and without bodies
    // (some touching, some overlapping, one riding on a mover), kinematic platforms, static circles, and
    // dynamic movers of several sizes in two layers, one of them a circle and one with two rectangles.
    void BuildScene()
    {
        std::mt19937 random(12345);
        auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };

        std::vector<std::string> rows(20, std::string(60, '.'));
        rows[18] = rows[19] = std::string(60, '#');
        for (int i = 0; i < 80; ++i)
            rows[static_cast<std::size_t>(random() % 18)][static_cast<std::size_t>(random() % 60)] = '#';
        TileMap(rows, 32, 32);

        for (int i = 0; i < 150; ++i)
        {
            const float w = uniform(8, 120), h = uniform(8, 60);
            Box(Numbered("S", i), uniform(0, 1900), uniform(-600, 200), w, h, i % 5 == 0 ? "" : "Static",
                static_cast<unsigned>(i % 3 == 0 ? 3 : 0));
        }
        for (int i = 0; i < 20; ++i)
            Box(Numbered("K", i), uniform(0, 1900), uniform(-600, 200), uniform(30, 90), 16, "Kinematic", 0,
                uniform(-60, 60), uniform(-30, 30));
        for (int i = 0; i < 5; ++i)
            Make(Numbered("C", i), uniform(0, 1900), uniform(-600, 0), {{"Circle", {{"Radius", 20.0f}}}});

        std::vector<GameObject*> movers;
        for (int i = 0; i < 60; ++i)
        {
            const float size = i % 7 == 0 ? 70.0f : uniform(10, 40);
            movers.push_back(Box(Numbered("M", i), uniform(0, 1900), uniform(-500, 300), size, size,
                                 "Dynamic", static_cast<unsigned>(1 + i % 2), uniform(-400, 400), uniform(-200, 600)));
        }
        Make("RoundMover", 900, 100, json::parse(R"({"RigidBody": {"Type": "Dynamic"}, "Circle": {"Radius": 8}})"));
        // One mover with a second moving collider in the other layer.
        movers[5]->AddComponent(
            CreateComponent(Hash_String("Rectangle"), {{"Width", 50.0f}, {"Height", 12.0f}, {"Layer", 2}}));

        GameObject* rider = Box("Rider", 0, 20, 30, 8, "Static", 0);
        TransformOf(rider)->SetParent(movers[3]);
        TransformOf(rider)->position = {0, 20};
    }

    Snapshot Take()
    {
        Snapshot snapshot;
        for (GameObject* object : objects)
        {
            snapshot.positions.push_back(TransformOf(object)->position);
            RigidBody* body = BodyOf(object);
            snapshot.velocities.push_back(body ? glm::vec2(*body->velocityX, *body->velocityY) : glm::vec2(0));
            std::vector<std::pair<std::string, int>> contacts;
            for (const ContactInfo& contact : ColliderOf(object)->contacts)
                contacts.emplace_back(contact.other->Name().str(), contact.side);
            snapshot.contacts.push_back(std::move(contacts));
        }
        return snapshot;
    }

    std::vector<Snapshot> Run(bool prune, int steps)
    {
        for (GameObject* object : objects)
            object->Destroy();
        objects.clear();
        physics.Clear();
        EventSystem::DiscardPosted();
        primed = false;
        physics.pruneUnreachable = prune;
        BuildScene();
        std::vector<Snapshot> snapshots;
        Steps(0);
        for (int i = 0; i < steps; ++i)
        {
            Frame();
            snapshots.push_back(Take());
        }
        return snapshots;
    }
};

TEST_F(PhysicsPruningTest, EveryStepMatchesTheFullWalk)
{
    const std::vector<Snapshot> pruned = Run(true, 90);
    const std::vector<Snapshot> full = Run(false, 90);
    ASSERT_EQ(pruned.size(), full.size());
    std::size_t contacts = 0;
    for (std::size_t step = 0; step < full.size(); ++step)
    {
        ASSERT_EQ(pruned[step].positions, full[step].positions) << "step " << step;
        ASSERT_EQ(pruned[step].velocities, full[step].velocities) << "step " << step;
        ASSERT_EQ(pruned[step].contacts, full[step].contacts) << "step " << step;
        for (const auto& list : full[step].contacts)
            contacts += list.size();
    }
    EXPECT_GT(contacts, 1000u) << "the scene is busy enough to mean something";
}

} // namespace
} // namespace Vesk
