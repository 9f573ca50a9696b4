#pragma once

#include "behaviours/State.hpp"

namespace Vesk
{

class PlayerBehavior;

// The states that drive the player, run by PlayerBehavior's machine. Each reads the player's bindings and
// tuning, writes its body's velocity, plays the skeleton's clips, turns it and asks for sounds. They keep
// no per-player data; the one remembered value (the falling speed of the last update, FallMemory) is
// process-wide, as there is one player.
namespace PlayerStates
{

// Standing: the idle clip, or the death clip (three times as fast, once) while a kill is requested.
// Leaves for Walk (a move key held), Jump, Burn, or Fall (the body sinking), in that order.
struct Idle : SharedState<Idle>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Running at "speed" towards the held key (Left wins when both are); Idle without a key, Jump, Fall.
struct Walk : SharedState<Walk>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// The take-off: "jump" upwards with the jump sound; steered in the air; Fall once sinking.
struct Jump : SharedState<Jump>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Falling, steered in the air, until a landing: a landing from -1000 or faster shakes the camera by
// |speed| / 800. Leaving it stops the run, raises the landing dust (not on an on-off platform) and plays
// the landing clip at twice the speed.
struct Fall : SharedState<Fall>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior& owner) override;
};

// The landing: its sound; a move key cuts it short into Walk, its end leads to Idle.
struct FallRecover : SharedState<FallRecover>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// The lantern swing, which can light torches and burn webs; back to Idle when the clip ends.
struct Burn : SharedState<Burn>
{
    void Enter(Behavior& owner) override;
    void Execute(Behavior& owner) override;
    void Exit(Behavior&) override {}
};

// Steering in the air: a key against the facing turns the player and sets 40 % of "speed" towards it; a
// key along the facing gives the full speed only from a standstill; no key (or both) keeps the velocity.
void AirControl(PlayerBehavior& player);

} // namespace PlayerStates

} // namespace Vesk
