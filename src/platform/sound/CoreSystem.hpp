#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/sound/OutputDevice.hpp"
#include "platform/sound/SoundTypes.hpp"

namespace Vesk::SoundLayer
{

class Channel;
class SampleBuffer;
class Sound;
class StudioSystem;
class Voice;

// The core of the layer: the output device, plain sounds and the channels that play them, the listener
// and the master volume. Owned by its StudioSystem (StudioSystem::GetCoreSystem) and valid until that
// is released. Every operation answers a Result code. Main thread only.
class CoreSystem
{
public:
    ~CoreSystem();
    CoreSystem(const CoreSystem&) = delete;
    CoreSystem& operator=(const CoreSystem&) = delete;

    // Output format for the device; only before the studio system is initialised (AlreadyInitialised
    // after). sampleRate 0 keeps the device's own rate; the speaker layout is the device's to choose.
    int SetSoftwareFormat(int sampleRate, SpeakerMode speakerMode, int rawSpeakers);

    // Decodes a WAV or OGG file into a new sound (SoundMode bits; extraInfo must be null). The sound
    // belongs to this system until Sound::Release or the system's release.
    int CreateSound(const std::string& path, unsigned mode, const void* extraInfo, Sound** sound);
    // Plays a sound once from its start on a new channel (channelGroup must be null). The channel starts
    // sounding at the next update unless paused. The handle stays valid memory until the system is
    // released; once the sound has ended (or been released) the channel answers InvalidHandle.
    int PlaySound(Sound* sound, void* channelGroup, bool paused, Channel** channel);

    // Multiplies the gain of every event instance and every channel, including those made later and
    // volumes set later. Linear, >= 0 (negative values count as 0), 1 at start.
    int SetMasterVolume(float volume);
    int GetMasterVolume(float* volume) const;

    // Whether the output is the silent one (no device opened, or CoreInit::SilentOutput).
    int IsSilentOutput(bool* silent) const;

    // For the layer's own classes.
    OutputDevice& Device() { return *device_; }
    const Attributes3D& Listener() const { return listener_; }
    const Vector3& AttenuationOrigin() const { return hasAttenuation_ ? attenuation_ : listener_.position; }
    float MasterVolume() const { return masterVolume_; }
    bool Initialised() const { return device_ != nullptr; }

private:
    friend class StudioSystem;
    friend class Sound;
    CoreSystem() = default;

    int Open(unsigned coreFlags);
    void SetListener(const Attributes3D& listener, const Vector3* attenuation);
    void Update(float seconds);
    void Close();
    void ReleaseSound(Sound* sound);

    // Declared first so that it outlives the buffers and voices below.
    std::unique_ptr<OutputDevice> device_;
    std::vector<std::unique_ptr<Sound>> sounds_;
    std::vector<std::unique_ptr<Channel>> channels_;
    Attributes3D listener_;
    Vector3 attenuation_;
    bool hasAttenuation_ = false;
    float masterVolume_ = 1.0f;
    int sampleRate_ = 0;
};

// A decoded plain sound. Owned by its CoreSystem; the handle is invalid after Release.
class Sound
{
public:
    ~Sound();
    int GetMode(unsigned* mode) const;
    int GetLength(float* seconds) const;
    // Ends every channel that plays it, then frees it.
    int Release();

private:
    friend class CoreSystem;
    friend class Channel;
    Sound(CoreSystem& core, unsigned mode, std::unique_ptr<SampleBuffer> buffer);

    CoreSystem& core_;
    unsigned mode_;
    std::unique_ptr<SampleBuffer> buffer_;
};

// One play of a sound. Owned by its CoreSystem (see CoreSystem::PlaySound).
class Channel
{
public:
    ~Channel();
    // Ok with true while the sound plays (paused or not); InvalidHandle once it has ended.
    int IsPlaying(bool* playing) const;
    int SetVolume(float volume);
    int GetVolume(float* volume) const;
    int SetPaused(bool paused);
    int GetPaused(bool* paused) const;
    // Place of a 3D sound; velocity may be null (it is not used).
    int Set3DAttributes(const Vector3* position, const Vector3* velocity);

private:
    friend class CoreSystem;
    friend class Sound;
    Channel(CoreSystem& core, Sound& sound, bool paused);
    void Step(float seconds);
    void Sync();
    void End();

    CoreSystem& core_;
    Sound* sound_;
    std::unique_ptr<Voice> voice_;
    double position_ = 0.0;
    float volume_ = 1.0f;
    bool paused_;
    Vector3 place_;
};

} // namespace Vesk::SoundLayer
