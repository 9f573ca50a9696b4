#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/sound/OutputDevice.hpp"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace Vesk::SoundLayer
{

// The OpenAL Soft output: the default device with a context of its own, made current while the device
// lives. OpenAL Soft's own configuration (ALSOFT_DRIVERS, ALSOFT_CONF) chooses the back-end, so a test
// can render into a WAV file. Main thread only; one at a time per process.
class OpenALDevice final : public OutputDevice
{
public:
    // The opened device, or null when none opens (no sound card); sampleRate 0 keeps the device's own.
    static std::unique_ptr<OpenALDevice> Open(int sampleRate);
    ~OpenALDevice() override;

    bool IsSilent() const override { return false; }
    int CreateBuffer(const SampleData& data) override;
    void DestroyBuffer(int buffer) override;
    int AcquireVoice(int buffer, bool loop) override;
    void ReleaseVoice(int voice) override;
    void SetVoice(int voice, float gain, bool positional, const Vector3& position) override;
    void StartVoice(int voice) override;
    void PauseVoice(int voice, bool paused) override;
    bool VoiceEnded(int voice) override;
    void SetListener(const Attributes3D& listener) override;
    int AcquireStreamVoice() override;
    bool QueueChunk(int voice, const std::int16_t* samples, std::size_t frames, int channels, int sampleRate) override;
    int TakePlayedChunks(int voice) override;
    void ClearChunks(int voice) override;
    bool VoiceStopped(int voice) override;

private:
    OpenALDevice(ALCdevice_struct* device, ALCcontext_struct* context) : device_(device), context_(context) {}
    // An idle source or a new one (errors cleared), 0 when OpenAL has none left.
    unsigned TakeSource();

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    // Sources kept for reuse; OpenAL Soft has a fixed number.
    std::vector<unsigned> idleSources_;
    // The sources handed out by AcquireStreamVoice; their queued buffers are theirs to free.
    std::set<unsigned> streamSources_;
};

} // namespace Vesk::SoundLayer
