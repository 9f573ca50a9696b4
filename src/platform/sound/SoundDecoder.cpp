/*
 * Turns WAV and OGG Vorbis data into interleaved 16-bit samples of one or two channels, or answers
 * a result code and, on request, a reason in words. DecodeFile loads the whole file and hands it
 * to DecodeMemory, which picks the decoder by the first four bytes. WAV chunks are read and
 * converted directly; OGG data goes through an OggStream, which checks the pages, opens stb_vorbis
 * in memory of its own and then yields frames in pieces. An OggStream reads the caller's bytes in
 * place, so they must stay alive and unchanged while it is open.
 */
#include "platform/sound/SoundDecoder.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "platform/files/ReadFailure.hpp"
#include "platform/sound/SoundResult.hpp"

namespace Vesk::SoundLayer
{
namespace
{

// Shared by both formats; it also ensures that an accepted rate fits the int it is cast to.
constexpr int MaxSampleRate = 384000;

// Refuses the data, saying why when the caller asked.
int Refuse(std::string* why, const std::string& reason)
{
    if (why)
        *why = reason;
    return Result::SoundInvalid;
}

std::uint32_t ReadU32(const unsigned char* p)
{
    // Built byte by byte, so neither the machine's byte order nor the alignment of p matters: 44
    // AC 00 00 in hex gives 44100.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadU16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int16_t FloatToS16(float v)
{
    // NaN is the one value unequal to itself. It would pass both clamps below, and converting it
    // to an integer is undefined.
    if (!(v == v))
        return 0;
    if (v > 1.0f)
        v = 1.0f;
    if (v < -1.0f)
        v = -1.0f;
    // The fraction is cut off: 0.5 becomes 16383, and the limits 1 and -1 become 32767 and -32767.
    return static_cast<std::int16_t>(v * 32767.0f);
}

int DecodeWav(const unsigned char* data, std::size_t size, SampleData& out, std::string* why)
{
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Refuse(why, "a RIFF file that is not WAVE data");

    bool haveFormat = false;
    unsigned format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;

    std::size_t at = 12;
    // Room for the eight header bytes is checked first, so the subtraction for available below
    // cannot wrap around.
    while (at + 8 <= size)
    {
        const unsigned char* chunk = data + at;
        const std::uint32_t chunkSize = ReadU32(chunk + 4);
        const std::size_t bodyAt = at + 8;
        // A data chunk cut short (a file truncated while written) still holds what is there.
        const std::size_t available = size - bodyAt;
        const std::size_t body = chunkSize < available ? chunkSize : available;
        if (std::memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields read below end at byte 15 of the chunk's body.
            if (body < 16)
                return Refuse(why, "WAV: the \"fmt \" chunk is cut short");
            const unsigned char* f = data + bodyAt;
            format = ReadU16(f);
            channels = ReadU16(f + 2);
            rate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bits = ReadU16(f + 14);
            if (format == 0xFFFE)
            {
                // Extensible: the real format is the first two bytes of the sub-format GUID.
                if (body < 40)
                    return Refuse(why, "WAV: the extensible \"fmt \" chunk is cut short");
                format = ReadU16(f + 24);
            }
            haveFormat = true;
        }
        else if (std::memcmp(chunk, "data", 4) == 0 && samples == nullptr)
        {
            // Only the first data chunk counts. Its place is just noted, because the samples
            // cannot be converted until the format is known and the "fmt " chunk may come later.
            samples = data + bodyAt;
            sampleBytes = body;
        }
        // Chunks are padded to an even size.
        const std::size_t advance = 8 + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
        // Compared with what is left rather than added first, so at never passes size. A chunk of
        // 5 bytes advances 14: 8 for the header, 5 and 1 of padding. One that claims more than the
        // file holds ends the walk, keeping what was found so far.
        if (advance > size - at)
            break;
        at += advance;
    }

    if (!haveFormat)
        return Refuse(why, "WAV: no \"fmt \" chunk");
    if (samples == nullptr)
        return Refuse(why, "WAV: no \"data\" chunk");
    if (channels < 1 || channels > 2)
        return Refuse(why, "WAV: " + std::to_string(channels) + " channels (1 or 2 are read)");
    if (rate < 1 || rate > static_cast<std::uint32_t>(MaxSampleRate))
        return Refuse(why, "WAV: a sample rate of " + std::to_string(rate) + " Hz (1 to 384000 are read)");
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool ieee = format == 3 && bits == 32;
    if (!pcm && !ieee)
        return Refuse(why, "WAV: format " + std::to_string(format) + " with " + std::to_string(bits) +
                               " bits (PCM of 8, 16, 24 or 32 bits and 32-bit float are read)");
    const unsigned bytesPerSample = bits / 8;
    // The block size is one sample for each channel, 4 bytes for 16-bit stereo. Since the bits and
    // channels are already checked, a match also means that the division below is not by zero.
    if (blockAlign != bytesPerSample * channels)
        return Refuse(why, "WAV: a block size of " + std::to_string(blockAlign) + " bytes does not fit the format");

    // Only whole blocks count: 10 bytes of 16-bit stereo give 2 blocks, so 4 values, and the last
    // 2 bytes are dropped. An empty data chunk gives Ok with no samples, whereas DecodeOgg refuses
    // an empty stream.
    const std::size_t count = (sampleBytes / blockAlign) * channels;
    out.samples.resize(count);
    const unsigned char* p = samples;
    for (std::size_t i = 0; i < count; ++i, p += bytesPerSample)
    {
        // Eight-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768 and 255
        // becomes 32512. The wider integer formats are signed and little-endian; they keep their
        // top two bytes, so the 24-bit value 0x123456 becomes 0x1234.
        std::int16_t v = 0;
        if (ieee)
        {
            float f;
            std::uint32_t u = ReadU32(p);
            std::memcpy(&f, &u, sizeof f);
            v = FloatToS16(f);
        }
        else if (bits == 8)
            v = static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        else if (bits == 16)
            v = static_cast<std::int16_t>(ReadU16(p));
        else if (bits == 24)
            v = static_cast<std::int16_t>(p[1] | (p[2] << 8));
        else
            v = static_cast<std::int16_t>(p[2] | (p[3] << 8));
        out.samples[i] = v;
    }
    out.sampleRate = static_cast<int>(rate);
    out.channels = static_cast<int>(channels);
    return Result::Ok;
}

// The largest arena an OGG file's decoder gets.
constexpr std::size_t MaxDecoderArena = 64u * 1024u * 1024u;
// Vorbis at its lowest rates packs a little over a hundred frames into a byte; a claimed length beyond
// this many is not reserved ahead.
constexpr std::size_t MaxReservedFramesPerByte = 256;

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, no reflection, initial value 0, over the
// whole page with its checksum field taken as zero.
std::uint32_t OggChecksum(const unsigned char* page, std::size_t size)
{
    // Built once, on the first call. Each entry is the checksum of a single byte, so the loop
    // below takes whole bytes instead of bits; entry 1, for example, is the polynomial itself.
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i)
        {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
            entries[i] = r;
        }
        return entries;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
    }
    return crc;
}

// Whether the data is a run of whole Ogg pages, each with its checksum right. stb_vorbis skips the
// checksums and can write out of bounds on damaged headers, so a damaged or cut file never reaches it.
bool OggPagesIntact(const unsigned char* data, std::size_t size)
{
    constexpr std::size_t HeaderSize = 27;
    std::size_t at = 0;
    while (at < size)
    {
        // The size test comes first, so the fixed header can be read. Byte 4 is the version of the
        // page format, and 0 is the one accepted.
        if (size - at < HeaderSize || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0)
            return false;
        const std::size_t segments = data[at + 26];
        if (size - at - HeaderSize < segments)
            return false;
        // The segment table holds one length of 0 to 255 for each segment, so a page is at most 27
        // + 255 + 255 * 255 = 65307 bytes long.
        std::size_t length = HeaderSize + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += data[at + HeaderSize + i];
        if (size - at < length)
            return false;
        const std::uint32_t stored = static_cast<std::uint32_t>(data[at + 22]) |
                                     static_cast<std::uint32_t>(data[at + 23]) << 8 |
                                     static_cast<std::uint32_t>(data[at + 24]) << 16 |
                                     static_cast<std::uint32_t>(data[at + 25]) << 24;
        if (OggChecksum(data + at, length) != stored)
            return false;
        at += length;
    }
    // Empty data never enters the loop and is not a valid run of pages.
    return at > 0;
}

int DecodeOgg(const unsigned char* data, std::size_t size, SampleData& out, std::string* why)
{
    OggStream stream;
    const int opened = stream.Open(data, size, why);
    if (opened != Result::Ok)
        return opened;
    const int channels = stream.Channels();
    std::vector<std::int16_t> samples;
    // The length the last page claims, when it is plausible for the file's size: growing by doubling
    // would hold up to twice the sound while it decodes.
    const std::size_t claimed = stream.ClaimedFrames();
    // The claim only decides what is reserved; the frames that Read delivers set the real length.
    // A file of 1000 bytes may reserve up to 256000 frames, and beyond that the vector grows as it
    // fills.
    if (claimed > 0 && claimed <= MaxReservedFramesPerByte * size)
        samples.reserve(claimed * static_cast<std::size_t>(channels));
    short buffer[4096];
    // The buffer counts single values: it holds 4096 mono frames or 2048 stereo ones.
    const std::size_t bufferFrames = 4096 / static_cast<std::size_t>(channels);
    for (;;)
    {
        const std::size_t frames = stream.Read(buffer, bufferFrames);
        if (frames == 0)
            break;
        samples.insert(samples.end(), buffer, buffer + frames * static_cast<std::size_t>(channels));
    }
    if (samples.empty())
        return Refuse(why, "OGG: the stream holds no samples");
    // Asks to give back the surplus when the claim was too high or the vector grew past its need.
    samples.shrink_to_fit();
    out.samples = std::move(samples);
    out.sampleRate = stream.SampleRate();
    out.channels = channels;
    return Result::Ok;
}

} // namespace

int SoundDecoder::DecodeMemory(const unsigned char* data, std::size_t size, SampleData& out, std::string* why)
{
    out = SampleData{};
    if (why)
        why->clear();
    // Both signatures below compare four bytes, so shorter data has to stop here.
    if (data == nullptr || size < 4)
        return Refuse(why, size == 0 ? "the file is empty" : "the file is too short for a sound");
    int result = Result::SoundInvalid;
    if (std::memcmp(data, "RIFF", 4) == 0)
        result = DecodeWav(data, size, out, why);
    else if (std::memcmp(data, "OggS", 4) == 0)
        result = DecodeOgg(data, size, out, why);
    else
        result = Refuse(why, "neither a WAV nor an OGG file");
    // On failure the caller gets an empty result, whatever a decoder had already written.
    if (result != Result::Ok)
        out = SampleData{};
    return result;
}

int SoundDecoder::DecodeFile(const std::string& path, SampleData& out, std::string* why)
{
    out = SampleData{};
    std::vector<unsigned char> bytes;
    const int read = ReadFile(path, bytes, why);
    if (read != Result::Ok)
        return read;
    // The file's bytes last only until this returns, which is enough because both decoders write
    // their samples into out's own storage.
    return DecodeMemory(bytes.data(), bytes.size(), out, why);
}

bool SoundDecoder::IsOgg(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

int SoundDecoder::ReadFile(const std::string& path, std::vector<unsigned char>& bytes, std::string* why)
{
    bytes.clear();
    if (why)
        why->clear();
    const std::string unreadable = Platform::WhyUnreadable(path);
    if (!unreadable.empty())
    {
        if (why)
            *why = unreadable;
        return Result::FileNotFound;
    }
    // The file can still fail to open after the check above, so the stream is tested again below.
    std::ifstream file(path, std::ios::binary);
    if (file.is_open())
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad())
    {
        if (why)
            *why = "it cannot be read";
        return Result::FileNotFound;
    }
    return Result::Ok;
}

// ---- OggStream

OggStream::~OggStream() { Close(); }

void OggStream::Close()
{
    // The decoder's own state lives inside arena_, so it must be closed before the arena is freed
    // or replaced. Open and its refusal path below keep that order.
    if (vorbis_ != nullptr)
        stb_vorbis_close(vorbis_);
    vorbis_ = nullptr;
}

int OggStream::Open(const unsigned char* data, std::size_t size, std::string* why)
{
    Close();
    arena_.reset();
    channels_ = sampleRate_ = 0;
    data_ = data;
    size_ = size;
    // stb_vorbis takes the length as an int.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Refuse(why, "OGG: the file is too large");
    if (!OggPagesIntact(data, size))
        return Refuse(why, "OGG: a page is damaged or cut short (its checksum or length is wrong)");
    // Every allocation of the decoder comes from an arena we own: stb_vorbis leaks on some corrupt
    // headers when it allocates for itself. The arena grows until the file fits (or is refused); it is
    // left uninitialised so that only the part the decoder touches becomes resident.
    arenaSize_ = 256 * 1024;
    int openError = 0;
    for (;;)
    {
        // Each try starts over in a new arena, four times the size of the last: 256 KB, 1, 4, 16
        // and at most 64 MB. Replacing the old one is possible because a failed open leaves no
        // decoder that points into it.
        arena_ = std::make_unique_for_overwrite<char[]>(arenaSize_);
        openError = 0;
        stb_vorbis_alloc alloc{arena_.get(), static_cast<int>(arenaSize_)};
        vorbis_ = stb_vorbis_open_memory(data, static_cast<int>(size), &openError, &alloc);
        // Only a lack of memory is worth another try; a larger arena does not help with other
        // errors.
        if (vorbis_ || openError != VORBIS_outofmem || arenaSize_ >= MaxDecoderArena)
            break;
        arenaSize_ *= 4;
    }
    if (vorbis_ == nullptr)
    {
        arena_.reset();
        return Refuse(why, "OGG: not a Vorbis stream this decoder reads (stb_vorbis error " + std::to_string(openError) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis_);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1 ||
        info.sample_rate > static_cast<unsigned>(MaxSampleRate))
    {
        Close();
        arena_.reset();
        return Refuse(why, "OGG: " + std::to_string(info.channels) + " channels at " + std::to_string(info.sample_rate) +
                               " Hz (1 or 2 channels, 1 to 384000 Hz are read)");
    }
    // Set only once the stream is accepted, so after a refusal both stay 0 and Read delivers
    // nothing.
    channels_ = info.channels;
    sampleRate_ = static_cast<int>(info.sample_rate);
    return Result::Ok;
}

std::size_t OggStream::ClaimedFrames()
{
    // Counted in frames, not single values: two seconds at 48000 Hz are 96000 whether mono or
    // stereo.
    return vorbis_ != nullptr ? stb_vorbis_stream_length_in_samples(vorbis_) : 0;
}

std::size_t OggStream::Read(std::int16_t* out, std::size_t frames)
{
    if (vorbis_ == nullptr || channels_ == 0)
        return 0;
    std::size_t done = 0;
    while (done < frames)
    {
        // At most 1048576 frames go into one call, so the count of values passed below, up to
        // twice that, fits an int.
        const std::size_t want = std::min<std::size_t>(frames - done, 1u << 20);
        // stb_vorbis takes the room as single values over all channels but answers in frames. That
        // is why the count is multiplied by the channels going in and added to done unchanged.
        const int got = stb_vorbis_get_samples_short_interleaved(
            vorbis_, channels_, out + done * static_cast<std::size_t>(channels_), static_cast<int>(want) * channels_);
        // The end of the stream; the caller then gets fewer frames than it asked for, and 0 from
        // the next call.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool OggStream::Rewind()
{
    // Goes back to the first frame with the decoder already open, so the page check and the arena
    // set-up are not repeated. False when nothing is open or the seek fails.
    return vorbis_ != nullptr && stb_vorbis_seek_start(vorbis_) != 0;
}

} // namespace Vesk::SoundLayer
