#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/OutputDevice.hpp"
#include "platform/sound/SoundDecoder.hpp"

namespace Vesk::SoundLayer
{

// OGG sounds whose decoded length is above this many seconds (music and ambience loops) are streamed:
// they keep their file's bytes and are decoded a chunk at a time while they play; every other sound is
// decoded whole into the device.
inline constexpr double StreamAboveSeconds = 5.0;
// A streamed voice keeps this many chunks queued on the device, each this long: a second ahead.
inline constexpr int StreamChunkCount = 4;
inline constexpr double StreamChunkSeconds = 0.25;

// Sound held for playing and its length. A whole sound is copied into the output device at
// construction and its samples are not kept (the silent device keeps none either), so it costs its
// memory once. A streamed sound keeps only its OGG file's bytes; each Voice on it decodes its own way
// through them. Destroy it only after every Voice on it. Main thread only.
class SampleBuffer
{
public:
    SampleBuffer(OutputDevice& device, SampleData data);
    // A streamed sound: the OGG file and what decoding it whole gave (its rate, channels and frames).
    SampleBuffer(OutputDevice& device, std::vector<unsigned char> oggBytes, int sampleRate, int channels,
                 std::size_t frames);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    double Seconds() const { return seconds_; }
    int DeviceBuffer() const { return deviceBuffer_; }
    bool IsMono() const { return mono_; }
    bool Streamed() const { return !oggBytes_.empty(); }
    const std::vector<unsigned char>& OggBytes() const { return oggBytes_; }
    std::size_t FrameCount() const { return frames_; }

    // Whether a sound decoded as streamed: the bytes held and the samples they will give.
    static bool ShouldStream(const std::vector<unsigned char>& bytes, const SampleData& decoded);

private:
    OutputDevice& device_;
    double seconds_;
    bool mono_;
    int deviceBuffer_;
    std::vector<unsigned char> oggBytes_;
    std::size_t frames_ = 0;
};

// The samples of a streamed sound in pieces of any size: read one after another they are the sound's
// samples exactly, and for a looping sound the sound again and again with nothing between. A stream
// that gives other than the sound's frame count (the file broke while it streams) fails: it reads
// nothing more and says why. Main thread only.
class SoundStream
{
public:
    SoundStream(const SampleBuffer& sound, bool loop);

    // Up to frames frames into out; fewer only at the end of a one-shot (0 after it) or on failure.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    // Back to the beginning of the sound.
    void Restart();
    bool Ended() const { return ended_; }
    // Empty unless the stream failed.
    const std::string& Failure() const { return failure_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }

private:
    void Fail(const std::string& why);

    const SampleBuffer& sound_;
    bool loop_;
    OggStream decoder_;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::size_t position_ = 0; // frames into the current pass
    bool ended_ = false;
    std::string failure_;
};

// The device side of one sounding instance or channel. Its owner keeps the time; the voice carries gain,
// placement, pause and restarts to the device at each Sync, and for a streamed sound tops up the chunks
// queued on the device (a stream opens only once a device voice exists). Without a device voice (the
// silent output, or a device out of voices) it does nothing. Main thread only.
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
    // Why a streamed sound stopped sounding (its file broke while it streamed); empty otherwise.
    std::string Failure() const { return stream_ ? stream_->Failure() : std::string(); }

private:
    void TopUp(int chunks);

    OutputDevice& device_;
    const SampleBuffer& buffer_;
    bool loop_;
    int deviceVoice_;
    std::unique_ptr<SoundStream> stream_;
    std::vector<std::int16_t> chunk_;
    int queued_ = 0;
    bool positionalAllowed_; // only mono sound is placed
    bool pendingStart_ = true;
    bool devicePaused_ = false;
};

// Linear fade with distance: 1 up to minDistance, 0 from maxDistance on.
float DistanceGain(const Vector3& source, const Vector3& listener, float minDistance, float maxDistance);

} // namespace Vesk::SoundLayer
