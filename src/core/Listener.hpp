#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace Vesk
{

class MessageData;

// A listener's callback: the message being delivered and the owner of the ListenerList that registered
// it. The message belongs to the bus and may be read only during the call.
using ListenerCallback = void (*)(MessageData* message, void* owner);

// One registration on the bus. Owned by the registry or pending queue that holds it; the bus deletes
// it when it drops it.
struct Listener
{
    // Shared between the Listener and the ListenerList that made it; read and written atomically.
    using State = std::atomic<int>;
    static constexpr int Active = 0;
    static constexpr int Removed = 2;

    void* owner;
    ListenerCallback callback;
    int type;
    std::shared_ptr<State> state;
};

// The registrations one owner made. Embedded by value in its owner (systems, managers, components,
// scene buffers, editor windows) with the owner set to the embedding object; the engine's own list has
// no owner. Not copyable: a copied owner makes its own registrations.
class ListenerList
{
public:
    explicit ListenerList(void* owner = nullptr) : owner_(owner) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;
    // Clears the list (every registration it made is withdrawn).
    ~ListenerList();

    void SetOwner(void* owner) { owner_ = owner; }
    void* Owner() const { return owner_; }

    // Register an engine listener (systems, managers, editor windows) for a message type. Takes effect
    // at the next bus update; safe on any thread.
    void Listen(int type, ListenerCallback callback);
    // Register an object listener (components). Object listeners are called before engine listeners,
    // and pending ones are dropped wholesale at a scene switch.
    void ListenObject(int type, ListenerCallback callback);

    // Withdraws every registration this list made: none of them is called again, not even for the rest
    // of a delivery in progress. Takes the bus delivery lock, so when it returns on any thread no callback
    // of this owner is running on another thread (a callback may clear its own list: the lock is recursive).
    void Clear();

    std::size_t Size() const { return states_.size(); }

private:
    void Register(int type, ListenerCallback callback, bool object);

    void* owner_;
    std::vector<std::shared_ptr<Listener::State>> states_;
};

} // namespace Vesk
