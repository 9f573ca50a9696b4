#pragma once

#include <array>

#include "behaviours/Behavior.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{

// Death and respawn. Holds the level bounds (left, right, bottom, top) that the level loader writes
// from the level's camera borders.
class RespawnBehavior : public Behavior
{
public:
    RespawnBehavior() : Behavior("RespawnBehavior") {}
    RespawnBehavior(const RespawnBehavior& other) : Behavior(other), levelBounds(other.levelBounds) {}
    RespawnBehavior(const RespawnBehavior& prototype, const nlohmann::json& object)
        : Behavior(prototype, object), levelBounds(prototype.levelBounds)
    {
    }

    Component* CreateFromJson(const nlohmann::json& object) const override
    {
        return new RespawnBehavior(*this, object);
    }
    Component* Clone() const override { return new RespawnBehavior(*this); }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}

    void SetLevelBounds(float left, float right, float bottom, float top) { levelBounds = {left, right, bottom, top}; }

    std::array<float, 4> levelBounds{0.0f, 0.0f, 0.0f, 0.0f};
};

// Gives every RespawnBehavior of the object the level bounds (left, right, bottom, top).
void GiveLevelBounds(GameObject& object, const std::array<float, 4>& bounds);

} // namespace Vesk
