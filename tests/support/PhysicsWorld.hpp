#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "behaviours/Behavior.hpp"
#include "core/GameObject.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "physics/PhysicsSystem.hpp"
#include "physics/RigidBody.hpp"
#include "support/BusFixture.hpp"

namespace Vesk::Test
{

// One OnCollision call as a RecordingBehavior heard it.
struct HeardContact
{
    std::string behaviour;
    GameObject* self;
    GameObject* other;
    int side;
};

// A behaviour that records every contact it is told of into a shared log.
class RecordingBehavior : public Behavior
{
public:
    RecordingBehavior(std::string label, std::vector<HeardContact>* log)
        : Behavior(Hash_String("RecordingBehavior")), label(std::move(label)), log(log)
    {
    }
    Component* CreateFromJson(const nlohmann::json&) const override { return new RecordingBehavior(label, log); }
    Component* Clone() const override { return new RecordingBehavior(label, log); }
    void Start() override {}
    void Update(float) override {}
    void Draw() override {}
    void SpareHook() override {}
    void OnCollision(ContactInfo contact) override { log->push_back({label, contact.self, contact.other, contact.side}); }

    std::string label;
    std::vector<HeardContact>* log;
};

// A live bus, a physics system listening on it and objects driven in the engine's frame order.
class PhysicsWorld : public BusFixture
{
protected:
    static constexpr float Dt = 1.0f / 30.0f;

    void SetUp() override;
    void TearDown() override;

    // An object named `name` with a Transform at (x, y), then the components given by type name (the
    // JSON object of each is its member, as in a level file), in that order. Not attached; started.
    GameObject* Make(const std::string& name, float x, float y, const nlohmann::json& components);
    // A box: a Transform, a rectangle of w by h on `layer`, and unless `type` is empty a body of that
    // type with the velocity given.
    GameObject* Box(const std::string& name, float x, float y, float w, float h, const std::string& type,
                    unsigned layer, float vx = 0.0f, float vy = 0.0f);
    // A tile-map collider object as the level loader builds it ("TileMap", "Override", a Transform at the
    // origin, the collider, a Static body), from rows drawn with '#' for solid tiles.
    GameObject* TileMap(const std::vector<std::string>& rows, float tileWidth, float tileHeight,
                        glm::vec2 origin = {0, 0});
    // A behaviour that records into `log` (appended last).
    RecordingBehavior* Listen(GameObject* object, const std::string& label);

    // Object updates only: visibility and registrations (posted), as the game logic system does.
    void UpdateObjects();
    // One engine frame: the pause state posted, bus delivery, the physics step, then the object updates
    // (whose registrations the next frame's step uses).
    void Frame();
    // The first frame registers, every later one steps: n physics steps from a world just built.
    void Steps(int n);

    static Transform* TransformOf(GameObject* object) { return object->GetComponent<Transform>(); }
    static RigidBody* BodyOf(GameObject* object) { return object->GetComponent<RigidBody>(); }
    static Collider* ColliderOf(GameObject* object) { return object->GetComponent<Collider>(); }
    static glm::vec2 Position(GameObject* object) { return TransformOf(object)->position; }
    static glm::vec2 Velocity(GameObject* object)
    {
        return {*BodyOf(object)->velocityX, *BodyOf(object)->velocityY};
    }

    PhysicsSystem physics;
    std::vector<GameObject*> objects;
    std::vector<HeardContact> log;
    bool paused = false;
    bool primed = false;
};

} // namespace Vesk::Test
