/*
 * Steps particles forward in time and turns their state into a model matrix. Reset puts a particle
 * into its starting state, behaviours then set its rates, and Update applies those rates once per
 * step. ModelMatrix builds the transform from the result. The file also holds the random helpers
 * for colours and coin flips.
 */
#include "render/Particle.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

#include "core/Utilities.hpp"
#include "render/Sequence.hpp"

namespace Vesk
{
namespace
{

constexpr double DegreesToRadians = 3.14159265358979323846 / 180.0;

// RandomFlip's generator, seeded with the time in whole seconds at first use.
std::mt19937& FlipGenerator()
{
    static std::mt19937 generator(static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
    return generator;
}

} // namespace

Particle::Particle(float life, bool flipX, bool flipY, const glm::vec4& color, const glm::vec2& position,
                   const glm::vec2& size, float angleDegrees, float speed, float behaviorInterval, bool uniformSize)
{
    Reset(life, flipX, flipY, color, position, size, angleDegrees, speed, behaviorInterval, uniformSize);
}

void Particle::Reset(float newLife, bool newFlipX, bool newFlipY, const glm::vec4& newColor,
                     const glm::vec2& newPosition, const glm::vec2& newSize, float angleDegrees, float newSpeed,
                     float newBehaviorInterval, bool uniformSize)
{
    spawnPosition = newPosition;
    life = newLife;
    behaviorInterval = newBehaviorInterval;
    flipX = newFlipX;
    flipY = newFlipY;
    color = newColor;
    position = newPosition;
    size = uniformSize ? glm::vec2(newSize.x, newSize.x) : newSize;
    angle = static_cast<float>(angleDegrees * DegreesToRadians);
    speed = newSpeed;
    spin = 0.0f;
    colorRate = glm::vec4(0.0f);
    velocity = glm::vec2(1.0f, 1.0f);
    sizeRate = 0.0f;
    startSize = newSize;
    dirty = true;
    // A reset particle is idle; whoever recycles it has to set alive to start it.
    alive = false;
    held = false;
    holder = Hash_String();
    behaviorTimer = newBehaviorInterval;
}

float Particle::Update(float dt)
{
    if (life < 0.0f)
        alive = false;
    // The timer is rearmed one step after it ran out, so between the two steps behaviours can see
    // it below 0. With an interval of 0.5 and steps of 0.2 it reads 0.3, 0.1, -0.1, then 0.3
    // again.
    if (behaviorTimer < 0.0f)
        behaviorTimer = behaviorInterval;
    if (velocity.x != 0.0f || velocity.y != 0.0f)
    {
        // Velocity is not multiplied by speed, unlike the other rates, because the behaviours have
        // already worked speed into it.
        position += velocity * dt;
        dirty = true;
    }
    // Colour is no part of the matrix, so dirty is not set here.
    if (colorRate.r != 0.0f || colorRate.g != 0.0f || colorRate.b != 0.0f || colorRate.a != 0.0f)
        color = glm::clamp(color + dt * speed * colorRate, glm::vec4(0.0f), glm::vec4(1.0f));
    if (sizeRate != 0.0f)
    {
        const float growth = sizeRate * speed * dt;
        size += glm::vec2(growth, growth);
        dirty = true;
    }
    if (spin != 0.0f)
    {
        angle += spin * speed * dt;
        dirty = true;
    }
    life -= dt;
    behaviorTimer -= dt;
    return life;
}

const glm::mat4& Particle::ModelMatrix()
{
    if (dirty)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
        // A positive angle turns the x axis towards negative y: at 90 degrees a width of 2 gives
        // the column (0, -2). A flip negates its whole column, mirroring the particle along its
        // own axis before the turn.
        model[0] = glm::vec4(size.x * c * fx, -size.x * s * fx, 0.0f, 0.0f);
        model[1] = glm::vec4(size.y * s * fy, size.y * c * fy, 0.0f, 0.0f);
        model[2] = glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
        model[3] = glm::vec4(position.x, position.y, 0.0f, 1.0f);
    }
    return model;
}

ParticleTexture::ParticleTexture(const Sequence* sequence, int frame, float life, bool flipX, bool flipY,
                                 const glm::vec4& color, const glm::vec2& position, const glm::vec2& size,
                                 float angleDegrees, float speed, float behaviorInterval, bool uniformSize)
    : Particle(life, flipX, flipY, color, position, size, angleDegrees, speed, behaviorInterval, uniformSize),
      frame(frame), sequence(sequence)
{
}

float ParticleTexture::Update(float dt)
{
    // A dead particle that is still held keeps its last cell.
    if (alive && sequence && !sequence->Empty() && sequence->frameChanged)
        frame = static_cast<int>(sequence->GetCurrentFrame());
    return Particle::Update(dt);
}

glm::vec4 RandomColor(const glm::vec4& low, const glm::vec4& high)
{
    glm::vec4 result;
    for (int i = 0; i < 4; ++i)
        result[i] = std::clamp(RandomRange(low[i], high[i], true), 0.0f, 1.0f);
    return result;
}

void SeedRandomFlip(std::uint32_t seed) { FlipGenerator().seed(seed); }

int RandomFlip()
{
    std::mt19937& generator = FlipGenerator();
    // generate_canonical with 64 bits of randomness takes two 32-bit outputs.
    const double u = 2.0 * std::generate_canonical<double, 64>(generator);
    // Truncation maps [0, 1) to 0 and the rest to 1: 0.7 gives 0, while 1.3 is capped to 1. The
    // cap also covers a draw rounded up to exactly 1, which would otherwise give 2.
    return static_cast<int>(std::min(u, 1.0));
}

} // namespace Vesk
