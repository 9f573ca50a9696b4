#pragma once

#include "core/Hash_String.hpp"
#include "core/PrototypeRegistry.hpp"

namespace Vesk
{

class Particle;
class ParticleManager;

// Motion, fading, growth, hue change or spin for the particles of a manager, chosen by name. One shared
// prototype of each of the twenty behaviours lives in ParticleBehaviorRegistry from before main until the
// process ends; managers hold pointers to them, so a behaviour keeps no per-particle state. Behaviours act
// only by writing particle fields (applied by the particle's next step) and, for a few, by finishing the
// manager. A particle's behaviours run in ascending hash order of their names. Main thread only.
class ParticleBehavior
{
public:
    explicit ParticleBehavior(const char* behaviorName) : name(behaviorName) {}
    virtual ~ParticleBehavior() = default;

    // Once per step for each live or held particle, after the particle's own step.
    virtual void Update(Particle&, ParticleManager&, float) {}
    // When the particle is made for the pool or recycled.
    virtual void OnSpawn(Particle&, ParticleManager&) {}

    const Hash_String& GetName() const { return name; }

protected:
    Hash_String name;
};

// Every behaviour by name, in ascending hash order: "Up", "Down", "Right", "Left", "Left and Right",
// "Back and Forth", "Up and Down", "Out", "Follow", "Fade In", "Fade Out", "Scale Up", "Scale Down",
// "Scale", "Hue Shift: Red", "Hue Shift: Green", "Hue Shift: Blue", "Spin Right", "Spin Left", "Spin".
using ParticleBehaviorRegistry = PrototypeRegistry<ParticleBehavior, ByName>;

} // namespace Vesk
