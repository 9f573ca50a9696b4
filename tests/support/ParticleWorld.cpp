/*
 * Builds emitters from JSON, hangs them on placed objects and steps them by hand. What Object
 * makes is kept in one list, which TearDown destroys before the base fixture's teardown, so a test
 * must not destroy those objects itself.
 */
#include "support/ParticleWorld.hpp"

#include "core/ComponentRegistry.hpp"
#include "support/PlacedObject.hpp"

namespace Vesk::Test
{

void ParticleWorld::TearDown()
{
    for (GameObject* object : objects)
        object->Destroy();
    objects.clear();
    BusFixture::TearDown();
}

GameObject* ParticleWorld::Object(float x, float y, float w, float h, std::vector<Component*> more, float rotation)
{
    GameObject* object = PlacedObject(x, y, w, h, std::move(more), rotation);
    objects.push_back(object);
    return object;
}

Emitter* ParticleWorld::MakeEmitter(const nlohmann::json& emitterJson)
{
    return static_cast<Emitter*>(CreateComponent(Hash_String("Emitter"), emitterJson));
}

Emitter* ParticleWorld::StartedEmitter(const nlohmann::json& emitterJson, float x, float y)
{
    Emitter* emitter = MakeEmitter(emitterJson);
    Object(x, y, 10.0f, 10.0f, {emitter});
    // Started after Object has given it an owner with a Transform.
    emitter->Start();
    return emitter;
}

void ParticleWorld::Steps(Emitter& emitter, int n, float dt)
{
    for (int i = 0; i < n; ++i)
        emitter.Update(dt);
}

nlohmann::json ShapeEmitter(const nlohmann::json& emitterMembers, const nlohmann::json& shapeMembers)
{
    // A null or other non-object argument counts as an empty object, and a Shape already among the
    // emitter members is replaced, not merged.
    nlohmann::json emitter = emitterMembers.is_object() ? emitterMembers : nlohmann::json::object();
    emitter["Shape"] = shapeMembers.is_object() ? shapeMembers : nlohmann::json::object();
    return emitter;
}

} // namespace Vesk::Test
