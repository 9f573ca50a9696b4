#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "core/Listener.hpp"

namespace Vesk
{

class MessageData;

// The bus's process-wide queues: posted messages and pending registrations, guarded by the queue lock.
// Constructed on first use and never destroyed (prototypes register before main and may clear their
// lists during static destruction). Internal to the bus.
struct BusQueues
{
    std::mutex lock;
    std::vector<std::pair<int, MessageData*>> posted;
    std::vector<Listener*> pendingObject;
    std::vector<Listener*> pendingEngine;
    // Object registrations made by a level-loading task, held until the task has been collected.
    std::vector<Listener*> heldObject;
    // Objects to delete once the next bus update has delivered everything queued before it.
    std::vector<std::pair<void*, void (*)(void*)>> retired;

    static BusQueues& Get();
    // Whether object registrations made on this thread are held (set for the run of a loading task).
    static bool& HoldOnThisThread();
};

} // namespace Vesk
