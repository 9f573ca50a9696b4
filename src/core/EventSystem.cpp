/*
 * Moves messages and listeners from process-wide queues, which any thread may fill, into the bus's
 * own tables, and delivers from there. Update drains the queues in one locked step, walks the
 * listeners of each message's type, deletes the message, and finally frees the retired objects.
 * SendNow skips the queues and walks the same registries at once. Listeners are not unlinked when
 * they are removed: their state is only marked, and a later walk erases them. Shutdown empties
 * both the shared queues and the bus's own tables.
 */
#include "core/EventSystem.hpp"

#include <algorithm>
#include <atomic>
#include <iostream>

#include "core/BusQueues.hpp"

namespace Vesk
{
namespace
{

// The release store in Init pairs with the acquire load in Instance: a thread that sees the
// pointer also sees what was written to the bus before Init.
std::atomic<EventSystem*>& BusPointer()
{
    static std::atomic<EventSystem*> bus{nullptr};
    return bus;
}

// Guards every use of a type as an array index: -1 and MessageType::Count are both refused.
bool IsValidType(int type) { return type >= 0 && type < MessageType::Count; }

} // namespace

BusQueues& BusQueues::Get()
{
    // Never deleted, so code running during static destruction can still reach the queues and
    // their lock.
    static BusQueues* queues = new BusQueues;
    return *queues;
}

bool& BusQueues::HoldOnThisThread()
{
    thread_local bool hold = false;
    return hold;
}

void EventSystem::HoldObjectListenersOnThisThread(bool hold) { BusQueues::HoldOnThisThread() = hold; }

void EventSystem::ReleaseHeldObjectListeners()
{
    BusQueues& queues = BusQueues::Get();
    std::lock_guard<std::mutex> guard(queues.lock);
    // Held registrations go behind those already pending, so they are called after them within a
    // type; they become active at the next Drain.
    queues.pendingObject.insert(queues.pendingObject.end(), queues.heldObject.begin(), queues.heldObject.end());
    queues.heldObject.clear();
}

std::recursive_mutex& EventSystem::DeliveryLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}

EventSystem* EventSystem::Instance() { return BusPointer().load(std::memory_order_acquire); }

EventSystem::~EventSystem()
{
    EventSystem* self = this;
    // Clears the pointer only if it still names this bus; when another bus has been installed by
    // Init since, that one stays.
    BusPointer().compare_exchange_strong(self, nullptr);
    Shutdown();
}

void EventSystem::Init() { BusPointer().store(this, std::memory_order_release); }

void EventSystem::Drain()
{
    BusQueues& queues = BusQueues::Get();
    {
        // Swapping keeps the lock short, and since the scratch vectors were cleared by the
        // previous Drain, the shared queues get empty vectors back. Taking the retired objects
        // under the same lock as the messages ensures that a message posted before an object was
        // retired is delivered no later than the pass that frees it.
        std::lock_guard<std::mutex> guard(queues.lock);
        drained_.swap(queues.posted);
        drainedObject_.swap(queues.pendingObject);
        drainedEngine_.swap(queues.pendingEngine);
        retiring_.insert(retiring_.end(), queues.retired.begin(), queues.retired.end());
        queues.retired.clear();
    }
    for (auto& [type, message] : drained_)
    {
        // A message of an invalid type has no queue to go to, so it is destroyed here; listeners
        // below are treated the same way.
        if (IsValidType(type))
            typeQueues_[type].push_back(message);
        else
            delete message;
    }
    drained_.clear();
    for (Listener* listener : drainedObject_)
    {
        if (IsValidType(listener->type))
            objectRegistry_[listener->type].push_back(listener);
        else
            delete listener;
    }
    drainedObject_.clear();
    for (Listener* listener : drainedEngine_)
    {
        if (IsValidType(listener->type))
            engineRegistry_[listener->type].push_back(listener);
        else
            delete listener;
    }
    drainedEngine_.clear();
}

void EventSystem::Walk(std::vector<Listener*>& listeners, int& depth, MessageData* message)
{
    bool sawRemoved = false;
    ++depth;
    // The vector does not grow during a walk: registrations join only at the drain.
    for (std::size_t i = 0; i < listeners.size(); ++i)
    {
        Listener* listener = listeners[i];
        // The state is read anew for each listener, so one removed by an earlier callback in this
        // walk is no longer called. A listener that is neither Active nor Removed is skipped but
        // stays registered.
        const int state = listener->state->load(std::memory_order_acquire);
        if (state == Listener::Active)
        {
            if (listener->callback)
                listener->callback(message, listener->owner);
        }
        else if (state == Listener::Removed)
        {
            sawRemoved = true;
        }
    }
    --depth;
    if (sawRemoved && depth == 0)
    {
        // Example: with [A, B, C] and B removed, a nested walk runs at depth 2 and returns to
        // depth 1 without erasing; the outer walk reaches depth 0 and leaves [A, C]. The partition
        // keeps the calling order and, unlike std::remove_if, keeps the removed pointers intact at
        // the tail so they can be deleted.
        auto removed = std::stable_partition(listeners.begin(), listeners.end(), [](Listener* l) {
            return l->state->load(std::memory_order_acquire) != Listener::Removed;
        });
        for (auto it = removed; it != listeners.end(); ++it)
            delete *it;
        listeners.erase(removed, listeners.end());
    }
}

void EventSystem::Update(float)
{
    // Held for the whole pass; being recursive, it lets a callback call SendNow on this thread,
    // while other threads wait.
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    Drain();
    // A callback's post waits for the next Update even if its type comes later in this loop,
    // because the posted queue was drained above.
    for (int type = 0; type < MessageType::Count; ++type)
    {
        std::vector<MessageData*>& queue = typeQueues_[type];
        if (queue.empty())
            continue;
        if (objectRegistry_[type].empty() && engineRegistry_[type].empty())
        {
            for (MessageData* message : queue)
                delete message;
            queue.clear();
            continue;
        }
        // Delivery never adds to a type queue (callbacks post to the posted queue), so index access is
        // stable; the queue is taken out first in case a callback shuts the bus down.
        std::vector<MessageData*> delivering;
        delivering.swap(queue);
        for (std::size_t i = 0; i < delivering.size(); ++i)
        {
            MessageData* message = delivering[i];
            Walk(objectRegistry_[type], objectDepth_[type], message);
            Walk(engineRegistry_[type], engineDepth_[type], message);
            delete message;
        }
        delivering.clear();
        if (queue.empty())
            queue.swap(delivering); // keep the capacity
    }
    // Comes last, so that messages naming a retired object have been delivered. An object retired
    // by a callback in this pass waits for the next Update.
    DeleteRetired();
}

void EventSystem::DeleteRetired()
{
    std::vector<std::pair<void*, void (*)(void*)>> retiring;
    // Emptying the member first keeps the loop valid if a deleter leads back here, for instance
    // through Shutdown.
    retiring.swap(retiring_);
    for (auto& [object, deleter] : retiring)
        deleter(object);
}

void EventSystem::DeleteAfterNextUpdate(void* object, void (*deleter)(void*))
{
    if (!object || !deleter)
        return;
    BusQueues& queues = BusQueues::Get();
    std::lock_guard<std::mutex> guard(queues.lock);
    queues.retired.emplace_back(object, deleter);
}

void EventSystem::SendNow(int type, MessageData* message)
{
    if (!message)
    {
        std::cerr << "data was a nullptr!" << std::endl;
        return;
    }
    if (!IsValidType(type))
        return;
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    Walk(objectRegistry_[type], objectDepth_[type], message);
    Walk(engineRegistry_[type], engineDepth_[type], message);
}

void EventSystem::DestroyQueued()
{
    for (auto& queue : typeQueues_)
    {
        for (MessageData* message : queue)
            delete message;
        queue.clear();
    }
}

void EventSystem::Shutdown()
{
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    // Messages go before the retired objects, since they may still name them; the listeners go
    // last.
    DestroyQueued();
    DiscardPosted();
    {
        BusQueues& queues = BusQueues::Get();
        std::lock_guard<std::mutex> queueGuard(queues.lock);
        retiring_.insert(retiring_.end(), queues.retired.begin(), queues.retired.end());
        queues.retired.clear();
    }
    DeleteRetired();
    {
        BusQueues& queues = BusQueues::Get();
        // Moved out under the queue lock and deleted after its release, since that mutex is not
        // recursive.
        std::vector<Listener*> pendingObject, pendingEngine;
        {
            std::lock_guard<std::mutex> queueGuard(queues.lock);
            pendingObject.swap(queues.pendingObject);
            pendingEngine.swap(queues.pendingEngine);
            pendingObject.insert(pendingObject.end(), queues.heldObject.begin(), queues.heldObject.end());
            queues.heldObject.clear();
        }
        for (Listener* listener : pendingObject)
            delete listener;
        for (Listener* listener : pendingEngine)
            delete listener;
    }
    for (Registry* registry : {&objectRegistry_, &engineRegistry_})
    {
        for (auto& listeners : *registry)
        {
            for (Listener* listener : listeners)
                delete listener;
            listeners.clear();
        }
    }
}

void EventSystem::OnLevelChange()
{
    // Messages still in the posted queue, pending registrations and engine listeners all survive
    // this call.
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    DestroyQueued();
    for (auto& listeners : objectRegistry_)
    {
        for (Listener* listener : listeners)
            delete listener;
        listeners.clear();
    }
}

void EventSystem::DiscardPosted()
{
    // Reaches only messages not yet drained; those already in a bus's type queues stay.
    BusQueues& queues = BusQueues::Get();
    std::vector<std::pair<int, MessageData*>> posted;
    {
        std::lock_guard<std::mutex> guard(queues.lock);
        posted.swap(queues.posted);
    }
    for (auto& entry : posted)
        delete entry.second;
}

void EventSystem::DiscardPendingObjectListeners()
{
    BusQueues& queues = BusQueues::Get();
    std::vector<Listener*> pending;
    {
        std::lock_guard<std::mutex> guard(queues.lock);
        // Registrations held back for a loading task are not touched.
        pending.swap(queues.pendingObject);
    }
    for (Listener* listener : pending)
        delete listener;
}

std::size_t EventSystem::ObjectListenerCount(int type) const
{
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    // Counts registry entries, including removed listeners that no walk has erased yet, but not
    // pending registrations.
    return IsValidType(type) ? objectRegistry_[type].size() : 0;
}

std::size_t EventSystem::EngineListenerCount(int type) const
{
    std::lock_guard<std::recursive_mutex> guard(DeliveryLock());
    return IsValidType(type) ? engineRegistry_[type].size() : 0;
}

} // namespace Vesk
