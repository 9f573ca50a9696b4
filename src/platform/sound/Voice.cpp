#include "platform/sound/Voice.hpp"

#include <cmath>

namespace Vesk::SoundLayer
{

SampleBuffer::SampleBuffer(OutputDevice& device, SampleData data)
    : device_(device), seconds_(data.Seconds()), mono_(data.channels == 1), deviceBuffer_(device.CreateBuffer(data))
{
}

SampleBuffer::~SampleBuffer() { device_.DestroyBuffer(deviceBuffer_); }

Voice::Voice(OutputDevice& device, const SampleBuffer& buffer, bool loop)
    : device_(device), deviceVoice_(device.AcquireVoice(buffer.DeviceBuffer(), loop)),
      positionalAllowed_(buffer.IsMono())
{
}

Voice::~Voice() { device_.ReleaseVoice(deviceVoice_); }

bool Voice::DeviceEnded()
{
    if (deviceVoice_ == 0 || pendingStart_ || devicePaused_)
        return false;
    return device_.VoiceEnded(deviceVoice_);
}

void Voice::Sync(float gain, bool paused, bool positional, const Vector3& position)
{
    if (deviceVoice_ == 0)
        return;
    device_.SetVoice(deviceVoice_, gain, positional && positionalAllowed_, position);
    if (pendingStart_)
    {
        device_.StartVoice(deviceVoice_);
        pendingStart_ = false;
        devicePaused_ = false;
    }
    if (paused != devicePaused_)
    {
        device_.PauseVoice(deviceVoice_, paused);
        devicePaused_ = paused;
    }
}

float DistanceGain(const Vector3& source, const Vector3& listener, float minDistance, float maxDistance)
{
    const float dx = source.x - listener.x, dy = source.y - listener.y, dz = source.z - listener.z;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(distance > minDistance))
        return 1.0f;
    if (distance >= maxDistance)
        return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

} // namespace Vesk::SoundLayer
