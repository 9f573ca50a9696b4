#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/SoundTypes.hpp"

namespace Vesk::SoundLayer
{

// Where the layer's voices sound. The layer keeps every instance's state by its own clock; a device only
// makes the sound heard, so the silent device below leaves the game's behaviour unchanged. Buffer and
// voice handles are positive; 0 means none. Main thread only.
class OutputDevice
{
public:
    virtual ~OutputDevice() = default;

    virtual bool IsSilent() const = 0;
    // Copies decoded sound into the device; 0 when it cannot.
    virtual int CreateBuffer(const SampleData& data) = 0;
    // Only once no voice plays the buffer any more.
    virtual void DestroyBuffer(int buffer) = 0;
    // A stopped voice on a buffer, 0 when the device has none left (the sound is then not heard).
    virtual int AcquireVoice(int buffer, bool loop) = 0;
    virtual void ReleaseVoice(int voice) = 0;
    // Gain (linear, distance already applied) and placement: a positional voice sits at the position in
    // the listener's space, any other plays centred.
    virtual void SetVoice(int voice, float gain, bool positional, const Vector3& position) = 0;
    // Plays the voice from its beginning.
    virtual void StartVoice(int voice) = 0;
    virtual void PauseVoice(int voice, bool paused) = 0;
    // Whether a started, unpaused, non-looping voice has played to its end.
    virtual bool VoiceEnded(int voice) = 0;
    virtual void SetListener(const Attributes3D& listener) = 0;

    // Streaming: a voice that plays the chunks queued on it one after another, never looping by itself.
    // A stopped voice with an empty queue, 0 when the device has none left. Released with ReleaseVoice,
    // which also frees its chunks.
    virtual int AcquireStreamVoice() = 0;
    // Copies a chunk (16-bit, interleaved, one or two channels) to the end of the voice's queue; false
    // when the device cannot take it.
    virtual bool QueueChunk(int voice, const std::int16_t* samples, std::size_t frames, int channels, int sampleRate) = 0;
    // Removes the chunks the voice has played to their end from its queue, answering how many.
    virtual int TakePlayedChunks(int voice) = 0;
    // Stops the voice and empties its queue.
    virtual void ClearChunks(int voice) = 0;
    // Whether the voice is stopped (never started, played out, or stopped), as opposed to playing or paused.
    virtual bool VoiceStopped(int voice) = 0;
};

// The output used when no device opens: nothing is heard and nothing is held.
class SilentDevice final : public OutputDevice
{
public:
    bool IsSilent() const override { return true; }
    int CreateBuffer(const SampleData&) override { return 0; }
    void DestroyBuffer(int) override {}
    int AcquireVoice(int, bool) override { return 0; }
    void ReleaseVoice(int) override {}
    void SetVoice(int, float, bool, const Vector3&) override {}
    void StartVoice(int) override {}
    void PauseVoice(int, bool) override {}
    bool VoiceEnded(int) override { return false; }
    void SetListener(const Attributes3D&) override {}
    int AcquireStreamVoice() override { return 0; }
    bool QueueChunk(int, const std::int16_t*, std::size_t, int, int) override { return false; }
    int TakePlayedChunks(int) override { return 0; }
    void ClearChunks(int) override {}
    bool VoiceStopped(int) override { return true; }
};

} // namespace Vesk::SoundLayer
