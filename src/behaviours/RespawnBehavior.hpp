#pragma once

#include <array>

#include "behaviours/Behavior.hpp"
#include "core/ComponentBase.hpp"
#include "core/GameObject.hpp"

namespace Vesk
{

// Death and respawn. Holds the level bounds (left, right, bottom, top) that the level loader writes
// from the level's camera borders.
class RespawnBehavior : public ComponentBase<RespawnBehavior, Behavior>
{
public:
    RespawnBehavior() : ComponentBase(TypeName()) {}
    RespawnBehavior(const RespawnBehavior& other) : ComponentBase(other), levelBounds(other.levelBounds) {}
    RespawnBehavior(const RespawnBehavior& prototype, const nlohmann::json& object)
        : ComponentBase(prototype, object), levelBounds(prototype.levelBounds)
    {
    }

    // "RespawnBehavior".
    static const Hash_String& TypeName();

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
