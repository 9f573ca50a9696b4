// The player's parts in a world run by the world harness, for the fixtures of the player's room and the
// furniture's cave. Header-only: test areas compile their *Test.cpp files alone.
#pragma once

#include "behaviours/FlameBehavior.hpp"
#include "behaviours/PlayerBehavior.hpp"
#include "behaviours/RespawnBehavior.hpp"
#include "core/Transform.hpp"
#include "physics/RigidBody.hpp"
#include "support/WorldHarness.hpp"

namespace Vesk::Test
{

// Olvi, its controller, its respawn, its body and Transform, and the lantern "Flame".
struct PlayerParts
{
    // Finds them in the world's shown scene; answers whether every one was found.
    bool FindPlayer(const WorldHarness& world)
    {
        olvi = world.Find("Olvi");
        if (!olvi)
            return false;
        for (Component* component : olvi->GetComponentsByName(Behavior::Family()))
        {
            if (auto* found = dynamic_cast<PlayerBehavior*>(component))
                player = found;
        }
        respawn = olvi->GetComponent<RespawnBehavior>();
        body = olvi->GetComponent<RigidBody>();
        transform = olvi->GetComponent<Transform>();
        flame = world.Get<FlameBehavior>("Flame");
        return player && respawn && body && transform && flame;
    }

    GameObject* olvi = nullptr;
    PlayerBehavior* player = nullptr;
    RespawnBehavior* respawn = nullptr;
    RigidBody* body = nullptr;
    Transform* transform = nullptr;
    FlameBehavior* flame = nullptr;
};

} // namespace Vesk::Test
