/*
 * Defines the named particle behaviours and files one object of each in the global registry during
 * static initialisation. OnSpawn sets a new particle's velocity, spin, size or colour rates, and
 * Particle::Update later integrates them. The Update hooks watch the particle and reverse or stop
 * a rate, or hold it past its death until an effect has ended. What changes per particle lives in
 * the Particle itself; a behaviour's own members are fixed at construction.
 */
#include "render/ParticleBehavior.hpp"

#include <cmath>

#include "core/Transform.hpp"
#include "core/Utilities.hpp"
#include "render/Emitter.hpp"
#include "render/Particle.hpp"
#include "render/ParticleManager.hpp"
#include "render/ParticleOrigin.hpp"

namespace Vesk
{
namespace
{

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;
// Per second and per unit of speed, as Particle::Update multiplies colour and size rates by both.
// At speed 10 a channel moves by 0.5 a second.
constexpr float ColorStep = 0.05f;
constexpr float GrowRate = 0.25f;
constexpr float ShrinkRate = -0.25f;
constexpr float ShrinkThreshold = 0.5f;

// A push of the particle's speed along one direction, added at spawn.
class BehaviorPush : public ParticleBehavior
{
public:
    BehaviorPush(const char* behaviorName, float dx, float dy) : ParticleBehavior(behaviorName), dx(dx), dy(dy) {}
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        // Added rather than assigned, so that pushes combine. From the reset velocity (1, 1), Up
        // at speed 10 gives (1, 11), and Right on top of it gives (11, 11). The particle's speed
        // must be set before this runs.
        particle.velocity += glm::vec2(dx, dy) * particle.speed;
        particle.dirty = true;
    }
    float dx, dy;
};

class BehaviorFloatUp : public BehaviorPush
{
public:
    BehaviorFloatUp() : BehaviorPush("Up", 0.0f, 1.0f) {}
};

class BehaviorFloatDown : public BehaviorPush
{
public:
    BehaviorFloatDown() : BehaviorPush("Down", 0.0f, -1.0f) {}
};

class BehaviorFloatRight : public BehaviorPush
{
public:
    BehaviorFloatRight() : BehaviorPush("Right", 1.0f, 0.0f) {}
};

class BehaviorFloatLeft : public BehaviorPush
{
public:
    BehaviorFloatLeft() : BehaviorPush("Left", -1.0f, 0.0f) {}
};

// Pushes away from the emitter's vertical centre line (a random side for a point origin).
class BehaviorFloatLeftandRight : public ParticleBehavior
{
public:
    BehaviorFloatLeftandRight()
        : ParticleBehavior("Left and Right"), point(ParticleOrigin::PointName()), line(ParticleOrigin::LineName())
    {
    }
    void OnSpawn(Particle& particle, ParticleManager& manager) override
    {
        // A manager without an origin counts as a point, so the code after the early return can
        // use the origin without a null test.
        const Hash_String kind = manager.origin ? manager.origin->GetName() : point;
        if (kind == point)
        {
            particle.velocity.x += RandomFlip() == 1 ? -particle.speed : particle.speed;
            particle.dirty = true;
            return;
        }
        // A line origin is centred on the emitter itself; other kinds add their own x offset. With
        // an offset of 5 and an emitter at 100 the centre is 105, so a particle at 98 is pushed
        // left. One exactly on the centre gets no push.
        float centre = kind == line ? 0.0f : manager.origin->X();
        if (manager.emitter && manager.emitter->transform)
        {
            Transform* transform = manager.emitter->transform;
            // Brings the matrix up to date before the world position is read, in case the
            // transform changed since it was last built.
            if (transform->dirty)
                transform->UpdateMatrix();
            centre += transform->WorldPosition().x;
        }
        const float d = particle.position.x - centre;
        if (d < 0.0f)
        {
            particle.velocity.x -= particle.speed;
            particle.dirty = true;
        }
        else if (d > 0.0f)
        {
            particle.velocity.x += particle.speed;
            particle.dirty = true;
        }
    }
    Hash_String point, line;
};

// A random share of the speed along one axis at spawn, reversed whenever the behaviour timer runs out.
class BehaviorWave : public ParticleBehavior
{
public:
    BehaviorWave(const char* behaviorName, int axis) : ParticleBehavior(behaviorName), axis(axis) {}
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        const float k = RandomRange(-0.5f, 0.5f, true);
        // At speed 40 a share of 0.25 adds 10, making the component 11 after a reset. The share
        // can be close to 0, leaving little more than the reset velocity.
        particle.velocity[axis] += particle.speed * k;
        particle.dirty = true;
    }
    void Update(Particle& particle, ParticleManager&, float) override
    {
        if (particle.behaviorTimer < 0.0f)
        {
            // Turns the whole component round, pushes from other behaviours included. The timer
            // stays negative until the next particle step, so this must run once per step; a
            // second run would undo the reversal.
            particle.velocity[axis] = -particle.velocity[axis];
            particle.dirty = true;
        }
    }
    int axis;
};

class BehaviorHorizontalWave : public BehaviorWave
{
public:
    BehaviorHorizontalWave() : BehaviorWave("Back and Forth", 0) {}
};

class BehaviorVerticalWave : public BehaviorWave
{
public:
    BehaviorVerticalWave() : BehaviorWave("Up and Down", 1) {}
};

class BehaviorRandomStart : public ParticleBehavior
{
public:
    BehaviorRandomStart() : ParticleBehavior("Out") {}
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        // Two separate draws, so the direction varies as well as the strength. At speed 40 each
        // axis gains between -20 and 20. Separate statements also fix the order in which the
        // random numbers are used.
        const float kx = RandomRange(-0.5f, 0.5f, false);
        const float ky = RandomRange(-0.5f, 0.5f, false);
        particle.velocity += particle.speed * glm::vec2(kx, ky);
        particle.dirty = true;
    }
};

// Carries live particles along with the emitter's last physics move.
class BehaviorFollow : public ParticleBehavior
{
public:
    BehaviorFollow() : ParticleBehavior("Follow") {}
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        if (!manager.emitter || !manager.emitter->transform)
            return;
        const Transform* transform = manager.emitter->transform;
        if (transform->moved)
        {
            // The step is a distance already covered, so it is not scaled by time. Running this
            // twice for one move would shift the particle twice.
            particle.position += glm::vec2(transform->step.x, transform->step.y);
            particle.dirty = true;
        }
    }
};

// Starts transparent and holds the particle until it reaches the Alpha High value.
class BehaviorFadeIn : public ParticleBehavior
{
public:
    BehaviorFadeIn() : ParticleBehavior("Fade In") {}
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        particle.color.a = 0.0f;
        particle.colorRate.a += ColorStep;
    }
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        const float target = manager.AlphaHigh();
        // The hold lasts while a live particle is below the target. At speed 10 the alpha gains
        // 0.5 a second, so a target of 1 takes about two seconds.
        if (particle.alive && target > particle.color.a)
        {
            particle.held = true;
            // The name marks whose hold this is; a behaviour releases a hold only when its own
            // name is on it, leaving one taken over by another in place.
            particle.holder = name;
        }
        else if (particle.holder == name)
            particle.held = false;
        // Stops the rise at the target, which would otherwise run on to the clamp at 1.
        if (particle.color.a >= target)
            particle.colorRate.a = 0.0f;
    }
};

// Holds a dead particle while its alpha falls to 0.
class BehaviorFadeOut : public ParticleBehavior
{
public:
    BehaviorFadeOut() : ParticleBehavior("Fade Out") {}
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        if (!particle.alive && particle.color.a > 0.0f)
        {
            // A rate left over from fading in is turned round and a zero rate gets the default
            // fall. A negative rate is kept, so later passes do not flip it back.
            if (particle.colorRate.a > 0.0f)
                particle.colorRate.a = -particle.colorRate.a;
            else if (particle.colorRate.a == 0.0f)
                particle.colorRate.a = -ColorStep;
            // Being held keeps the dead particle updated and drawn. Particle::Update clamps alpha
            // at 0, so the condition does fail in the end and the hold is released below.
            particle.held = true;
            particle.holder = name;
            if (!manager.Loop())
                manager.SetFinished(true);
        }
        else if (particle.holder == name)
            particle.held = false;
    }
};

// Starts at 1 by 1 and grows back to the drawn size, held while growing.
class BehaviorGrow : public ParticleBehavior
{
public:
    BehaviorGrow() : ParticleBehavior("Scale Up") {}
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        particle.size = glm::max(glm::vec2(1.0f, 1.0f), glm::vec2(0.0f));
        // Both sides grow by the same amount. At speed 4 that is 1 unit a second, so a 5 by 5
        // particle needs four seconds from its start at 1 by 1.
        particle.sizeRate = GrowRate;
        particle.dirty = true;
    }
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        // Once the manager is finished, neither the hold nor the rate is touched here.
        if (manager.finished)
            return;
        // Needs a live particle, so one that dies while still growing falls to the branch below
        // and is let go.
        if (particle.alive && particle.startSize.x > particle.size.x && particle.startSize.y > particle.size.y)
        {
            particle.held = true;
            particle.holder = name;
        }
        else if (!particle.alive && particle.holder == name)
            particle.held = false;
        if (particle.size.x >= particle.startSize.x && particle.size.y >= particle.startSize.y)
            particle.sizeRate = 0.0f;
    }
};

// Holds a dead particle while it shrinks below the threshold.
class BehaviorShrink : public ParticleBehavior
{
public:
    BehaviorShrink() : ParticleBehavior("Scale Down") {}
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        // One side above the threshold is enough to keep the hold. At speed 10 a 4 by 4 particle
        // loses 2.5 a second and reaches 0.5 after 1.4 seconds.
        if (!particle.alive && (particle.size.x > ShrinkThreshold || particle.size.y > ShrinkThreshold))
        {
            // Replaces growth or standstill with shrinking, but leaves a rate that is already
            // negative alone.
            if (particle.sizeRate >= 0.0f)
                particle.sizeRate = ShrinkRate;
            particle.held = true;
            particle.holder = name;
            if (!manager.Loop())
                manager.SetFinished(true);
        }
        else if (particle.holder == name)
            particle.held = false;
        // Stops the rate before the size can run far below 0. Scale Up starts at 1, above the
        // threshold, so this does not cancel its growth.
        if (particle.size.x < ShrinkThreshold && particle.size.y < ShrinkThreshold)
            particle.sizeRate = 0.0f;
    }
};

class BehaviorScale : public ParticleBehavior
{
public:
    BehaviorScale() : ParticleBehavior("Scale") {}
};

// Bounces one colour channel between the manager's low and high bounds of that channel.
class BehaviorHueShift : public ParticleBehavior
{
public:
    BehaviorHueShift(const char* behaviorName, int channel) : ParticleBehavior(behaviorName), channel(channel) {}
    void OnSpawn(Particle& particle, ParticleManager& manager) override
    {
        // With equal bounds the channel has no room to move, so its rate stays as it was.
        if (manager.colorRange.low[channel] == manager.colorRange.high[channel])
            return;
        particle.colorRate[channel] += ColorStep;
    }
    void Update(Particle& particle, ParticleManager& manager, float) override
    {
        if (manager.finished)
            return;
        if (particle.color[channel] >= manager.colorRange.high[channel])
        {
            // A looping manager sends the channel back down; otherwise reaching the high bound
            // finishes the manager. From 0.2 to 0.8 at speed 4 the way takes three seconds.
            if (manager.Loop())
                particle.colorRate[channel] = -particle.colorRate[channel];
            else
                manager.SetFinished(true);
        }
        if (particle.color[channel] <= manager.colorRange.low[channel])
            particle.colorRate[channel] = -particle.colorRate[channel];
    }
    int channel;
};

class BehaviorHueShiftRed : public BehaviorHueShift
{
public:
    BehaviorHueShiftRed() : BehaviorHueShift("Hue Shift: Red", 0) {}
};

class BehaviorHueShiftGreen : public BehaviorHueShift
{
public:
    BehaviorHueShiftGreen() : BehaviorHueShift("Hue Shift: Green", 1) {}
};

class BehaviorHueShiftBlue : public BehaviorHueShift
{
public:
    BehaviorHueShiftBlue() : BehaviorHueShift("Hue Shift: Blue", 2) {}
};

// A spin drawn in degrees per second per unit of speed, stored in radians.
class BehaviorSpinRange : public ParticleBehavior
{
public:
    BehaviorSpinRange(const char* behaviorName, float low, float high)
        : ParticleBehavior(behaviorName), low(low), high(high)
    {
    }
    void OnSpawn(Particle& particle, ParticleManager&) override
    {
        // Assigned, not added, so the last spin behaviour to run decides. A draw of 3 at speed 20
        // turns the particle by 60 degrees a second, and positive values turn the x axis towards
        // negative y.
        particle.spin = static_cast<float>(RandomRange(low, high, true) * DegreesToRadians);
    }
    float low, high;
};

class BehaviorSpinRight : public BehaviorSpinRange
{
public:
    BehaviorSpinRight() : BehaviorSpinRange("Spin Right", 1.0f, 5.0f) {}
};

class BehaviorSpinLeft : public BehaviorSpinRange
{
public:
    BehaviorSpinLeft() : BehaviorSpinRange("Spin Left", -5.0f, -1.0f) {}
};

// Either spin, chosen per particle.
class BehaviorSpin : public ParticleBehavior
{
public:
    BehaviorSpin() : ParticleBehavior("Spin") {}
    void OnSpawn(Particle& particle, ParticleManager& manager) override
    {
        static const Hash_String left("Spin Left"), right("Spin Right");
        // Looked up at spawn, so the order of registration does not matter. If the name is not
        // found, the spin stays as it was. Forwarding OnSpawn is enough because the two spins have
        // no Update of their own.
        if (ParticleBehavior* spin = ParticleBehaviorRegistry::Global().Find(RandomFlip() == 1 ? left : right))
            spin->OnSpawn(particle, manager);
    }
};

template <class T> bool File() { return ParticleBehaviorRegistry::Global().Register(new T); }

// The value only carries the initialiser, whose side effect is the registration. A new behaviour
// needs a line here to be found by its name.
const bool prototypesFiled = [] {
    File<BehaviorFloatUp>();
    File<BehaviorFloatDown>();
    File<BehaviorFloatRight>();
    File<BehaviorFloatLeft>();
    File<BehaviorFloatLeftandRight>();
    File<BehaviorHorizontalWave>();
    File<BehaviorVerticalWave>();
    File<BehaviorRandomStart>();
    File<BehaviorFollow>();
    File<BehaviorFadeIn>();
    File<BehaviorFadeOut>();
    File<BehaviorGrow>();
    File<BehaviorShrink>();
    File<BehaviorScale>();
    File<BehaviorHueShiftRed>();
    File<BehaviorHueShiftGreen>();
    File<BehaviorHueShiftBlue>();
    File<BehaviorSpinRight>();
    File<BehaviorSpinLeft>();
    File<BehaviorSpin>();
    return true;
}();

} // namespace

} // namespace Vesk
