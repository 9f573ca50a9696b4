#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
};

} // namespace Vesk::SoundLayer
