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
// Registrations keep their owner's alive flag (the system holds a shared reference to it until the
// registrations are dropped): entries of destroyed objects, and of components their object no longer
// holds, are passed over. A component is filed at most once per step.
//
// Main thread only.
class PhysicsSystem : public System
{
public:
    struct BodyEntry
    {
        RigidBody* body;
        GameObject* owner;
        const bool* alive; // the owner's alive flag, kept alive by the system
    };
    struct ColliderEntry
    {
        Collider* collider;
        GameObject* owner;
        const bool* alive;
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

    // The registrations filed for the next step: bodies, and colliders by resolution then layer (lists
    // may be empty).
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t ColliderCount() const;

    // Gravity along y (world units per second squared) and the damping factor of both velocity
    // components per step; Init sets them back to these values.
    float gravity = -2500.0f;
    float damping = 0.99f;

    std::vector<BodyEntry> bodies;
    // Colliders by CollisionResolution value (ascending), then layer.
    std::map<int, LayerMap> groups;
    bool paused = false;
    // Skips the tests of Static and Kinematic rectangles whose boxes cannot overlap the mover (every
    // result stays that of testing them all); off only to compare against the full walk.
    bool pruneUnreachable = true;

private:
    struct Index;
    // Per collider list, rebuilt every step: which entries got contacts, and the boxes of blockers.
    struct ListState;

    ListState& StateOf(const ColliderList& list);
    void PrepareColliders();
    void TestAgainstGroup(CollisionResult& result, Collider* mover, const ColliderList& list, ListState& state,
                          RigidBody* body, Transform* transform, bool resolving, std::uint8_t& moverContacted);
    void Resolve(const CollisionResult& result, RigidBody& body, Transform& transform, float dt);
    const bool* Hold(GameObject* owner);
    void NewFiling();
    // Ends a step: every registration is dropped, the containers keep their capacity.
    void DropRegistrations();

    std::uint64_t filing_ = 0;
    std::uint64_t stepId_ = 0;
    // The shared references to the alive flags of every registered object, one per run of registrations
    // of one object.
    std::vector<std::shared_ptr<bool>> held_;
    ColliderList* lastList_ = nullptr;
    int lastKey_ = 0;
    unsigned lastLayer_ = 0;
    std::map<const ColliderList*, std::unique_ptr<ListState>> states_;
    // The current mover's box and its candidates (reused scratch).
    std::vector<std::uint32_t> candidates_;
    bool haveMoverBox_ = false;
    // The owners of this step's moving colliders (sorted), and whether the current mover's owner has no
    // other one.
    std::vector<GameObject*> moverOwners_;
    bool soleMover_ = false;
    float moverMin_[2] = {0, 0}, moverMax_[2] = {0, 0};
};

} // namespace Vesk
