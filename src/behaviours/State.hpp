#pragma once

namespace Vesk
{

class Behavior;

// One state of a behaviour's state machine. Concrete states are single process-wide instances (made on
// first use by their GetInstance and never destroyed) shared by every behaviour of their class, so they
// keep no per-behaviour data: each call receives the owning behaviour, which the state casts to its class.
// Machines compare states by pointer. Main thread only.
class State
{
public:
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // The state has become current.
    virtual void Enter(Behavior& owner) = 0;
    // One update of the owner while the state is current; may change the owner's state.
    virtual void Execute(Behavior& owner) = 0;
    // The state is being left (before the next state's Enter).
    virtual void Exit(Behavior& owner) = 0;
    virtual ~State() = default;
};

// A state of the class that lives for the whole process, created on first use:
//     struct Idle : SharedState<Idle> { ... };    Idle::GetInstance()
// A state with nothing to do in its updates or when it is left declares only its Enter (and Execute).
template <class Derived> class SharedState : public State
{
public:
    static Derived* GetInstance()
    {
        static Derived* instance = new Derived;
        return instance;
    }
    void Execute(Behavior&) override {}
    void Exit(Behavior&) override {}
};

// The current and previous state of one behaviour. Owned by its behaviour, which must give it a first
// state (SetInitial) in its start before anything changes it.
class StateMachine
{
public:
    explicit StateMachine(Behavior& owner) : owner(owner) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Makes next current: previous := current, the current state's Exit, then next's Enter. A null next
    // changes nothing. Changing to the current state leaves and re-enters it.
    void ChangeState(State* next);
    // The first state (or an enemy's reset): current := state and its Enter, with no Exit and the
    // previous state unchanged. A null state changes nothing.
    void SetInitial(State* state);
    // One update: the current state's Execute (nothing without one).
    void Update();

    bool IsIn(const State* state) const { return current && current == state; }

    Behavior& owner;
    State* current = nullptr;
    State* previous = nullptr;
};

} // namespace Vesk
