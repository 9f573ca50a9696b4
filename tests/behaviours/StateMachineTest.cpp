// The state machine's order of exits and entries, and the base helpers every behaviour has: the
// distance to another object and the player look-up.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "behaviours/Behavior.hpp"
#include "behaviours/State.hpp"
#include "core/ComponentBase.hpp"
#include "core/ComponentRegistry.hpp"
#include "core/GameObject.hpp"
#include "core/SceneBuffer.hpp"
#include "support/BusFixture.hpp"

namespace Vesk
{
namespace
{

using json = nlohmann::json;

// The smallest behaviour that can own a state machine. Its update does nothing but run the
// machine, so what lands in the log comes from the states, in the order they were called.
class Walker : public ComponentBase<Walker, Behavior>
{
public:
    Walker() : ComponentBase(TypeName()) {}
    // Copies the base alone. The machine and the log are built from their own initialisers, so a
    // copy has a machine tied to itself and not to the original, and an empty log.
    Walker(const Walker& other) : ComponentBase(other) {}
    Walker(const Walker& prototype, const json& object) : ComponentBase(prototype, object) {}
    static const Hash_String& TypeName()
    {
        // Built on the first call, so the name is ready however early it is asked for.
        static const Hash_String name("Walker");
        return name;
    }
    void Start() override {}
    void Update(float) override { machine.Update(); }

    StateMachine machine{*this};
    std::vector<std::string> log;
};

// Logs its calls; the second state's Execute moves on to the first and then back to itself.
template <int N> struct Logged : SharedState<Logged<N>>
{
    void Enter(Behavior& owner) override { Log(owner, "enter"); }
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override { Log(owner, "exit"); }
    // The owner must be a Walker: the cast is not checked, and the log lives in that class.
    static void Log(Behavior& owner, const char* what)
    {
        static_cast<Walker&>(owner).log.push_back(std::string(what) + " " + std::to_string(N));
    }
};
// Execute has no general body, just these two. Using another number for N would compile but fail
// to link.
template <> void Logged<1>::Execute(Behavior& owner) { Log(owner, "execute"); }
template <> void Logged<2>::Execute(Behavior& owner)
{
    Log(owner, "execute");
    auto& machine = static_cast<Walker&>(owner).machine;
    // Takes effect at once: state 1 is current when this returns, although the rest of state 2's
    // Execute is still running.
    machine.ChangeState(Logged<1>::GetInstance());
    // Leaves state 1 before its Execute has had a turn, which is why "execute 1" does not appear
    // in the log.
    machine.ChangeState(Logged<2>::GetInstance());
}

TEST(StateMachineTest, TheFirstStateIsEnteredWithoutAnExitAndChangesExitBeforeTheyEnter)
{
    Walker walker;
    StateMachine& machine = walker.machine;
    EXPECT_EQ(machine.current, nullptr);
    machine.Update(); // nothing to run yet
    machine.SetInitial(Logged<1>::GetInstance());
    // Entering the first state leaves nothing behind, so there is no previous one to go back to.
    EXPECT_EQ(machine.previous, nullptr);
    machine.ChangeState(nullptr);
    EXPECT_EQ(machine.current, Logged<1>::GetInstance()) << "no next state changes nothing";
    machine.ChangeState(Logged<2>::GetInstance());
    EXPECT_EQ(machine.previous, Logged<1>::GetInstance());
    // Every change inside one Execute runs in order; the last one stays.
    walker.Update(1.0f / 30.0f);
    // "enter 1" comes from SetInitial, the next two from the change above, and the other five from
    // the single update. Execute runs once, even though the machine is back in state 2 at the end.
    EXPECT_EQ(walker.log, (std::vector<std::string>{"enter 1", "exit 1", "enter 2", "execute 2", "exit 2", "enter 1",
                                                    "exit 1", "enter 2"}));
    EXPECT_TRUE(machine.IsIn(Logged<2>::GetInstance()));
    // A change to the current state leaves and enters it again.
    walker.log.clear();
    machine.ChangeState(Logged<2>::GetInstance());
    EXPECT_EQ(walker.log, (std::vector<std::string>{"exit 2", "enter 2"}));
    EXPECT_EQ(Logged<2>::GetInstance(), Logged<2>::GetInstance()) << "one shared instance";
}

class BehaviorHelpersTest : public Vesk::Test::BusFixture
{
protected:
    // The buffers are members and would outlive TearDown, so their objects are removed by hand
    // while the bus of the base class is still up. Archetypes are kept in a list of their own and
    // need their own call.
    void TearDown() override
    {
        for (SceneBuffer* buffer : {&first, &second})
        {
            buffer->Clear();
            buffer->ClearArchetypes();
        }
        BusFixture::TearDown();
    }
    // An object named so, with a Transform at (x, y) unless it has none, and a Walker.
    GameObject* Add(SceneBuffer& buffer, const char* name, bool placed, float x = 0.0f, float y = 0.0f)
    {
        auto* object = new GameObject;
        object->SetName(Hash_String(name));
        // Leaving out the Transform gives an object without a position, which the distance test
        // needs.
        if (placed)
            object->AddComponent(CreateComponent(Hash_String("Transform"), {{"X", x}, {"Y", y}}));
        object->AddComponent(new Walker);
        buffer.AddObject(object, false);
        return object;
    }
    static Walker* Of(GameObject* object) { return object->GetComponent<Walker>(); }

    SceneBuffer first, second;
};

TEST_F(BehaviorHelpersTest, DistanceToMeasuresBetweenWorldPositions)
{
    GameObject* a = Add(first, "A", true, 0.0f, 0.0f);
    GameObject* b = Add(first, "B", true, 3.0f, 4.0f);
    GameObject* loose = Add(first, "Loose", false);
    struct Case
    {
        GameObject* from;
        GameObject* to;
        float distance;
    };
    // The offsets 3 and 4 give exactly 5, the same both ways. An object measured against itself
    // gives 0, so -1 can stand for "no distance": no target, or no Transform on one of the two.
    for (const Case& c : {Case{a, b, 5.0f}, Case{b, a, 5.0f}, Case{a, a, 0.0f}, Case{a, nullptr, -1.0f},
                          Case{a, loose, -1.0f}, Case{loose, a, -1.0f}})
        EXPECT_FLOAT_EQ(Of(c.from)->DistanceTo(c.to), c.distance);
    // A behaviour that was never added to an object has no position to measure from.
    Walker ownerless;
    EXPECT_EQ(ownerless.DistanceTo(b), -1.0f);
}

TEST_F(BehaviorHelpersTest, FindPlayerLooksInTheOwnersBufferOnly)
{
    GameObject* seeker = Add(first, "Seeker", true);
    EXPECT_EQ(Of(seeker)->FindPlayer(), nullptr);
    // A player in the other buffer must not be picked up, even though its name matches.
    GameObject* elsewhere = Add(second, "Olvi", true);
    EXPECT_EQ(Of(seeker)->FindPlayer(), nullptr);
    auto* archetype = new GameObject(json{{"Name", "Olvi"}});
    first.archetypes.push_back(archetype);
    EXPECT_EQ(Of(seeker)->FindPlayer(), nullptr) << "archetypes are not looked at";
    // Neither a missing Transform nor the cleared flag below keeps it from being found; the name
    // decides.
    GameObject* olvi = Add(first, "Olvi", false);
    olvi->started = false; // whatever its flags
    // A second object of the same name: the one added first is the one returned.
    Add(first, "Olvi", true);
    EXPECT_EQ(Of(seeker)->FindPlayer(), olvi);
    // The search does not skip the one who asks, so the player finds itself.
    EXPECT_EQ(Of(elsewhere)->FindPlayer(), elsewhere);
    Walker ownerless;
    EXPECT_EQ(ownerless.FindPlayer(), nullptr);
}

} // namespace
} // namespace Vesk
