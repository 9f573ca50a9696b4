#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/System.hpp"
#include "physics/CollisionData.hpp"

namespace Vesk
{

class Collider;
class Component;
class GameObject;
class MessageData;
class RigidBody;
class Transform;

// The physics system (engine place 4). Bodies and colliders register every frame (posted, filed at the
// next bus update); each Update is then one step over what registered: integrate every non-static body
// under gravity and damping, sweep each Dynamic collider against the Static and Kinematic colliders of
// other layers (detect-only against Dynamic colliders of other layers), push it back to where it first
// touched and let it slide along the other axis, record contacts on both sides and hand every
// collider's contacts to its object's behaviours. Then every registration is dropped. While paused the
// step does nothing and registrations wait.
//
// Registrations hold their owner's alive flag: entries of destroyed objects, and of components their
// object no longer holds, are passed over. A component is filed at most once per step.
//
// Main thread only.
class PhysicsSystem : public System
{
public:
    struct BodyEntry
    {
        RigidBody* body;
        GameObject* owner;
        std::shared_ptr<bool> alive;
    };
    struct ColliderEntry
    {
        Collider* collider;
        GameObject* owner;
        std::shared_ptr<bool> alive;
    };
    using ColliderList = std::vector<ColliderEntry>;
    // Colliders by layer (ascending), in registration order.
    using LayerMap = std::map<unsigned, ColliderList>;

    PhysicsSystem();
    ~PhysicsSystem() override;

    // Listens to registrations (type 17) and the pause state (type 9); sets gravity and damping.
    void Init() override;
    // One step of dt seconds (the main loop passes 1/30 s).
    void Update(float dt) override;
    void Shutdown() override { Clear(); }
    void OnLevelChange() override { Clear(); }

    // Engine listener: a PauseMessageData sets `paused`; a ComponentHandleMessageData files a
    // "RigidBody" or "Collider" (the collider under its object's body Type, Static without a body, and
    // its Layer); anything else is ignored.
    static void OnMessage(MessageData* message, void* owner);
    // Files one component as OnMessage does.
    void Register(Component* component);
    // Drops every registration.
    void Clear();

    // Gravity along y (world units per second squared) and the damping factor of both velocity
    // components per step; process-wide, set by Init.
    static inline float gravity = -2500.0f;
    static inline float damping = 0.99f;

    std::vector<BodyEntry> bodies;
    // Colliders by CollisionResolution value (ascending), then layer.
    std::map<int, LayerMap> groups;
    bool paused = false;
    // Skips the tests of Static and Kinematic rectangles whose boxes cannot overlap the mover (every
    // result stays that of testing them all); off only to compare against the full walk.
    bool pruneUnreachable = true;

private:
    struct Index;

    void TestAgainstGroup(CollisionResult& result, Collider* mover, const ColliderList& list, RigidBody* body,
                          Transform* transform, bool resolving, Index* index);
    void Resolve(const CollisionResult& result, RigidBody& body, Transform& transform, float dt);
    Index* IndexOf(const ColliderList& list);
    void NewFiling();

    std::uint64_t filing_ = 0;
    std::uint64_t stepId_ = 0;
    std::map<const ColliderList*, std::unique_ptr<Index>> indices_;
    // The mover's box and its candidates for the current mover (reused scratch).
    std::vector<std::uint32_t> candidates_;
    bool haveMoverBox_ = false;
    float moverMin_[2] = {0, 0}, moverMax_[2] = {0, 0};
};

} // namespace Vesk
