/*
 * Runs the low-level sound system: it owns the output device, the decoded sounds and the channels
 * that play them. CreateSound decodes a file into a buffer on the device, and PlaySound starts a
 * Channel whose Voice plays that buffer. Setters mostly just store values; Update then advances
 * each channel's clock and passes gain, pause and place to its voice. Open must come before sounds
 * are created or Update is called. A channel whose sound has ended or been released stays in the
 * list as an empty handle, and its calls answer InvalidHandle.
 */
#include "platform/sound/CoreSystem.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sound/OpenALDevice.hpp"
#include "platform/sound/SoundResult.hpp"
#include "platform/sound/Voice.hpp"

namespace Vesk::SoundLayer
{
namespace
{

// Distances of plain 3D sounds, which carry no distances of their own.
constexpr float SoundMinDistance = 1.0f;
constexpr float SoundMaxDistance = 10000.0f;

bool Finite(float v) { return std::isfinite(v); }

} // namespace

CoreSystem::~CoreSystem() { Close(); }

// Has to be called before Open, which is where the stored rate is used. A rate of 0 is accepted
// and handed on as it is; any other must lie from 8000 to 384000.
int CoreSystem::SetSoftwareFormat(int sampleRate, SpeakerMode speakerMode, int rawSpeakers)
{
    if (Initialised())
        return Result::AlreadyInitialised;
    if (sampleRate < 0 || (sampleRate > 0 && (sampleRate < 8000 || sampleRate > 384000)) || rawSpeakers < 0 ||
        speakerMode < SpeakerMode::Default || speakerMode > SpeakerMode::Stereo)
        return Result::InvalidParameter;
    sampleRate_ = sampleRate;
    return Result::Ok;
}

int CoreSystem::Open(unsigned coreFlags)
{
    if (Initialised())
        return Result::AlreadyInitialised;
    if ((coreFlags & CoreInit::SilentOutput) == 0)
        device_ = OpenALDevice::Open(sampleRate_);
    // Reached with no device either because silence was asked for or because OpenAL gave none.
    // Open therefore still succeeds without audio hardware, and IsSilentOutput is the way to find
    // out.
    if (!device_)
        device_ = std::make_unique<SilentDevice>();
    // A listener set before Open was merely stored, so the new device is given it here.
    device_->SetListener(listener_);
    return Result::Ok;
}

void CoreSystem::Close()
{
    // The order matters: voices are built on a sound's buffer and on the device, and buffers on
    // the device, so users go before what they use.
    channels_.clear();
    sounds_.clear();
    device_.reset();
}

// Takes effect at the next Update. A null attenuation clears the flag, so a point given earlier
// does not stay in force.
void CoreSystem::SetListener(const Attributes3D& listener, const Vector3* attenuation)
{
    listener_ = listener;
    hasAttenuation_ = attenuation != nullptr;
    if (attenuation != nullptr)
        attenuation_ = *attenuation;
}

void CoreSystem::Update(float seconds)
{
    // Uses the device unchecked, so Update may be called only while the system is open.
    device_->SetListener(listener_);
    for (auto& channel : channels_)
    {
        // Step comes first so that a channel ending in this update has already dropped its voice,
        // and Sync then leaves it alone.
        channel->Step(seconds);
        channel->Sync();
    }
}

int CoreSystem::CreateSound(const std::string& path, unsigned mode, const void* extraInfo, Sound** sound)
{
    if (sound == nullptr || extraInfo != nullptr)
        return Result::InvalidParameter;
    if (!Initialised())
        return Result::NotInitialised;
    // Decoding finishes before anything is added, so a file that fails leaves the list and the
    // caller's pointer untouched.
    SampleData data;
    const int decoded = SoundDecoder::DecodeFile(path, data);
    if (decoded != Result::Ok)
        return decoded;
    auto buffer = std::make_unique<SampleBuffer>(*device_, std::move(data));
    // Each sound has its own allocation, so the pointer handed out stays valid while the list
    // grows.
    sounds_.push_back(std::unique_ptr<Sound>(new Sound(*this, mode, std::move(buffer))));
    *sound = sounds_.back().get();
    return Result::Ok;
}

int CoreSystem::PlaySound(Sound* sound, void* channelGroup, bool paused, Channel** channel)
{
    if (sound == nullptr)
        return Result::InvalidHandle;
    if (channel == nullptr || channelGroup != nullptr)
        return Result::InvalidParameter;
    if (!Initialised())
        return Result::NotInitialised;
    // Compares addresses without touching the object, so a pointer to a sound already released can
    // be turned away.
    if (std::none_of(sounds_.begin(), sounds_.end(), [&](const auto& s) { return s.get() == sound; }))
        return Result::InvalidHandle;
    channels_.push_back(std::unique_ptr<Channel>(new Channel(*this, *sound, paused)));
    *channel = channels_.back().get();
    return Result::Ok;
}

int CoreSystem::SetMasterVolume(float volume)
{
    if (!Finite(volume))
        return Result::InvalidParameter;
    // Negative volumes become 0 instead of being refused. Channels pick up the new value in their
    // next Sync.
    masterVolume_ = std::max(volume, 0.0f);
    return Result::Ok;
}

int CoreSystem::GetMasterVolume(float* volume) const
{
    if (volume == nullptr)
        return Result::InvalidParameter;
    *volume = masterVolume_;
    return Result::Ok;
}

int CoreSystem::IsSilentOutput(bool* silent) const
{
    if (silent == nullptr)
        return Result::InvalidParameter;
    if (!Initialised())
        return Result::NotInitialised;
    *silent = device_->IsSilent();
    return Result::Ok;
}

void CoreSystem::ReleaseSound(Sound* sound)
{
    // Channels are ended before the sound is erased, because their voices use its buffer and they
    // hold a pointer to it.
    for (auto& channel : channels_)
        if (channel->sound_ == sound)
            channel->End();
    auto it = std::find_if(sounds_.begin(), sounds_.end(), [&](const auto& s) { return s.get() == sound; });
    if (it != sounds_.end())
        sounds_.erase(it);
}

Sound::Sound(CoreSystem& core, unsigned mode, std::unique_ptr<SampleBuffer> buffer)
    : core_(core), mode_(mode), buffer_(std::move(buffer))
{
}

Sound::~Sound() = default;

int Sound::GetMode(unsigned* mode) const
{
    if (mode == nullptr)
        return Result::InvalidParameter;
    *mode = mode_;
    return Result::Ok;
}

int Sound::GetLength(float* seconds) const
{
    if (seconds == nullptr)
        return Result::InvalidParameter;
    *seconds = static_cast<float>(buffer_->Seconds());
    return Result::Ok;
}

// The caller's pointer is dead on return, and channels that were playing the sound answer
// InvalidHandle from then on.
int Sound::Release()
{
    core_.ReleaseSound(this); // destroys this
    return Result::Ok;
}

Channel::Channel(CoreSystem& core, Sound& sound, bool paused)
    : core_(core), sound_(&sound),
      voice_(std::make_unique<Voice>(core.Device(), *sound.buffer_, (sound.mode_ & SoundMode::LoopNormal) != 0)),
      paused_(paused)
{
}

Channel::~Channel() = default;

// A null sound_ is the mark of an ended channel, which the other methods test before they use the
// voice. Ending twice does no harm.
void Channel::End()
{
    voice_.reset();
    sound_ = nullptr;
}

void Channel::Step(float seconds)
{
    if (sound_ == nullptr || paused_)
        return;
    // Counts playing time only, since a paused channel has returned above. A 2-second one-shot at
    // 1.75 ends on a step of 0.25, or sooner if the device reports its end; a loop runs until its
    // sound is released or the system closes.
    position_ += seconds;
    const bool loop = (sound_->mode_ & SoundMode::LoopNormal) != 0;
    if (!loop && (position_ >= sound_->buffer_->Seconds() || voice_->DeviceEnded()))
        End();
}

void Channel::Sync()
{
    if (sound_ == nullptr)
        return;
    const bool positional = (sound_->mode_ & SoundMode::Mode3D) != 0;
    // The factors multiply: a volume of 0.5 under a master volume of 0.5 gives 0.25, which
    // distance then scales for 3D sounds.
    float gain = volume_ * core_.MasterVolume();
    if (positional)
        gain *= DistanceGain(place_, core_.AttenuationOrigin(), SoundMinDistance, SoundMaxDistance);
    voice_->Sync(gain, paused_, positional, place_);
}

// A paused channel still counts as playing. An ended one is reported by InvalidHandle, with the
// caller's bool left unwritten.
int Channel::IsPlaying(bool* playing) const
{
    if (playing == nullptr)
        return Result::InvalidParameter;
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    *playing = true;
    return Result::Ok;
}

int Channel::SetVolume(float volume)
{
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    if (!Finite(volume))
        return Result::InvalidParameter;
    volume_ = std::max(volume, 0.0f);
    return Result::Ok;
}

int Channel::GetVolume(float* volume) const
{
    if (volume == nullptr)
        return Result::InvalidParameter;
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    *volume = volume_;
    return Result::Ok;
}

int Channel::SetPaused(bool paused)
{
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    paused_ = paused;
    return Result::Ok;
}

int Channel::GetPaused(bool* paused) const
{
    if (paused == nullptr)
        return Result::InvalidParameter;
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    *paused = paused_;
    return Result::Ok;
}

int Channel::Set3DAttributes(const Vector3* position, const Vector3* /*velocity*/)
{
    if (sound_ == nullptr)
        return Result::InvalidHandle;
    if (position != nullptr)
    {
        // All three coordinates are checked before the place is stored, so a bad one leaves the
        // old place whole. A null position also keeps it, and succeeds.
        if (!Finite(position->x) || !Finite(position->y) || !Finite(position->z))
            return Result::InvalidParameter;
        place_ = *position;
    }
    return Result::Ok;
}

} // namespace Vesk::SoundLayer
