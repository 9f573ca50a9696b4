#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace Vesk::SoundLayer
{

// Decoded sound: 16-bit samples, interleaved when there are two channels.
struct SampleData
{
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

// Decodes whole sound files into memory: WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float, plain or
// extensible) and OGG Vorbis (through stb_vorbis), mono or stereo, 1 Hz to 384 kHz. The format is told
// by the data, not by the file name. Safe on any thread; every input is treated as untrusted.
class SoundDecoder
{
public:
    // Result::Ok with out filled; Result::FileNotFound when the file cannot be read; Result::SoundInvalid
    // for anything else that is not a sound this decoder reads (out is left empty then). On a failure why,
    // when not null, says what is wrong in a few words ("OGG: a page is damaged or cut short ..."); it is
    // emptied on success.
    static int DecodeFile(const std::string& path, SampleData& out, std::string* why = nullptr);
    static int DecodeMemory(const unsigned char* data, std::size_t size, SampleData& out, std::string* why = nullptr);
    // The whole of a file: Result::Ok, or Result::FileNotFound with why (as DecodeFile says it).
    static int ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why = nullptr);
    // Whether the bytes begin as an OGG file does.
    static bool IsOgg(const std::vector<unsigned char>& bytes);
};

// Decodes an OGG Vorbis file held in memory a piece at a time, as DecodeMemory would decode it whole:
// the pieces read one after another are exactly its samples. The bytes must outlive the stream. The
// decoder's own memory is a few hundred KiB at most, taken at Open. One thread at a time.
class OggStream
{
public:
    OggStream() = default;
    ~OggStream();
    OggStream(const OggStream&) = delete;
    OggStream& operator=(const OggStream&) = delete;

    // Result::Ok, or Result::SoundInvalid with why (the reasons DecodeMemory gives for OGG data).
    int Open(const unsigned char* data, std::size_t size, std::string* why = nullptr);
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // Up to frames frames into out (interleaved); fewer only at the end of the stream, 0 after it.
    std::size_t Read(std::int16_t* out, std::size_t frames);
    // Back to the first sample; false when the decoder cannot go back.
    bool Rewind();
    // The length the file's last page claims (0 when it claims none); a hint, not a promise.
    std::size_t ClaimedFrames();

private:
    void Close();

    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<char[]> arena_;
    std::size_t arenaSize_ = 0;
    stb_vorbis* vorbis_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
};

} // namespace Vesk::SoundLayer
