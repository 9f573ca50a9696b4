/*
 * Registration queues a heap-made listener for the bus and keeps a share of its state. Clear
 * reaches listeners only through those shared states, so it searches no queue and frees no
 * listener. Pending object listeners go to a separate queue while the calling thread holds them
 * back.
 */
#include "core/Listener.hpp"

#include "core/BusQueues.hpp"
#include "core/EventSystem.hpp"

namespace Vesk
{

ListenerList::~ListenerList() { Clear(); }

void ListenerList::Listen(int type, ListenerCallback callback) { Register(type, callback, false); }

void ListenerList::ListenObject(int type, ListenerCallback callback) { Register(type, callback, true); }

void ListenerList::Register(int type, ListenerCallback callback, bool object)
{
    auto state = std::make_shared<Listener::State>(Listener::Active);
    // Stored before the move below empties the local pointer.
    states_.push_back(state);
    auto* listener = new Listener{owner_, callback, type, std::move(state)};
    BusQueues& queues = BusQueues::Get();
    std::lock_guard<std::mutex> guard(queues.lock);
    if (!object)
        queues.pendingEngine.push_back(listener);
    else if (BusQueues::HoldOnThisThread())
        queues.heldObject.push_back(listener);
    else
        queues.pendingObject.push_back(listener);
}

void ListenerList::Clear()
{
    // An empty list never takes the delivery lock.
    if (states_.empty())
        return;
    std::lock_guard<std::recursive_mutex> guard(EventSystem::DeliveryLock());
    for (auto& state : states_)
        state->store(Listener::Removed, std::memory_order_release);
    states_.clear();
}

} // namespace Vesk
