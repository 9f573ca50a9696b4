#include "behaviours/State.hpp"

namespace Vesk
{

void StateMachine::ChangeState(State* next)
{
    if (!next)
        return;
    previous = current;
    // A machine whose owner has not started yet has nothing to leave.
    if (current)
        current->Exit(owner);
    current = next;
    current->Enter(owner);
}

void StateMachine::SetInitial(State* state)
{
    if (!state)
        return;
    current = state;
    current->Enter(owner);
}

void StateMachine::Update()
{
    if (current)
        current->Execute(owner);
}

} // namespace Vesk
