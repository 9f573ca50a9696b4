#pragma once

#include <deque>
#include <vector>

#include "core/System.hpp"

namespace Vesk::Interpolate
{

// One timed change. Update advances it by a step and is responsible for moving elapsed on.
class Interpolator
{
public:
    virtual ~Interpolator() = default;
    virtual void Update(float dt) = 0;

    float duration = 0.0f; // seconds
    float elapsed = 0.0f;  // seconds
};

// Place 7 of the engine's systems. Interpolators run in batches: each channel is a queue of batches, the
// front batch of every channel runs each frame and is deleted once all of its members have run their
// duration (an empty batch is done at once). Built with one channel holding one empty batch.
class InterpolationSystem final : public System
{
public:
    // Owns its members.
    using Batch = std::vector<Interpolator*>;
    using Channel = std::deque<Batch>;

    InterpolationSystem();
    // Deletes every interpolator still queued.
    ~InterpolationSystem() override;

    void Init() override {}
    void Update(float dt) override;
    void Shutdown() override {}

    std::vector<Channel> channels;
};

} // namespace Vesk::Interpolate
