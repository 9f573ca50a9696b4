#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/Hash_String.hpp"

namespace Vesk
{

class Sequence;

// One particle of an emitter's pool: a plain record that ages, moves and changes colour, size and angle
// by its rates every step. Particle managers own their particles; behaviours write their fields; the
// sprite batch reads them (and rebuilds `model`). Idle particles (neither alive nor held) are neither
// updated nor drawn. Main thread only.
class Particle
{
public:
    // angleDegrees is stored in radians; with uniformSize the height is set to the width (startSize keeps
    // the drawn height).
    Particle(float life, bool flipX, bool flipY, const glm::vec4& color, const glm::vec2& position,
             const glm::vec2& size, float angleDegrees, float speed, float behaviorInterval, bool uniformSize);
    virtual ~Particle() = default;

    // One integration step; answers the life left. A particle whose life is already below 0 stops being
    // alive first, so it lives one step past the step in which its life ran out.
    virtual float Update(float dt);
    // The sheet cell to draw: 0 for untextured particles.
    virtual int GetFrame() const { return 0; }

    // Every field back to its state at creation with these values (what recycling a particle does).
    void Reset(float newLife, bool newFlipX, bool newFlipY, const glm::vec4& newColor, const glm::vec2& newPosition,
               const glm::vec2& newSize, float angleDegrees, float newSpeed, float newBehaviorInterval,
               bool uniformSize);
    // The model matrix from position, size, angle and flips, rebuilt while dirty.
    const glm::mat4& ModelMatrix();

    glm::vec2 spawnPosition{0.0f};
    float life = 0.0f;
    float behaviorInterval = 0.0f;
    bool flipX = false;
    bool flipY = false;
    glm::vec4 color{1.0f};
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    float angle = 0.0f;
    float speed = 0.0f;
    float spin = 0.0f;
    glm::vec4 colorRate{0.0f};
    glm::vec2 velocity{1.0f, 1.0f};
    float sizeRate = 0.0f;
    glm::vec2 startSize{0.0f};
    glm::mat4 model{1.0f};
    bool dirty = true;
    bool alive = false;
    bool held = false;
    Hash_String holder;
    float behaviorTimer = 0.0f;
};

// A particle drawn as a cell of a texture sheet; all particles of one manager follow the manager's shared
// Sequence (not owned) once it moves.
class ParticleTexture : public Particle
{
public:
    // frame: the start cell (the manager passes its StartFrame or the Sequence's first "Frame").
    ParticleTexture(const Sequence* sequence, int frame, float life, bool flipX, bool flipY, const glm::vec4& color,
                    const glm::vec2& position, const glm::vec2& size, float angleDegrees, float speed,
                    float behaviorInterval, bool uniformSize);

    // Takes the Sequence's current cell when alive and the Sequence changed frame, then the particle step.
    float Update(float dt) override;
    int GetFrame() const override { return frame; }

    int frame = 0;
    const Sequence* sequence = nullptr;
};

// For R, G, B and A in order an inclusive RandomRange between the channels, clamped to [0, 1].
glm::vec4 RandomColor(const glm::vec4& low, const glm::vec4& high);
// 0 or 1 with equal chance, from a Mersenne Twister of its own seeded with the time in seconds at first
// use. Main thread only.
int RandomFlip();
// Restarts RandomFlip's generator from the seed, so that the flips after it are the same in every run
// (tests do; the game keeps the clock's seed). Main thread only.
void SeedRandomFlip(std::uint32_t seed);

} // namespace Vesk
