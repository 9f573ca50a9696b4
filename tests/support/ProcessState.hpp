#pragma once

#include <cstdint>

namespace Vesk::Test
{

// Puts the process-wide state a test may have changed back as a fresh process has it: the program flags,
// the window values (not the window handle and monitor, which belong to a live window system), the
// lighting and camera-shake records, the scene sources, the installed camera view, the engine pointer,
// the pause key's volume memory, the menu keys and cooldown, the cursor positions, the object ids and
// whatever is left on the bus. The random generators restart from RandomSeed. The asset folders become the
// shipped pack's and the fixture roots tests read (tests/fixtures and build/test-fixtures).
// Every fixture calls it first, before it builds anything, so a test never depends on the one before it.
void ResetProcessState();

// The seed tests give the game's random generators (RandomRange's and RandomFlip's), which the game seeds
// from the clock: with it the camera's shake, particles and random delays are the same in every run.
inline constexpr std::uint32_t RandomSeed = 20240601;
// Restarts both generators from RandomSeed; part of ResetProcessState, for a fixture that resets only what
// it needs (the world harness).
void SeedRandomDraws();

// Lets image, skeleton and atlas paths lie in the fixture roots (tests/fixtures, build/test-fixtures)
// besides the shipped pack; part of ResetProcessState, for a fixture that resets only what it needs.
void AllowFixtureAssetFolders();

} // namespace Vesk::Test
