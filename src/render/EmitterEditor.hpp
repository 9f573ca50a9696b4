#pragma once

#include <string>

#include "core/Hash_String.hpp"

namespace Vesk
{

class Emitter;

// What the emitter inspector stores for a committed entry, apart from drawing (the panel is
// Emitter::DrawParticleEditor). Main thread only.
namespace EmitterEditor
{

// A count or interval of 0 or more is stored (true) and marks the Emitter dirty, so its source is
// rebuilt and its pool resized at the next registration; a negative one is ignored (false).
bool CommitParticleNumber(Emitter& emitter, int value);
bool CommitEmitterRate(Emitter& emitter, int value);
bool CommitEmissionTimer(Emitter& emitter, float value);
// Replaces the manager by one of the registered kind copying the current one; the "Shader" follows the
// kind; dirty. An unknown kind changes nothing.
void PickParticleType(Emitter& emitter, const Hash_String& kind);
// Mesh name and segment count (clamped to [3, 65533]); dirty.
void ApplyMesh(Emitter& emitter, const std::string& meshName, int vertices);
// A frame index clamped to the cells of a rows by columns sheet.
unsigned ClampFrameIndex(int value, unsigned rows, unsigned columns);
// Gives the archetype of the Emitter's object (in its scene buffer) a clone of this Emitter in place of
// its own; false when the object, its buffer or the archetype is missing.
bool ApplyToArchetype(Emitter& emitter);

} // namespace EmitterEditor

} // namespace Vesk
