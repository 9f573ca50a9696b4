#include "physics/PhysicsSystem.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
#include "physics/ComponentLookup.hpp"
#include "physics/RectangleCollider.hpp"
#include "physics/RigidBody.hpp"
#include "physics/SweptCollision.hpp"

namespace Vesk
{
namespace
{

// Process-wide, so filings and steps of different systems never share a stamp.
std::uint64_t NextStamp()
{
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

// A registration may be used while its object lives and still holds the component: a component taken
// out of its object (ReplaceComponent) is deleted right after the bus update that filed it.
bool Live(const bool* alive, const GameObject* owner, const Component* component)
{
    if (!alive || !*alive || !owner)
        return false;
    return std::find(owner->components.begin(), owner->components.end(), component) != owner->components.end();
}

using PhysicsLookup::As;
using PhysicsLookup::First;

Collider* AsCollider(Component* component)
{
    if (component && typeid(*component) == typeid(RectangleCollider))
        return static_cast<RectangleCollider*>(component);
    return dynamic_cast<Collider*>(component);
}

template <class Entry> bool LiveEntry(const Entry& entry);
template <> bool LiveEntry(const PhysicsSystem::BodyEntry& entry) { return Live(entry.alive, entry.owner, entry.body); }
template <> bool LiveEntry(const PhysicsSystem::ColliderEntry& entry)
{
    return Live(entry.alive, entry.owner, entry.collider);
}

glm::vec2 WorldCentre(Transform& transform)
{
    if (transform.dirty)
        transform.UpdateMatrix();
    return transform.WorldPosition();
}

bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Appends the contact unless the list already holds one with that other object. `fresh` says that it
// cannot: the other object has no second collider that could have been recorded already.
void AddContact(Collider& collider, GameObject* self, GameObject* other, int side, bool fresh = false)
{
    if (!fresh)
    {
        for (const ContactInfo& contact : collider.contacts)
        {
            if (contact.other == other)
                return;
        }
    }
    collider.contacts.push_back({self, other, side, other ? other->alive : nullptr});
}

} // namespace

// A uniform grid over the boxes of the Static or Kinematic rectangles of one list. The boxes are taken
// once per step, after integration: those colliders do not move during the sweep, so a box that does
// not overlap the mover's box here cannot overlap it in Collide either (same arithmetic), and leaving its
// test out changes nothing. Other entries (other shapes, parented transforms, boxes that are not finite
// or too large for the grid) are tested for every mover.
struct PhysicsSystem::Index
{
    static constexpr int MaxCells = 200;
    static constexpr long long MaxCellsPerBox = 64;

    std::vector<float> minX, minY, maxX, maxY;
    std::vector<std::uint8_t> boxed;
    std::size_t boxes = 0;
    bool built = false;
    std::size_t prunable = 0;
    std::vector<std::uint32_t> always;
    float originX = 0, originY = 0, cell = 1, inverseCell = 1;
    // The boxes the grid was last built from: static boxes rarely move, so the grid is usually reused.
    std::vector<float> builtMinX, builtMinY, builtMaxX, builtMaxY;
    std::vector<std::uint8_t> builtBoxed;
    int nx = 0, ny = 0;
    std::vector<std::uint32_t> cellStart, cellItems, fill;
    std::vector<std::uint32_t> stamp;
    std::uint32_t query = 0;

    // Any mapping that never decreases serves, as long as boxes and queries use the same one.
    int CellX(float x) const
    {
        return static_cast<int>(std::clamp(std::floor((x - originX) * inverseCell), 0.0f, static_cast<float>(nx - 1)));
    }
    int CellY(float y) const
    {
        return static_cast<int>(std::clamp(std::floor((y - originY) * inverseCell), 0.0f, static_cast<float>(ny - 1)));
    }

    void Reset(std::size_t n)
    {
        // Zeroed, so entries without a box compare equal from step to step and the grid can be reused.
        minX.assign(n, 0.0f);
        minY.assign(n, 0.0f);
        maxX.assign(n, 0.0f);
        maxY.assign(n, 0.0f);
        boxed.assign(n, 0);
        boxes = 0;
        built = false;
    }

    // The box of entry i, when it is a rectangle on an unparented Transform.
    void Capture(std::size_t i, const ColliderEntry& entry)
    {
        auto* rectangle = As<RectangleCollider>(entry.collider);
        if (!rectangle || rectangle->GetShape().value != ColliderShape::Rectangle)
            return;
        Transform* transform = First<Transform>(entry.owner);
        if (!transform || transform->LiveParent())
            return;
        // Without a parent the world position is the live position plus the bone offset, which is what a
        // rebuilt matrix holds; Collide rebuilds it for the boxes it tests.
        const glm::vec2 centre =
            transform->dirty ? transform->position + transform->boneOffset : transform->WorldPosition();
        const glm::vec2 half = rectangle->Size() / 2.0f;
        const float lowX = centre.x - half.x, highX = centre.x + half.x;
        const float lowY = centre.y - half.y, highY = centre.y + half.y;
        if (!Finite(lowX, highX, lowY, highY) || highX < lowX || highY < lowY)
            return;
        minX[i] = lowX;
        maxX[i] = highX;
        minY[i] = lowY;
        maxY[i] = highY;
        boxed[i] = 1;
        ++boxes;
    }

    // The grid over the captured boxes, when the first rectangular mover tests the list.
    void Build()
    {
        built = true;
        if (boxed == builtBoxed && minX == builtMinX && minY == builtMinY && maxX == builtMaxX && maxY == builtMaxY &&
            !boxed.empty())
        {
            // The same boxes as last time (compared as floats: a NaN never matches, so it rebuilds).
            stamp.assign(boxed.size(), 0);
            query = 0;
            return;
        }
        builtBoxed = boxed;
        builtMinX = minX;
        builtMinY = minY;
        builtMaxX = maxX;
        builtMaxY = maxY;
        prunable = 0;
        always.clear();
        const std::size_t n = boxed.size();
        float lowX = INFINITY, lowY = INFINITY, highX = -INFINITY, highY = -INFINITY;
        double sizes = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!boxed[i])
                continue;
            lowX = std::min(lowX, minX[i]);
            lowY = std::min(lowY, minY[i]);
            highX = std::max(highX, maxX[i]);
            highY = std::max(highY, maxY[i]);
            sizes += std::max(maxX[i] - minX[i], maxY[i] - minY[i]);
            ++prunable;
        }
        const double extentX = static_cast<double>(highX) - lowX, extentY = static_cast<double>(highY) - lowY;
        if (prunable == 0 || !std::isfinite(extentX) || !std::isfinite(extentY))
        {
            prunable = 0;
            return;
        }
        originX = lowX;
        originY = lowY;
        cell = static_cast<float>(std::max(
            {2.0 * sizes / static_cast<double>(prunable), extentX / MaxCells, extentY / MaxCells, 1e-3}));
        inverseCell = 1.0f / cell;
        nx = std::min(MaxCells, static_cast<int>(extentX * inverseCell) + 1);
        ny = std::min(MaxCells, static_cast<int>(extentY * inverseCell) + 1);

        // Two passes over the boxes: count per cell, then fill in entry order, so every cell lists its
        // entries ascending.
        cellStart.assign(static_cast<std::size_t>(nx) * ny + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!boxed[i])
                continue;
            const int x0 = CellX(minX[i]), x1 = CellX(maxX[i]), y0 = CellY(minY[i]), y1 = CellY(maxY[i]);
            if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerBox)
            {
                boxed[i] = 0;
                --prunable;
                continue;
            }
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    ++cellStart[static_cast<std::size_t>(y) * nx + x + 1];
        }
        for (std::size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        cellItems.resize(cellStart.back());
        fill.assign(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!boxed[i])
            {
                always.push_back(static_cast<std::uint32_t>(i));
                continue;
            }
            const int x0 = CellX(minX[i]), x1 = CellX(maxX[i]), y0 = CellY(minY[i]), y1 = CellY(maxY[i]);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    cellItems[fill[static_cast<std::size_t>(y) * nx + x]++] = static_cast<std::uint32_t>(i);
        }
        stamp.assign(n, 0);
        query = 0;
    }

    // The entries to test for a mover box, ascending: every box that overlaps it (as BoxesOverlap
    // decides: touching counts) and every entry that is not in the grid.
    void Query(float lowX, float lowY, float highX, float highY, std::vector<std::uint32_t>& out)
    {
        out.clear();
        if (!Finite(lowX, lowY, highX, highY))
        {
            for (std::size_t i = 0; i < boxed.size(); ++i)
                out.push_back(static_cast<std::uint32_t>(i));
            return;
        }
        if (++query == 0)
        {
            std::fill(stamp.begin(), stamp.end(), 0);
            query = 1;
        }
        const int x0 = CellX(lowX), x1 = CellX(highX), y0 = CellY(lowY), y1 = CellY(highY);
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                const std::size_t c = static_cast<std::size_t>(y) * nx + x;
                for (std::uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k)
                {
                    const std::uint32_t i = cellItems[k];
                    if (stamp[i] == query)
                        continue;
                    stamp[i] = query;
                    const bool apart = lowX > maxX[i] || lowY > maxY[i] || minY[i] > highY || minX[i] > highX;
                    if (!apart)
                        out.push_back(i);
                }
            }
        }
        out.insert(out.end(), always.begin(), always.end());
        std::sort(out.begin(), out.end());
    }
};

struct PhysicsSystem::ListState
{
    Index index;
    bool indexed = false; // the list's boxes were captured this step
    std::vector<std::uint8_t> contacted;
};

PhysicsSystem::PhysicsSystem() { NewFiling(); }

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::NewFiling() { filing_ = NextStamp(); }

void PhysicsSystem::Init()
{
    listeners.Listen(MessageType::ComponentHandle, &PhysicsSystem::OnMessage);
    listeners.Listen(MessageType::Pause, &PhysicsSystem::OnMessage);
    damping = 0.99f;
    gravity = -2500.0f;
}

void PhysicsSystem::OnMessage(MessageData* message, void* owner)
{
    auto* self = static_cast<PhysicsSystem*>(static_cast<System*>(owner));
    if (message->type == MessageType::Pause)
        self->paused = static_cast<PauseMessageData*>(message)->paused;
    else if (message->type == MessageType::ComponentHandle)
        self->Register(static_cast<ComponentHandleMessageData*>(message)->component);
}

const bool* PhysicsSystem::Hold(GameObject* owner)
{
    // An object's registrations follow one another: one shared reference serves the run.
    if (held_.empty() || held_.back() != owner->alive)
        held_.push_back(owner->alive);
    return held_.back().get();
}

void PhysicsSystem::Register(Component* component)
{
    if (!component)
        return;
    GameObject* owner = component->GetOwner();
    if (!owner || !owner->alive)
        return;
    const Hash_String& family = component->GetName();
    if (family == RigidBody::Family())
    {
        auto* body = As<RigidBody>(component);
        // One filing per step: an object updated while paused registers every frame.
        if (!body || body->physicsFiling == filing_)
            return;
        body->physicsFiling = filing_;
        bodies.push_back({body, owner, Hold(owner)});
    }
    else if (family == Collider::Family())
    {
        Collider* collider = AsCollider(component);
        if (!collider || collider->physicsFiling == filing_)
            return;
        collider->physicsFiling = filing_;
        const RigidBody* body = First<RigidBody>(owner);
        const int key = static_cast<int>(body ? body->Resolution() : CollisionResolution::Static);
        const unsigned layer = collider->Layer();
        // Registrations come in runs of one group and layer; the lists outlive the steps.
        if (!lastList_ || key != lastKey_ || layer != lastLayer_)
        {
            lastList_ = &groups[key][layer];
            lastKey_ = key;
            lastLayer_ = layer;
        }
        lastList_->push_back({collider, owner, Hold(owner)});
    }
}

std::size_t PhysicsSystem::ColliderCount() const
{
    std::size_t count = 0;
    for (const auto& [resolution, layers] : groups)
    {
        for (const auto& [layer, list] : layers)
            count += list.size();
    }
    return count;
}

void PhysicsSystem::Clear()
{
    bodies.clear();
    groups.clear();
    lastList_ = nullptr;
    states_.clear();
    held_.clear();
    NewFiling();
}

void PhysicsSystem::DropRegistrations()
{
    bodies.clear();
    // The lists keep their capacity (and their map nodes) for the next frame's registrations; an empty
    // list is walked like a missing one.
    for (auto& [resolution, layers] : groups)
    {
        for (auto& [layer, list] : layers)
            list.clear();
    }
    held_.clear();
    NewFiling();
}

PhysicsSystem::ListState& PhysicsSystem::StateOf(const ColliderList& list)
{
    std::unique_ptr<ListState>& state = states_[&list];
    if (!state)
        state = std::make_unique<ListState>();
    return *state;
}

void PhysicsSystem::PrepareColliders()
{
    // One visit per registration: drop the entries of destroyed objects (nothing is destroyed during a
    // step, so this is the same as passing over them later), empty the contact lists and, for blockers,
    // take the boxes the pruning tests with.
    for (auto& [resolution, layers] : groups)
    {
        const bool blocker = resolution == static_cast<int>(CollisionResolution::Static) ||
                             resolution == static_cast<int>(CollisionResolution::Kinematic);
        for (auto& [layer, list] : layers)
        {
            ListState& state = StateOf(list);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                if (!LiveEntry(list[i]))
                    continue;
                list[i].collider->contacts.clear();
                list[kept++] = list[i];
            }
            list.resize(kept, ColliderEntry{});
            state.contacted.assign(kept, 0);
            state.indexed = blocker && pruneUnreachable && kept > 0;
            if (state.indexed)
            {
                state.index.Reset(kept);
                for (std::size_t i = 0; i < kept; ++i)
                    state.index.Capture(i, list[i]);
            }
        }
    }
}

void PhysicsSystem::Update(float dt)
{
    if (paused)
        return;
    stepId_ = NextStamp();

    // Bodies of destroyed objects are dropped, the others integrated, in order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < bodies.size(); ++i)
    {
        const BodyEntry entry = bodies[i];
        if (!LiveEntry(entry))
            continue;
        bodies[kept++] = entry;
        RigidBody& body = *entry.body;
        const CollisionResolution resolution = body.Resolution();
        if (resolution == CollisionResolution::Static)
            continue;
        if (resolution == CollisionResolution::Dynamic)
            *body.accelerationY = gravity;
        *body.velocityX = (*body.accelerationX * dt + *body.velocityX) * damping;
        *body.velocityY = (*body.accelerationY * dt + *body.velocityY) * damping;
        body.integratedStep = stepId_;
        Transform* transform = First<Transform>(entry.owner);
        if (!transform)
            continue;
        *transform->rotation += *body.angularSpeed * dt;
        transform->dirty = true;
        transform->previousPosition = glm::vec3(transform->position, 0.0f);
        transform->position.x += *body.velocityX * dt;
        transform->position.y += *body.velocityY * dt;
        transform->moved = true;
        transform->step = glm::vec3(transform->position - glm::vec2(transform->previousPosition), 0.0f);
    }
    bodies.resize(kept);

    PrepareColliders();

    auto group = [this](CollisionResolution resolution) -> const LayerMap* {
        auto it = groups.find(static_cast<int>(resolution));
        return it == groups.end() ? nullptr : &it->second;
    };
    const LayerMap* dynamics = group(CollisionResolution::Dynamic);
    const LayerMap* statics = group(CollisionResolution::Static);
    const LayerMap* kinematics = group(CollisionResolution::Kinematic);
    if (dynamics)
    {
        // A blocker records a mover's object once: only objects with several moving colliders need the look
        // through a blocker's list for an earlier contact.
        moverOwners_.clear();
        for (const auto& [layer, movers] : *dynamics)
            for (const ColliderEntry& entry : movers)
                moverOwners_.push_back(entry.owner);
        std::sort(moverOwners_.begin(), moverOwners_.end());
        for (const auto& [moverLayer, movers] : *dynamics)
        {
            ListState& moverState = StateOf(movers);
            for (std::size_t m = 0; m < movers.size(); ++m)
            {
                const ColliderEntry& entry = movers[m];
                CollisionResult result;
                RigidBody* body = First<RigidBody>(entry.owner);
                Transform* transform = First<Transform>(entry.owner);
                haveMoverBox_ = false;
                // A body this step did not integrate (disabled, or not registered) has a stale previous
                // position: it is tested where it stands and not moved.
                const bool integrated = body && body->integratedStep == stepId_;
                if (body && transform && !integrated)
                    transform->previousPosition = glm::vec3(transform->position, 0.0f);

                std::uint8_t& contacted = moverState.contacted[m];
                const auto sameOwner = std::equal_range(moverOwners_.begin(), moverOwners_.end(), entry.owner);
                soleMover_ = sameOwner.second - sameOwner.first == 1;
                for (const auto& [layer, list] : *dynamics)
                {
                    if (layer != moverLayer)
                        TestAgainstGroup(result, entry.collider, list, StateOf(list), body, transform, false,
                                         contacted);
                }
                for (const LayerMap* blockers : {statics, kinematics})
                {
                    if (!blockers)
                        continue;
                    for (const auto& [layer, list] : *blockers)
                    {
                        if (layer != moverLayer)
                            TestAgainstGroup(result, entry.collider, list, StateOf(list), body, transform, true,
                                             contacted);
                    }
                }
                if (result.hit && integrated && transform)
                    Resolve(result, *body, *transform, dt);
            }
        }
    }

    // A collider without contacts has nothing to dispatch; only those that got some are visited.
    for (auto& [resolution, layers] : groups)
    {
        for (auto& [layer, list] : layers)
        {
            const ListState& state = StateOf(list);
            // Bounded by both: anything filed while behaviours run is not part of this step.
            for (std::size_t i = 0; i < list.size() && i < state.contacted.size(); ++i)
            {
                // Checked again: a behaviour told of an earlier contact may have changed its object.
                if (state.contacted[i] && LiveEntry(list[i]))
                    list[i].collider->DispatchContacts();
            }
        }
    }

    DropRegistrations();
}

void PhysicsSystem::TestAgainstGroup(CollisionResult& result, Collider* mover, const ColliderList& list,
                                     ListState& state, RigidBody* body, Transform* transform, bool resolving,
                                     std::uint8_t& moverContacted)
{
    const bool collide = resolving && body;
    std::array<float, 5> minima{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    bool anyHit = false;

    auto test = [&](std::size_t i) {
        const ColliderEntry& target = list[i];
        CollisionData data = collide ? target.collider->Collide(mover, body, transform)
                                     : target.collider->Detect(mover, body);
        if (!data.result.hit)
            return;
        anyHit = true;
        if (resolving)
            data.side = LeastFractionSide(data.result.fraction);
        // A blocker's list only ever receives movers' objects, each once unless it moves several colliders.
        AddContact(*target.collider, data.self, data.other, data.side,
                   resolving && soleMover_ && data.other == mover->GetOwner());
        AddContact(*mover, data.other, data.self, MirrorSide(data.side));
        state.contacted[i] = 1;
        moverContacted = 1;
        for (int k = 0; k < 5; ++k)
            minima[k] = std::min(minima[k], data.result.fraction[k]);
    };

    // Only a rectangle with a Transform reaches the box tests that the index mirrors.
    auto* rectangle = As<RectangleCollider>(mover);
    const bool prune = collide && state.indexed && state.index.boxes > 0 && transform && rectangle &&
                       mover->GetShape().value == ColliderShape::Rectangle;
    if (prune && !state.index.built)
        state.index.Build();
    if (prune && state.index.prunable > 0)
    {
        if (!haveMoverBox_)
        {
            const glm::vec2 centre = WorldCentre(*transform);
            const glm::vec2 half = rectangle->Size() / 2.0f;
            moverMin_[0] = centre.x - half.x;
            moverMin_[1] = centre.y - half.y;
            moverMax_[0] = centre.x + half.x;
            moverMax_[1] = centre.y + half.y;
            haveMoverBox_ = true;
        }
        state.index.Query(moverMin_[0], moverMin_[1], moverMax_[0], moverMax_[1], candidates_);
        for (std::uint32_t i : candidates_)
            test(i);
    }
    else
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            test(i);
    }

    if (!anyHit || !collide)
        return;
    result.hit = true;
    for (int k = 0; k < 5; ++k)
        result.fraction[k] = std::min(result.fraction[k], minima[k]);
    result.side = LeastFractionSide(result.fraction);
    result.time = result.fraction[static_cast<std::size_t>(result.side)];
    if (result.side == ContactSide::Top || result.side == ContactSide::Bottom)
        result.slide = *body->velocityX > 0.0f ? result.fraction[1] : result.fraction[2];
    else if (result.side == ContactSide::Left || result.side == ContactSide::Right)
        result.slide = *body->velocityY > 0.0f ? result.fraction[4] : result.fraction[3];
}

void PhysicsSystem::Resolve(const CollisionResult& result, RigidBody& body, Transform& transform, float dt)
{
    const float t = result.time;
    const glm::vec2 start(transform.previousPosition);
    glm::vec2 velocity(*body.velocityX, *body.velocityY);
    transform.position = start + t * velocity * dt;
    transform.dirty = true;

    // The side is that of the other's face the mover met: moving +x it meets a Left face, and so on.
    switch (result.side)
    {
    case ContactSide::Left:
        if (velocity.x > 0.0f)
            velocity.x = 0.0f;
        break;
    case ContactSide::Right:
        if (velocity.x < 0.0f)
            velocity.x = 0.0f;
        break;
    case ContactSide::Top:
        if (velocity.y < 0.0f)
            velocity.y = 0.0f;
        break;
    case ContactSide::Bottom:
        if (velocity.y > 0.0f)
            velocity.y = 0.0f;
        break;
    default:
        break;
    }
    *body.velocityX = velocity.x;
    *body.velocityY = velocity.y;

    // The slide is the part of the whole motion the other axis allows, measured from the start of the
    // step like t; the mover has already used t of it, so only the rest is left. (The slide is never below
    // t, which is the least fraction; for a free slide this is the whole rest of the step.)
    const float s = std::min(result.slide - t, 1.0f - t);
    transform.previousPosition = glm::vec3(transform.position, 0.0f);
    transform.position += s * velocity * dt;
    transform.moved = true;
    transform.step = glm::vec3(transform.position - glm::vec2(transform.previousPosition), 0.0f);
    transform.dirty = true;
    if (result.slide < 0.999f)
        *body.velocityX = *body.velocityY = 0.0f;
}

} // namespace Vesk
