/*
 * Plays a sound on a device voice, either from one whole device buffer or as a queue of decoded
 * chunks. Each streamed Voice opens its own SoundStream over the OGG bytes its SampleBuffer holds,
 * so two plays keep separate positions. Restart only sets a flag; the next Sync carries out the
 * start, refills the queue and passes on a change of pause. A decoding failure is kept in the
 * stream as text and ends it for good.
 */
#include "platform/sound/Voice.hpp"

#include <algorithm>
#include <cmath>

#include "platform/sound/SoundResult.hpp"

namespace Vesk::SoundLayer
{

SampleBuffer::SampleBuffer(OutputDevice& device, SampleData data)
    : device_(device), seconds_(data.Seconds()), mono_(data.channels == 1), deviceBuffer_(device.CreateBuffer(data))
{
}

SampleBuffer::SampleBuffer(OutputDevice& device, std::vector<unsigned char> oggBytes, int sampleRate, int channels,
                           std::size_t frames)
    : device_(device), seconds_(sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0), mono_(channels == 1),
      deviceBuffer_(0), oggBytes_(std::move(oggBytes)), frames_(frames)
{
}

SampleBuffer::~SampleBuffer() { device_.DestroyBuffer(deviceBuffer_); }

bool SampleBuffer::ShouldStream(const std::vector<unsigned char>& bytes, const SampleData& decoded)
{
    return SoundDecoder::IsOgg(bytes) && decoded.Seconds() > StreamAboveSeconds;
}

// ---- SoundStream

SoundStream::SoundStream(const SampleBuffer& sound, bool loop) : sound_(sound), loop_(loop)
{
    std::string why;
    const std::vector<unsigned char>& bytes = sound.OggBytes();
    if (decoder_.Open(bytes.data(), bytes.size(), &why) != Result::Ok)
    {
        Fail(why);
        return;
    }
    channels_ = decoder_.Channels();
    sampleRate_ = decoder_.SampleRate();
    // A looping sound of no frames would make Read finish and rewind empty passes without ever
    // filling its output, so it fails at once.
    if (sound.FrameCount() == 0)
        Fail("OGG: the stream holds no samples");
}

void SoundStream::Fail(const std::string& why)
{
    failure_ = why;
    ended_ = true;
}

void SoundStream::Restart()
{
    if (!failure_.empty())
        return;
    ended_ = false;
    // At position 0 the decoder already stands at the start, either just opened or just rewound by
    // Read.
    if (position_ != 0)
    {
        position_ = 0;
        if (!decoder_.Rewind())
            Fail("OGG: the stream cannot be read again from its start");
    }
}

std::size_t SoundStream::Read(std::int16_t* out, std::size_t frames)
{
    const std::size_t total = sound_.FrameCount();
    std::size_t done = 0;
    while (done < frames && !ended_)
    {
        // The request stops at the end of the pass. With 100 frames in all, position 90 and 30
        // wanted, a loop takes 10, rewinds and takes 20 more; a one-shot returns 10.
        const std::size_t want = std::min(frames - done, total - position_);
        const std::size_t got = want > 0 ? decoder_.Read(out + done * static_cast<std::size_t>(channels_), want) : 0;
        done += got;
        position_ += got;
        if (position_ < total)
        {
            // A short read is normal and is asked for again; only a read of nothing before the
            // last frame is a break.
            if (got == 0)
                Fail("OGG: the stream breaks off after " + std::to_string(position_) + " of its " +
                     std::to_string(total) + " frames");
            continue;
        }
        // A pass is complete; the decoder gives nothing past the sound's end, so the next pass starts
        // with the sound's first sample.
        if (!loop_)
        {
            ended_ = true;
            break;
        }
        position_ = 0;
        if (!decoder_.Rewind())
            Fail("OGG: the stream cannot be read again from its start");
    }
    return done;
}

// ---- Voice

Voice::Voice(OutputDevice& device, const SampleBuffer& buffer, bool loop)
    : device_(device), buffer_(buffer), loop_(loop),
      deviceVoice_(buffer.Streamed() ? device.AcquireStreamVoice() : device.AcquireVoice(buffer.DeviceBuffer(), loop)),
      positionalAllowed_(buffer.IsMono())
{
}

Voice::~Voice() { device_.ReleaseVoice(deviceVoice_); }

bool Voice::DeviceEnded()
{
    if (deviceVoice_ == 0 || pendingStart_ || devicePaused_)
        return false;
    // A stopped voice may only have run out of queued chunks, so a stream must also have read its
    // last frame.
    if (stream_)
        return stream_->Ended() && device_.VoiceStopped(deviceVoice_);
    return device_.VoiceEnded(deviceVoice_);
}

void Voice::TopUp(int chunks)
{
    // At 44100 frames a second a chunk is 11025 frames. The minimum of 1 covers the rate 0 of a
    // stream that failed to open.
    const std::size_t chunkFrames =
        std::max<std::size_t>(1, static_cast<std::size_t>(stream_->SampleRate() * StreamChunkSeconds));
    chunk_.resize(chunkFrames * static_cast<std::size_t>(stream_->Channels()));
    for (int i = 0; i < chunks && !stream_->Ended(); ++i)
    {
        const std::size_t frames = stream_->Read(chunk_.data(), chunkFrames);
        if (!stream_->Failure().empty())
        {
            // A failed stream drops its queued chunks and the partly read one. With queued_ at 0,
            // the refill path in Sync does not start the stopped voice again.
            device_.ClearChunks(deviceVoice_);
            queued_ = 0;
            return;
        }
        if (frames == 0 ||
            !device_.QueueChunk(deviceVoice_, chunk_.data(), frames, stream_->Channels(), stream_->SampleRate()))
            return;
        ++queued_;
    }
}

void Voice::Sync(float gain, bool paused, bool positional, const Vector3& position)
{
    if (deviceVoice_ == 0)
        return;
    device_.SetVoice(deviceVoice_, gain, positional && positionalAllowed_, position);
    if (pendingStart_)
    {
        if (buffer_.Streamed())
        {
            if (!stream_)
                stream_ = std::make_unique<SoundStream>(buffer_, loop_);
            device_.ClearChunks(deviceVoice_);
            queued_ = 0;
            stream_->Restart();
            TopUp(StreamChunkCount);
        }
        device_.StartVoice(deviceVoice_);
        pendingStart_ = false;
        // A start counts as unpaused, so a voice started while its owner is paused is paused by
        // the comparison below in the same Sync.
        devicePaused_ = false;
    }
    else if (stream_)
    {
        queued_ -= device_.TakePlayedChunks(deviceVoice_);
        TopUp(StreamChunkCount - queued_);
        // A frame long enough to play out the whole queue stops the device voice; it goes on with what
        // is queued now.
        if (!devicePaused_ && queued_ > 0 && device_.VoiceStopped(deviceVoice_))
            device_.StartVoice(deviceVoice_);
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
    // With limits 2 and 10, a distance of 4 gives 1 - 2 / 8 = 0.75. Equal limits never reach the
    // division, as one of the two tests returns first.
    if (!(distance > minDistance))
        return 1.0f;
    if (distance >= maxDistance)
        return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

} // namespace Vesk::SoundLayer
