/*
 * Plays the layer's sound through OpenAL: a voice handle is an OpenAL source name and a buffer
 * handle an OpenAL buffer name, with 0 for none. Sources come from TakeSource and go back to an
 * idle list through ReleaseVoice, so they are reused until the destructor deletes them. A voice
 * plays either one whole buffer or, for a stream, a queue of chunk buffers made and freed here.
 * OpenAL keeps an error until it is read, so methods clear it before a step whose success they
 * check.
 */
#include "platform/sound/OpenALDevice.hpp"

#include <AL/al.h>
#include <AL/alc.h>

namespace Vesk::SoundLayer
{
namespace
{

// The source's state; unread when OpenAL cannot say (the error is cleared either way).
ALint SourceState(ALuint source, ALint unread)
{
    ALint state = unread;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetError();
    return state;
}

} // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(int sampleRate)
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
        return nullptr;
    ALCint attributes[] = {ALC_FREQUENCY, sampleRate, 0, 0};
    ALCcontext* context = alcCreateContext(device, sampleRate > 0 ? attributes : nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The layer applies distance itself; OpenAL only places the sound.
    alDistanceModel(AL_NONE);
    alGetError();
    return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
}

OpenALDevice::~OpenALDevice()
{
    // ReleaseVoice takes the source out of the set, which ends this loop, and puts it on the idle
    // list, so the next loop deletes it too.
    while (!streamSources_.empty())
        ReleaseVoice(static_cast<int>(*streamSources_.begin()));
    for (unsigned source : idleSources_)
        alDeleteSources(1, &source);
    // A context may not be destroyed while it is current, and the device closes last.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

int OpenALDevice::CreateBuffer(const SampleData& data)
{
    if (data.samples.empty() || (data.channels != 1 && data.channels != 2))
        return 0;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // The size is in bytes: one second of stereo at 44100 Hz is 88200 values, so 176400 bytes.
    // OpenAL copies them, so data need not outlive the call.
    alBufferData(buffer, data.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, data.samples.data(),
                 static_cast<ALsizei>(data.samples.size() * sizeof(data.samples[0])), data.sampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    return static_cast<int>(buffer);
}

void OpenALDevice::DestroyBuffer(int buffer)
{
    if (buffer <= 0)
        return;
    ALuint id = static_cast<ALuint>(buffer);
    // OpenAL refuses to delete a buffer that a source still holds; ReleaseVoice detaches it.
    alDeleteBuffers(1, &id);
}

unsigned OpenALDevice::TakeSource()
{
    alGetError();
    if (!idleSources_.empty())
    {
        const ALuint source = idleSources_.back();
        idleSources_.pop_back();
        return source;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    return alGetError() == AL_NO_ERROR ? source : 0;
}

int OpenALDevice::AcquireVoice(int buffer, bool loop)
{
    if (buffer <= 0)
        return 0;
    const ALuint source = TakeSource();
    if (source == 0)
        return 0;
    // The voice stays at zero gain until SetVoice and does not play before StartVoice.
    alSourcei(source, AL_BUFFER, buffer);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, 0.0f);
    if (alGetError() != AL_NO_ERROR)
    {
        alSourcei(source, AL_BUFFER, 0);
        idleSources_.push_back(source);
        return 0;
    }
    return static_cast<int>(source);
}

void OpenALDevice::ReleaseVoice(int voice)
{
    if (voice <= 0)
        return;
    ALuint source = static_cast<ALuint>(voice);
    // Chunk buffers belong to the device and are freed here; a buffer from CreateBuffer is only
    // detached below and stays valid for other voices.
    if (streamSources_.erase(source) != 0)
        ClearChunks(voice);
    // Stopping comes first: OpenAL rejects a buffer change on a playing or paused source.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alGetError();
    idleSources_.push_back(source);
}

void OpenALDevice::SetVoice(int voice, float gain, bool positional, const Vector3& position)
{
    if (voice <= 0)
        return;
    ALuint source = static_cast<ALuint>(voice);
    alSourcef(source, AL_GAIN, gain);
    if (positional)
    {
        // World coordinates, heard from where SetListener put the listener. OpenAL places mono
        // buffers only; stereo ones play unplaced.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(source, AL_POSITION, position.x, position.y, position.z);
    }
    else
    {
        // A zero offset from the listener itself keeps the sound centred wherever the listener
        // moves.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    alGetError();
}

void OpenALDevice::StartVoice(int voice)
{
    if (voice <= 0)
        return;
    ALuint source = static_cast<ALuint>(voice);
    // Playing a paused source would resume it; the rewind makes it begin at the start.
    alSourceRewind(source);
    alSourcePlay(source);
    alGetError();
}

void OpenALDevice::PauseVoice(int voice, bool paused)
{
    if (voice <= 0)
        return;
    ALuint source = static_cast<ALuint>(voice);
    // Resuming touches only a paused source, because playing a stopped or fresh one would start it
    // from the beginning. An unreadable state counts as stopped, so it starts nothing.
    if (paused)
        alSourcePause(source);
    else if (SourceState(source, AL_STOPPED) == AL_PAUSED)
        alSourcePlay(source);
    alGetError();
}

bool OpenALDevice::VoiceEnded(int voice)
{
    if (voice <= 0)
        return false;
    // An unreadable state counts as playing, so an error does not end a sound early. A voice not
    // yet started is in the initial state and has not ended.
    return SourceState(static_cast<ALuint>(voice), AL_PLAYING) == AL_STOPPED;
}

int OpenALDevice::AcquireStreamVoice()
{
    const ALuint source = TakeSource();
    if (source == 0)
        return 0;
    // A source with a buffer set directly refuses queued ones, and a looping source does not
    // report chunks as played.
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, 0.0f);
    if (alGetError() != AL_NO_ERROR)
    {
        idleSources_.push_back(source);
        return 0;
    }
    streamSources_.insert(source);
    return static_cast<int>(source);
}

bool OpenALDevice::QueueChunk(int voice, const std::int16_t* samples, std::size_t frames, int channels, int sampleRate)
{
    if (voice <= 0 || frames == 0 || (channels != 1 && channels != 2) || sampleRate <= 0)
        return false;
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples,
                 static_cast<ALsizei>(frames * static_cast<std::size_t>(channels) * sizeof(std::int16_t)), sampleRate);
    ALuint source = static_cast<ALuint>(voice);
    if (alGetError() == AL_NO_ERROR)
    {
        alSourceQueueBuffers(source, 1, &buffer);
        if (alGetError() == AL_NO_ERROR)
            return true;
    }
    // Reached when filling or queueing failed; the buffer is on no queue, so it can be deleted at
    // once.
    alDeleteBuffers(1, &buffer);
    alGetError();
    return false;
}

int OpenALDevice::TakePlayedChunks(int voice)
{
    if (voice <= 0)
        return 0;
    ALuint source = static_cast<ALuint>(voice);
    alGetError();
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    if (alGetError() != AL_NO_ERROR || played <= 0)
        return 0;
    std::vector<ALuint> buffers(static_cast<std::size_t>(played));
    // Only played chunks come off, from the front. StartVoice plays the queue from its first
    // chunk, so played chunks left on it would be heard again.
    alSourceUnqueueBuffers(source, played, buffers.data());
    if (alGetError() != AL_NO_ERROR)
        return 0;
    alDeleteBuffers(played, buffers.data());
    alGetError();
    return played;
}

void OpenALDevice::ClearChunks(int voice)
{
    if (voice <= 0)
        return;
    ALuint source = static_cast<ALuint>(voice);
    // A stopped source has played every chunk of its queue, so all of them come off.
    alSourceStop(source);
    alGetError();
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (alGetError() == AL_NO_ERROR && queued > 0)
    {
        std::vector<ALuint> buffers(static_cast<std::size_t>(queued));
        alSourceUnqueueBuffers(source, queued, buffers.data());
        if (alGetError() == AL_NO_ERROR)
            alDeleteBuffers(queued, buffers.data());
    }
    // Back to the initial state, which VoiceStopped counts as stopped and VoiceEnded does not.
    alSourceRewind(source);
    alGetError();
}

bool OpenALDevice::VoiceStopped(int voice)
{
    if (voice <= 0)
        return true;
    // Unlike in VoiceEnded, an unreadable state counts as stopped here.
    const ALint state = SourceState(static_cast<ALuint>(voice), AL_STOPPED);
    return state == AL_STOPPED || state == AL_INITIAL;
}

void OpenALDevice::SetListener(const Attributes3D& listener)
{
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, listener.position.z);
    alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, listener.velocity.z);
    const ALfloat orientation[6] = {listener.forward.x, listener.forward.y, listener.forward.z,
                                    listener.up.x,      listener.up.y,      listener.up.z};
    alListenerfv(AL_ORIENTATION, orientation);
    alGetError();
}

} // namespace Vesk::SoundLayer
