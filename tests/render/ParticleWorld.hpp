// Emitters on objects of the test's own, without a window: an object holds a Transform and the
// components a test gives it, owners set as loading does; nothing here needs GL.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "render/Emitter.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"
#include "support/BusFixture.hpp"
#include "support/PlacedObject.hpp"

namespace Vesk::Test
{

class ParticleWorld : public BusFixture
{
protected:
    void TearDown() override
    {
        for (GameObject* object : objects)
            object->Destroy();
        objects.clear();
        BusFixture::TearDown();
    }

    // An object at (x, y) of w by h (rotation in radians) holding the components.
    GameObject* Object(float x, float y, float w, float h, std::vector<Component*> more, float rotation = 0.0f)
    {
        GameObject* object = PlacedObject(x, y, w, h, std::move(more), rotation);
        objects.push_back(object);
        return object;
    }

    // An Emitter read from its JSON through the registered prototype.
    static Emitter* MakeEmitter(const nlohmann::json& emitterJson)
    {
        return static_cast<Emitter*>(CreateComponent(Hash_String("Emitter"), emitterJson));
    }

    // An Emitter on an object at the origin, started (rate rule and pool reset).
    Emitter* StartedEmitter(const nlohmann::json& emitterJson, float x = 0.0f, float y = 0.0f)
    {
        Emitter* emitter = MakeEmitter(emitterJson);
        Object(x, y, 10.0f, 10.0f, {emitter});
        emitter->Start();
        return emitter;
    }

    static void Steps(Emitter& emitter, int n, float dt = 1.0f / 30.0f)
    {
        for (int i = 0; i < n; ++i)
            emitter.Update(dt);
    }

    std::vector<GameObject*> objects;
};

// A "Shape" manager member with the given members added.
inline nlohmann::json ShapeEmitter(const nlohmann::json& emitterMembers, const nlohmann::json& shapeMembers)
{
    nlohmann::json emitter = emitterMembers.is_object() ? emitterMembers : nlohmann::json::object();
    emitter["Shape"] = shapeMembers.is_object() ? shapeMembers : nlohmann::json::object();
    return emitter;
}

} // namespace Vesk::Test
