/*
 * Drives the message bus and checks who hears a message, in what order and when. An owner
 * registers callbacks through its ListenerList, and a registration stays pending until the next
 * update. Post queues a message for that update, while Send calls the active listeners at once;
 * either way the bus destroys the message, so the tests never delete one. Callbacks append to a
 * log or a counter that is compared afterwards. The last cases use a second thread to post,
 * register and clear while deliveries run.
 */
#include <atomic>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/EventSystem.hpp"
#include "support/BusFixture.hpp"
#include "support/StreamCapture.hpp"

namespace Vesk
{
namespace
{

// A message that records its id and counts its destruction.
struct Probe : MessageData
{
    // The counter is optional; when given, it must outlive the message, whose destructor writes to
    // it.
    Probe(int type, int id, std::atomic<int>* destroyed = nullptr) : MessageData(type), id(id), destroyed(destroyed) {}
    ~Probe() override
    {
        if (destroyed)
            ++*destroyed;
    }
    int id;
    std::atomic<int>* destroyed;
};

// A listener owner that logs what it hears as "name:id".
struct Recorder
{
    explicit Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    // A static function, so the object arrives as the untyped owner pointer. The message is cast
    // without a check, so a Recorder may listen only to types that are sent as Probe.
    static void Hear(MessageData* message, void* owner)
    {
        auto* self = static_cast<Recorder*>(owner);
        // Logged before the hook runs, so whatever a nested send adds to the log comes after this
        // entry.
        self->log->push_back(self->name + ":" + std::to_string(static_cast<Probe*>(message)->id));
        if (self->onHear)
            self->onHear(self);
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void(Recorder*)> onHear;
    // Holds the address of its Recorder, so a Recorder must stay where it was built; containers
    // therefore hold unique_ptrs. Being the last member, it is destroyed first and withdraws the
    // registrations while the log pointer, name and hook still exist.
    ListenerList listeners{this};
};

class EventSystemTest : public Test::BusFixture
{
protected:
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, DeliversByTypeIdThenFirstInFirstOut)
{
    Recorder r(&log, "r");
    r.listeners.Listen(17, &Recorder::Hear);
    r.listeners.Listen(5, &Recorder::Hear);
    // Activates the two registrations before anything is posted.
    Deliver();
    (new Probe(17, 1))->Post();
    (new Probe(5, 2))->Post();
    (new Probe(17, 3))->Post();
    EXPECT_TRUE(log.empty()); // posting never delivers
    Deliver();
    // Type 5 goes before type 17 although it was posted second; within type 17, message 1 stays
    // ahead of 3.
    EXPECT_EQ(log, (std::vector<std::string>{"r:2", "r:1", "r:3"}));
}

TEST_F(EventSystemTest, ObjectListenersBeforeEngineListeners)
{
    Recorder engine(&log, "engine"), object(&log, "object");
    // The engine listener registers first, so hearing the object first below is due to the kind of
    // listener and not to the order of registration.
    engine.listeners.Listen(11, &Recorder::Hear);
    object.listeners.ListenObject(11, &Recorder::Hear);
    Deliver();
    (new Probe(11, 1))->Post();
    Deliver();
    (new Probe(11, 2))->Send();
    EXPECT_EQ(log, (std::vector<std::string>{"object:1", "engine:1", "object:2", "engine:2"}));
}

TEST_F(EventSystemTest, RegistrationTakesEffectAtTheNextUpdate)
{
    Recorder first(&log, "first"), late(&log, "late");
    first.listeners.Listen(9, &Recorder::Hear);
    // Registered inside the first callback: must not hear the message queued behind the current one.
    first.onHear = [&](Recorder*) {
        // The hook runs for each message heard, so this check keeps the registration to a single
        // one.
        if (late.listeners.Size() == 0)
            late.listeners.Listen(9, &Recorder::Hear);
    };
    (new Probe(9, 1))->Post();
    (new Probe(9, 2))->Post();
    Deliver();
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "first:2"}));
    (new Probe(9, 3))->Send(); // a send only reaches active listeners
    EXPECT_EQ(log.back(), "first:3");
    (new Probe(9, 4))->Post();
    Deliver();
    // The late listener registers while message 1 is handled, misses 2 in the same update and the
    // directly sent 3, and hears 4 only because the second Deliver activated it first.
    EXPECT_EQ(log, (std::vector<std::string>{"first:1", "first:2", "first:3", "first:4", "late:4"}));
}

TEST_F(EventSystemTest, ListenerClearedDuringDeliveryMissesLaterMessages)
{
    auto victim = std::make_unique<Recorder>(&log, "victim");
    Recorder killer(&log, "killer");
    killer.listeners.Listen(17, &Recorder::Hear);
    // An object listener is called before the engine listener, so the victim logs message 1 before
    // the killer destroys it.
    victim->listeners.ListenObject(17, &Recorder::Hear);
    Deliver();
    killer.onHear = [&](Recorder*) { victim.reset(); }; // the component is destroyed by a callback
    (new Probe(17, 1))->Post();
    (new Probe(17, 2))->Post();
    Deliver();
    // Message 2 was already queued when the victim went away, yet it reaches only the killer.
    EXPECT_EQ(log, (std::vector<std::string>{"victim:1", "killer:1", "killer:2"}));
    EXPECT_EQ(bus->ObjectListenerCount(17), 0u);
    EXPECT_EQ(bus->EngineListenerCount(17), 1u);
}

TEST_F(EventSystemTest, RemovedListenersAreSkippedAndCompacted)
{
    struct Case
    {
        // Entry i tells whether the listener registered as number i is withdrawn before the
        // message is posted.
        std::vector<bool> removed;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {{true, false}, {"1:7"}},
        {{true, true, false}, {"2:7"}},
        {{false, true, false}, {"0:7", "2:7"}},
        {{true, true, true}, {}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        std::vector<std::unique_ptr<Recorder>> recorders;
        for (std::size_t i = 0; i < c.removed.size(); ++i)
        {
            recorders.push_back(std::make_unique<Recorder>(&log, std::to_string(i)));
            recorders.back()->listeners.Listen(16, &Recorder::Hear);
        }
        // The listeners must be active before some are cleared, so that removal from the active
        // list is what gets exercised.
        Deliver();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < c.removed.size(); ++i)
        {
            if (c.removed[i])
                recorders[i]->listeners.Clear();
            else
                ++kept;
        }
        (new Probe(16, 7))->Post();
        Deliver();
        EXPECT_EQ(log, c.heard);
        // The count drops to the listeners kept: for the row false, true, false, recorders 0 and 2
        // hear the message and 2 remain.
        EXPECT_EQ(bus->EngineListenerCount(16), kept);
        // The bus is shared by all rows, so the remaining listeners are withdrawn here and the
        // next row starts without them.
        for (auto& r : recorders)
            r->listeners.Clear();
        (new Probe(16, 8))->Send(); // compacts the rest
    }
}

TEST_F(EventSystemTest, NestedSendOfTheSameTypeNeitherSkipsNorRepeats)
{
    Recorder a(&log, "a"), b(&log, "b"), c(&log, "c");
    for (Recorder* r : {&a, &b, &c})
        r->listeners.Listen(6, &Recorder::Hear);
    Deliver();
    a.onHear = [&](Recorder*) {
        // True only in the first callback, since Hear has logged one entry by then. At "a:2" the
        // log holds two, which stops the nested send from recursing.
        if (log.size() == 1)
        {
            b.listeners.Clear();
            (new Probe(6, 2))->Send();
        }
    };
    (new Probe(6, 1))->Post();
    Deliver();
    // While a handles message 1, b is cleared and message 2 runs through a and c. The outer
    // delivery then goes on to c with message 1. Had the nested send shifted the list under the
    // outer one, c could have been missed or called twice.
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:2", "c:2", "c:1"}));
    EXPECT_EQ(bus->EngineListenerCount(6), 2u);
}

TEST_F(EventSystemTest, UnheardMessagesAreDestroyedUndelivered)
{
    std::atomic<int> destroyed{0};
    (new Probe(12, 1, &destroyed))->Post();
    PostTrace("nobody but the catcher hears this", 3);
    // A posted message is held, not dropped, even when nobody listens to its type.
    EXPECT_EQ(destroyed, 0);
    Deliver();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(traces->Contains("nobody but the catcher hears this", 3));
}

TEST_F(EventSystemTest, DiscardsPostedMessagesAndPendingObjectRegistrations)
{
    std::atomic<int> destroyed{0};
    Recorder engine(&log, "engine"), object(&log, "object"), registered(&log, "registered");
    // Activated by the Deliver below, before the discards; the other two registrations are still
    // pending when they happen.
    registered.listeners.ListenObject(15, &Recorder::Hear);
    Deliver();
    engine.listeners.Listen(15, &Recorder::Hear);
    object.listeners.ListenObject(15, &Recorder::Hear);
    (new Probe(15, 1, &destroyed))->Post();
    EventSystem::DiscardPosted();
    EventSystem::DiscardPendingObjectListeners();
    // Discarding destroys the message at once, without waiting for an update.
    EXPECT_EQ(destroyed, 1);
    (new Probe(15, 2))->Post();
    Deliver();
    // The pending object registration is gone; the engine one and the active object one stay.
    EXPECT_EQ(log, (std::vector<std::string>{"registered:2", "engine:2"}));
}

TEST(EventSystemBare, SendBeforeInitReachesNobody)
{
    std::vector<std::string> log;
    // Declared before the recorder, so it is destroyed after the recorder's listener list has
    // gone.
    EventSystem bus; // created but never initialised
    Recorder r(&log, "r");
    r.listeners.Listen(13, &Recorder::Hear);
    bus.Update(0.0f);
    std::atomic<int> destroyed{0};
    Vesk::Test::StreamCapture cerr(std::cerr);
    (new Probe(13, 1, &destroyed))->Send();
    EXPECT_EQ(cerr.Text(), "EventSystem pointer was not initialized!\n");
    // The message is freed although it could not be delivered, so callers of Send need no separate
    // path for this failure.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.empty());
    bus.Shutdown();
}

TEST_F(EventSystemTest, NullMessageIsReportedAndIgnored)
{
    Vesk::Test::StreamCapture cerr(std::cerr);
    // The type is passed separately, as a null message has none to read.
    bus->SendNow(11, nullptr);
    EXPECT_EQ(cerr.Text(), "data was a nullptr!\n");
}

TEST_F(EventSystemTest, ShutdownDestroysEverythingItHolds)
{
    std::atomic<int> destroyed{0};
    Recorder r(&log, "r");
    r.listeners.Listen(5, &Recorder::Hear);
    (new Probe(5, 1, &destroyed))->Post();
    // The recorder still exists at this point, so its listener list is destroyed only after the
    // bus has shut down.
    bus->Shutdown(); // a pending listener and a posted message; ASan reports any leak
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(log.empty());
}

// A second thread posts and registers while the main thread delivers: every message is delivered once,
// in posting order within each type, and late registrations become active without a race.
TEST_F(EventSystemTest, ThreadedPostingAndRegistering)
{
    constexpr int perType = 2000;
    // Needs no lock: only the main thread delivers and so writes these, and they are read after
    // the producer has been joined.
    std::vector<int> seen5, seen17;
    std::atomic<int> lateHeard{0};
    struct Sink
    {
        std::vector<int>* seen;
        ListenerList listeners{this};
        static void Hear(MessageData* m, void* owner)
        {
            static_cast<Sink*>(owner)->seen->push_back(static_cast<Probe*>(m)->id);
        }
    } sink5{&seen5}, sink17{&seen17};
    sink5.listeners.Listen(5, &Sink::Hear);
    sink17.listeners.ListenObject(17, &Sink::Hear);
    // Both sinks must be active before the producer starts, or its first messages would go
    // unheard.
    Deliver();

    struct Late
    {
        std::atomic<int>* heard = nullptr;
        ListenerList listeners{this};
        static void Hear(MessageData*, void* owner) { ++*static_cast<Late*>(owner)->heard; }
    };
    // Filled only by the producer and read after the join. Keeping the owners here leaves their
    // registrations in place for the final send.
    std::vector<std::unique_ptr<Late>> lates;
    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 0; i < perType; ++i)
        {
            (new Probe(5, i))->Post();
            (new Probe(17, i))->Post();
            // Registers at 0, 200 and so on up to 1800, which makes ten late listeners.
            if (i % 200 == 0)
            {
                auto late = std::make_unique<Late>();
                late->heard = &lateHeard;
                late->listeners.Listen(20, &Late::Hear);
                lates.push_back(std::move(late));
            }
            if (i % 500 == 0)
                Trace("from the loading thread", 3);
        }
        done = true;
    });
    while (!done)
        Deliver();
    producer.join();
    // The producer may have posted or registered after the loop's last delivery began. This one
    // drains what is left and activates the late listeners, which the Send below needs.
    Deliver();
    (new Probe(20, 0))->Send();

    ASSERT_EQ(seen5.size(), static_cast<std::size_t>(perType));
    ASSERT_EQ(seen17.size(), static_cast<std::size_t>(perType));
    for (int i = 0; i < perType; ++i)
    {
        // With the size already checked, finding i at position i rules out lost, repeated and
        // reordered messages together.
        EXPECT_EQ(seen5[i], i);
        EXPECT_EQ(seen17[i], i);
    }
    EXPECT_EQ(lateHeard, static_cast<int>(lates.size()));
    EXPECT_EQ(traces->Count("from the loading thread"), perType / 500);
}

// A list cleared on another thread waits until the callback of its owner running on the main thread has
// returned, so the owner can be freed right after Clear.
TEST_F(EventSystemTest, ThreadedClearWaitsForRunningCallback)
{
    struct Owner
    {
        // Atomic, as each flag is set on one thread and read on another.
        std::atomic<bool> inCallback{false};
        std::atomic<bool> release{false};
        std::atomic<bool> finished{false};
        ListenerList listeners{this};
        static void Hear(MessageData*, void* owner)
        {
            auto* self = static_cast<Owner*>(owner);
            self->inCallback = true;
            // Holds the delivering thread inside the callback until the test releases it.
            while (!self->release)
                std::this_thread::yield();
            self->finished = true;
        }
    };
    auto owner = std::make_unique<Owner>();
    owner->listeners.Listen(8, &Owner::Hear);
    Deliver();
    (new Probe(8, 1))->Post();
    std::thread deliverer([&] { Deliver(); });
    // Clear must not start before the callback is running; otherwise the listener could be gone
    // before the message arrives and this loop would never end.
    while (!owner->inCallback)
        std::this_thread::yield();
    std::atomic<bool> cleared{false};
    std::thread clearer([&] {
        owner->listeners.Clear();
        cleared = true;
        // Clear may return only after the callback has finished, so the flag set as its last step
        // must be visible here.
        EXPECT_TRUE(owner->finished.load());
    });
    // Gives a Clear that fails to wait the time to return and be noticed. A slow machine cannot
    // cause a false failure, as a waiting Clear cannot return before release is set.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(cleared.load());
    owner->release = true;
    clearer.join();
    // Both threads use the owner, so they are joined before it goes out of scope.
    deliverer.join();
    EXPECT_TRUE(cleared.load());
}

} // namespace
} // namespace Vesk
