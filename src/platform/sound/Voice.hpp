#pragma once

#include <memory>

#include "platform/sound/OutputDevice.hpp"

namespace Vesk::SoundLayer
{

// Decoded sound held for playing: its copy in the output device and its length. The samples themselves
// go to the device at construction and are not kept (the silent device keeps none either), so a sound
// costs its memory once. Destroy it only after every Voice on it. Main thread only.
class SampleBuffer
{
public:
    SampleBuffer(OutputDevice& device, SampleData data);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    double Seconds() const { return seconds_; }
    int DeviceBuffer() const { return deviceBuffer_; }
    bool IsMono() const { return mono_; }

private:
    OutputDevice& device_;
    double seconds_;
    bool mono_;
    int deviceBuffer_;
};

// The device side of one sounding instance or channel. Its owner keeps the time; the voice carries gain,
// placement, pause and restarts to the device at each Sync. Without a device voice (the silent output,
// or a device out of voices) it does nothing. Main thread only.
class Voice
{
public:
    Voice(OutputDevice& device, const SampleBuffer& buffer, bool loop);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // The sound starts again from its beginning at the next Sync.
    void Restart() { pendingStart_ = true; }
    // Whether the device has played a one-shot to its end (never while a restart is pending or paused).
    bool DeviceEnded();
    void Sync(float gain, bool paused, bool positional, const Vector3& position);

private:
    OutputDevice& device_;
    int deviceVoice_;
    bool positionalAllowed_; // only mono sound is placed
    bool pendingStart_ = true;
    bool devicePaused_ = false;
};

// Linear fade with distance: 1 up to minDistance, 0 from maxDistance on.
float DistanceGain(const Vector3& source, const Vector3& listener, float minDistance, float maxDistance);

} // namespace Vesk::SoundLayer
