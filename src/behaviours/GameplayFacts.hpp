#pragma once

#include <string>

namespace Vesk
{

class GameObject;

// The few gameplay facts the game keeps once for the whole process, since it has one player and one
// lantern. Each lives behind one accessor; all of them are main-thread only and survive level switches.

// What the player's contacts found in this frame's physics step; cleared at the end of every player
// update.
struct PlayerFrameFacts
{
    bool torchLit = false;           // the lantern swing touched an open torch
    GameObject* litTorch = nullptr;  // that torch (kept until the next one; meaningful with torchLit)
    bool onOnOffPlatform = false;    // the player stands on an object tagged "OnOff"
};
PlayerFrameFacts& PlayerFacts();

// The lantern's requests, written by its bus listener and consumed by its update.
struct LanternFacts
{
    bool webBurnt = false;        // a web reported that it burnt since the last lantern update
    bool refuelRequested = false; // the last player report said a torch was lit
    bool refuelDone = false;      // the refuel for the current torch-lit report has been given
};
LanternFacts& LanternRequests();

// The player body's vertical velocity at the end of the previous falling update (a landing is judged by
// it, since the step that reports the landing has already stopped the body).
struct FallFacts
{
    bool taken = false; // false until the first falling update of the run takes the body's velocity
    float lastVelocityY = 0.0f;
};
FallFacts& FallMemory();

// The name of a new looping sound instance of the event: the event path followed by the number of
// instances of that event named before in the run (0 for the first). Objects a level may hold several
// times (moving platforms, wind zones) each name their own instance this way, so that each keeps its own
// sound at its own position.
std::string NumberedSoundInstance(const std::string& eventPath);

// Whether some worm has heard that its idle sound instance plays (written by the audio system's answer to
// the is-playing question, never cleared in the game): from then on every worm only moves its own
// instance.
int& WormSoundPlaying();

// Puts every fact above back to its start value (the test harnesses call it before building a world).
void ResetGameplayFacts();

} // namespace Vesk
