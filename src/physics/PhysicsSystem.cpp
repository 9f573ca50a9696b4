#include "physics/PhysicsSystem.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/GameObject.hpp"
#include "core/MessageData.hpp"
#include "core/Transform.hpp"
#include "physics/Collider.hpp"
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
bool Live(const std::shared_ptr<bool>& alive, const GameObject* owner, const Component* component)
{
    if (!alive || !*alive || !owner)
        return false;
    return std::find(owner->components.begin(), owner->components.end(), component) != owner->components.end();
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

// Appends the contact unless the list already holds one with that other object.
void AddContact(Collider& collider, GameObject* self, GameObject* other, int side)
{
    for (const ContactInfo& contact : collider.contacts)
    {
        if (contact.other == other)
            return;
    }
    collider.contacts.push_back({self, other, side, other ? other->alive : nullptr});
}

} // namespace

// A uniform grid over the boxes of the Static or Kinematic rectangles of one list, built when the first
// rectangular mover tests the list in a step. Those colliders do not move during the sweep, so a box
// that does not overlap the mover's box here cannot overlap it in Collide either (same arithmetic), and
// leaving its test out changes nothing. Other entries (other shapes, parented transforms, boxes that are
// not finite or too large for the grid) are tested for every mover.
struct PhysicsSystem::Index
{
    static constexpr int MaxCells = 200;
    static constexpr long long MaxCellsPerBox = 64;

    bool built = false;
    std::size_t prunable = 0;
    std::vector<std::uint32_t> always;
    std::vector<float> minX, minY, maxX, maxY;
    float originX = 0, originY = 0, cell = 1;
    int nx = 0, ny = 0;
    std::vector<std::uint32_t> cellStart, cellItems;
    std::vector<std::uint32_t> stamp;
    std::uint32_t query = 0;

    int CellX(double x) const { return static_cast<int>(std::clamp(std::floor((x - originX) / cell), 0.0, nx - 1.0)); }
    int CellY(double y) const { return static_cast<int>(std::clamp(std::floor((y - originY) / cell), 0.0, ny - 1.0)); }

    void Build(const ColliderList& list)
    {
        built = true;
        const std::size_t n = list.size();
        minX.assign(n, 0.0f);
        minY.assign(n, 0.0f);
        maxX.assign(n, 0.0f);
        maxY.assign(n, 0.0f);
        stamp.assign(n, 0);
        std::vector<std::uint8_t> gridded(n, 0);
        float lowX = INFINITY, lowY = INFINITY, highX = -INFINITY, highY = -INFINITY;
        double sizes = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            auto* rectangle = dynamic_cast<RectangleCollider*>(list[i].collider);
            Transform* transform = list[i].owner->GetComponent<Transform>();
            if (!rectangle || rectangle->GetShape().value != ColliderShape::Rectangle || !transform ||
                transform->LiveParent())
                continue;
            const glm::vec2 centre = WorldCentre(*transform);
            const glm::vec2 half = rectangle->Size() / 2.0f;
            minX[i] = centre.x - half.x;
            maxX[i] = centre.x + half.x;
            minY[i] = centre.y - half.y;
            maxY[i] = centre.y + half.y;
            if (!Finite(minX[i], maxX[i], minY[i], maxY[i]) || maxX[i] < minX[i] || maxY[i] < minY[i])
                continue;
            gridded[i] = 1;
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
            for (std::size_t i = 0; i < n; ++i)
                always.push_back(static_cast<std::uint32_t>(i));
            return;
        }
        originX = lowX;
        originY = lowY;
        const double wanted = std::max({2.0 * sizes / static_cast<double>(prunable), extentX / MaxCells,
                                        extentY / MaxCells, 1e-3});
        cell = static_cast<float>(wanted);
        nx = std::min(MaxCells, static_cast<int>(extentX / cell) + 1);
        ny = std::min(MaxCells, static_cast<int>(extentY / cell) + 1);

        // Two passes over the boxes: count per cell, then fill in entry order, so every cell lists its
        // entries ascending.
        cellStart.assign(static_cast<std::size_t>(nx) * ny + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!gridded[i])
                continue;
            const int x0 = CellX(minX[i]), x1 = CellX(maxX[i]), y0 = CellY(minY[i]), y1 = CellY(maxY[i]);
            if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > MaxCellsPerBox)
            {
                gridded[i] = 0;
                continue;
            }
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    ++cellStart[static_cast<std::size_t>(y) * nx + x + 1];
        }
        for (std::size_t c = 1; c < cellStart.size(); ++c)
            cellStart[c] += cellStart[c - 1];
        cellItems.assign(cellStart.back(), 0);
        std::vector<std::uint32_t> fill(cellStart.begin(), cellStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (!gridded[i])
            {
                always.push_back(static_cast<std::uint32_t>(i));
                continue;
            }
            const int x0 = CellX(minX[i]), x1 = CellX(maxX[i]), y0 = CellY(minY[i]), y1 = CellY(maxY[i]);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    cellItems[fill[static_cast<std::size_t>(y) * nx + x]++] = static_cast<std::uint32_t>(i);
        }
    }

    // The entries to test for a mover box, ascending: every box that overlaps it (as BoxesOverlap
    // decides: touching counts) and every entry that is not in the grid.
    void Query(float lowX, float lowY, float highX, float highY, std::size_t count, std::vector<std::uint32_t>& out)
    {
        out.clear();
        if (!Finite(lowX, lowY, highX, highY))
        {
            for (std::size_t i = 0; i < count; ++i)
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

void PhysicsSystem::Register(Component* component)
{
    if (!component)
        return;
    GameObject* owner = component->GetOwner();
    if (!owner)
        return;
    const Hash_String& family = component->GetName();
    if (family == RigidBody::Family())
    {
        auto* body = dynamic_cast<RigidBody*>(component);
        // One filing per step: an object updated while paused registers every frame.
        if (!body || body->physicsFiling == filing_)
            return;
        body->physicsFiling = filing_;
        bodies.push_back({body, owner, owner->alive});
    }
    else if (family == Collider::Family())
    {
        auto* collider = dynamic_cast<Collider*>(component);
        if (!collider || collider->physicsFiling == filing_)
            return;
        collider->physicsFiling = filing_;
        const auto* body = dynamic_cast<RigidBody*>(owner->FindComponent(RigidBody::Family()));
        const int key = static_cast<int>(body ? body->Resolution() : CollisionResolution::Static);
        groups[key][collider->Layer()].push_back({collider, owner, owner->alive});
    }
}

void PhysicsSystem::Clear()
{
    bodies.clear();
    groups.clear();
    indices_.clear();
    NewFiling();
}

PhysicsSystem::Index* PhysicsSystem::IndexOf(const ColliderList& list)
{
    std::unique_ptr<Index>& index = indices_[&list];
    if (!index)
        index = std::make_unique<Index>();
    return index.get();
}

void PhysicsSystem::Update(float dt)
{
    if (paused)
        return;
    stepId_ = NextStamp();

    // Passing over the entries of destroyed objects is the same as dropping them now: nothing is
    // destroyed during a step.
    std::erase_if(bodies, [](const BodyEntry& entry) { return !LiveEntry(entry); });
    for (auto& [resolution, layers] : groups)
    {
        for (auto& [layer, list] : layers)
            std::erase_if(list, [](const ColliderEntry& entry) { return !LiveEntry(entry); });
    }

    for (const BodyEntry& entry : bodies)
    {
        RigidBody& body = *entry.body;
        const CollisionResolution resolution = body.Resolution();
        if (resolution == CollisionResolution::Static)
            continue;
        if (resolution == CollisionResolution::Dynamic)
            *body.accelerationY = gravity;
        *body.velocityX = (*body.accelerationX * dt + *body.velocityX) * damping;
        *body.velocityY = (*body.accelerationY * dt + *body.velocityY) * damping;
        body.integratedStep = stepId_;
        Transform* transform = entry.owner->GetComponent<Transform>();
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

    for (auto& [resolution, layers] : groups)
    {
        for (auto& [layer, list] : layers)
        {
            for (ColliderEntry& entry : list)
                entry.collider->contacts.clear();
        }
    }

    auto group = [this](CollisionResolution resolution) -> const LayerMap* {
        auto it = groups.find(static_cast<int>(resolution));
        return it == groups.end() ? nullptr : &it->second;
    };
    const LayerMap* dynamics = group(CollisionResolution::Dynamic);
    const LayerMap* statics = group(CollisionResolution::Static);
    const LayerMap* kinematics = group(CollisionResolution::Kinematic);
    if (dynamics)
    {
        for (const auto& [moverLayer, movers] : *dynamics)
        {
            for (const ColliderEntry& entry : movers)
            {
                if (!LiveEntry(entry))
                    continue;
                CollisionResult result;
                RigidBody* body = entry.owner->GetComponent<RigidBody>();
                Transform* transform = entry.owner->GetComponent<Transform>();
                haveMoverBox_ = false;
                // A body this step did not integrate (disabled, or not registered) has a stale previous
                // position: it is tested where it stands and not moved.
                const bool integrated = body && body->integratedStep == stepId_;
                if (body && transform && !integrated)
                    transform->previousPosition = glm::vec3(transform->position, 0.0f);

                for (const auto& [layer, list] : *dynamics)
                {
                    if (layer != moverLayer)
                        TestAgainstGroup(result, entry.collider, list, body, transform, false, nullptr);
                }
                for (const LayerMap* blockers : {statics, kinematics})
                {
                    if (!blockers)
                        continue;
                    for (const auto& [layer, list] : *blockers)
                    {
                        if (layer != moverLayer)
                            TestAgainstGroup(result, entry.collider, list, body, transform, true,
                                             pruneUnreachable ? IndexOf(list) : nullptr);
                    }
                }
                if (result.hit && integrated && transform)
                    Resolve(result, *body, *transform, dt);
            }
        }
    }

    for (auto& [resolution, layers] : groups)
    {
        for (auto& [layer, list] : layers)
        {
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                // Checked again: a behaviour told of an earlier contact may have changed its object.
                if (LiveEntry(list[i]))
                    list[i].collider->DispatchContacts();
            }
        }
    }

    bodies.clear();
    groups.clear();
    indices_.clear();
    NewFiling();
}

void PhysicsSystem::TestAgainstGroup(CollisionResult& result, Collider* mover, const ColliderList& list,
                                     RigidBody* body, Transform* transform, bool resolving, Index* index)
{
    const bool collide = resolving && body;
    std::array<float, 5> minima{1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    bool anyHit = false;

    auto test = [&](const ColliderEntry& target) {
        CollisionData data = collide ? target.collider->Collide(mover, body, transform)
                                     : target.collider->Detect(mover, body);
        if (!data.result.hit)
            return;
        anyHit = true;
        if (resolving)
            data.side = LeastFractionSide(data.result.fraction);
        AddContact(*target.collider, data.self, data.other, data.side);
        AddContact(*mover, data.other, data.self, MirrorSide(data.side));
        for (int k = 0; k < 5; ++k)
            minima[k] = std::min(minima[k], data.result.fraction[k]);
    };

    // Only a rectangle with a Transform reaches the box tests that the index mirrors.
    auto* rectangle = dynamic_cast<RectangleCollider*>(mover);
    const bool prune = collide && index && transform && rectangle &&
                       mover->GetShape().value == ColliderShape::Rectangle && !list.empty();
    if (prune && !index->built)
        index->Build(list);
    if (prune && index->prunable > 0)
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
        index->Query(moverMin_[0], moverMin_[1], moverMax_[0], moverMax_[1], list.size(), candidates_);
        for (std::uint32_t i : candidates_)
            test(list[i]);
    }
    else
    {
        for (const ColliderEntry& target : list)
            test(target);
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
