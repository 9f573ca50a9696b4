// Emitters on objects of the test's own, without a window: an object holds a Transform and the
// components a test gives it, owners set as loading does; nothing here needs GL.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameObject.hpp"
#include "render/Emitter.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"
#include "support/BusFixture.hpp"

namespace Vesk::Test
{

class ParticleWorld : public BusFixture
{
protected:
    void TearDown() override;

    // An object at (x, y) of w by h (rotation in radians) holding the components.
    GameObject* Object(float x, float y, float w, float h, std::vector<Component*> more, float rotation = 0.0f);

    // An Emitter read from its JSON through the registered prototype.
    static Emitter* MakeEmitter(const nlohmann::json& emitterJson);

    // An Emitter on an object at the origin, started (rate rule and pool reset).
    Emitter* StartedEmitter(const nlohmann::json& emitterJson, float x = 0.0f, float y = 0.0f);

    // n updates of the emitter with the step.
    static void Steps(Emitter& emitter, int n, float dt = 1.0f / 30.0f);

    std::vector<GameObject*> objects;
};

// A "Shape" manager member with the given members added.
nlohmann::json ShapeEmitter(const nlohmann::json& emitterMembers, const nlohmann::json& shapeMembers);

} // namespace Vesk::Test
