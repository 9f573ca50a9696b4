/*
 * Holds the single state object shared by the game functions and applies requests to empty its
 * brightness cache.
 */
#include "triggers/GameFunctionState.hpp"

namespace Vesk
{

BrightnessCache& GameFunctionState::Brightness()
{
    // Reading and clearing in one step keeps a request raised by another thread from being lost in
    // between.
    if (brightnessDropped.exchange(false))
        brightness_ = BrightnessCache{};
    return brightness_;
}

GameFunctionState& GameFunctionsState()
{
    // Never deleted, so effects destroyed during program exit can still reach it.
    static auto* state = new GameFunctionState;
    return *state;
}

void ResetGameFunctionState()
{
    GameFunctionState& state = GameFunctionsState();
    state.DropBrightnessCache();
    // Accessing the cache consumes the request just made, so it is emptied now.
    state.Brightness();
    state.optionsOpen = false;
    state.menuOptionsSwap = SwapStore{};
    state.pauseOptionsSwap = SwapStore{};
    state.tutorial = TutorialCache{};
    state.tutorialLaidOut.store(false);
}

} // namespace Vesk
