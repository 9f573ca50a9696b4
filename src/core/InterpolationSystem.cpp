/*
 * Advances queues of timed changes side by side, one batch at a time in each channel, and frees a
 * batch when its slowest member has finished.
 */
#include "core/InterpolationSystem.hpp"

#include <algorithm>

namespace Vesk::Interpolate
{

InterpolationSystem::InterpolationSystem() { channels.emplace_back().emplace_back(); }

InterpolationSystem::~InterpolationSystem()
{
    for (Channel& channel : channels)
        for (Batch& batch : channel)
            for (Interpolator* member : batch)
                delete member;
}

void InterpolationSystem::Update(float dt)
{
    for (Channel& channel : channels)
    {
        if (channel.empty())
            continue;
        Batch& front = channel.front();
        for (Interpolator* member : front)
            member->Update(dt);
        // Members that finish early are still updated until the longest is done. For an empty
        // batch all_of is true, so the constructor's batch goes at the first Update.
        const bool done = std::all_of(front.begin(), front.end(),
                                      [](const Interpolator* member) { return member->elapsed >= member->duration; });
        if (done)
        {
            for (Interpolator* member : front)
                delete member;
            channel.pop_front();
        }
    }
}

} // namespace Vesk::Interpolate
