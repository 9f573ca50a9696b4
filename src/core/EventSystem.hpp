#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "core/Listener.hpp"
#include "core/MessageData.hpp"
#include "core/System.hpp"

namespace Vesk
{

// The message bus (engine place 1). Posted messages wait in one process-wide queue until the next
// Update, which delivers them by type id from 0 to 20, first in first out within a type, object listeners
// before engine listeners, and destroys each after delivery; a message of a type nobody listens to is
// destroyed undelivered. Registrations wait in two pending queues and become active at the start of the
// next Update.
//
// Threads: the main thread runs Update; the level-loading task posts, sends and registers too. The queue
// lock guards the posted queue and the pending registrations; the recursive delivery lock guards the type
// queues and the registries and is held for the whole delivery pass, by SendNow and by
// ListenerList::Clear. The queue lock may be taken while the delivery lock is held, never the reverse.
class EventSystem : public System
{
public:
    EventSystem() = default;
    ~EventSystem() override;

    // Makes this the bus that MessageData::Send delivers through.
    void Init() override;
    // Drains the posted queue and the pending registrations, then delivers.
    void Update(float dt) override;
    // Destroys every queued and posted message and every listener, registered or pending.
    void Shutdown() override;
    // Destroys every queued message and every object listener (nothing in the engine calls it).
    void OnLevelChange() override;

    // Delivers a message at once on the calling thread: the type's object listeners, then its engine
    // listeners. Does not destroy the message (MessageData::Send does). A null message writes
    // "data was a nullptr!" to the error stream and is ignored.
    void SendNow(int type, MessageData* message);

    // Destroys every posted message not yet delivered (a scene switch drops the old scene's traffic).
    static void DiscardPosted();
    // Deletes every pending object registration; registered object listeners stay.
    static void DiscardPendingObjectListeners();
    // While set on a thread (a level-loading task), the object registrations it makes are held back: they
    // become pending only at ReleaseHeldObjectListeners, once the main thread owns the task's objects.
    static void HoldObjectListenersOnThisThread(bool hold);
    static void ReleaseHeldObjectListeners();

    // Deletes the object (with the deleter) at the end of the next bus update, after every message queued
    // before that update has been delivered: for things taken out of use while messages may still name them.
    static void DeleteAfterNextUpdate(void* object, void (*deleter)(void*));

    // The bus set by Init, or null.
    static EventSystem* Instance();

    // The delivery lock (recursive), process-wide so lists may be cleared while no bus exists.
    static std::recursive_mutex& DeliveryLock();

    // Active listener counts of a type, for tests and tools.
    std::size_t ObjectListenerCount(int type) const;
    std::size_t EngineListenerCount(int type) const;

private:
    using Registry = std::array<std::vector<Listener*>, MessageType::Count>;

    void Drain();
    void Walk(std::vector<Listener*>& listeners, int& depth, MessageData* message);
    void DestroyQueued();
    void DeleteRetired();

    std::array<std::vector<MessageData*>, MessageType::Count> typeQueues_;
    Registry objectRegistry_;
    Registry engineRegistry_;
    // Nesting depth of walks per type and registry: removed listeners are erased only by the outermost
    // walk, after it has visited every listener, so a nested walk (a callback sending a message of the
    // type being delivered) never sees a vector in the middle of compaction.
    std::array<int, MessageType::Count> objectDepth_{};
    std::array<int, MessageType::Count> engineDepth_{};
    // Scratch vectors reused by Drain.
    std::vector<std::pair<int, MessageData*>> drained_;
    std::vector<Listener*> drainedObject_;
    std::vector<Listener*> drainedEngine_;
    std::vector<std::pair<void*, void (*)(void*)>> retiring_;
};

} // namespace Vesk
