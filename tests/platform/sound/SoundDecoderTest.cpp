/*
 * Decodes WAV and Ogg Vorbis data from memory and from files, and checks both the samples obtained
 * and the refusals. WAV inputs are assembled byte by byte, so their expected samples are exact.
 * Ogg inputs are mostly encoded by sox during the test, and since that format is lossy the decode
 * is judged by length and level. Tests that need sox are skipped where it cannot be run.
 */
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include <gtest/gtest.h>

#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/SoundResult.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"

namespace Vesk::SoundLayer
{
namespace
{

using namespace std::string_literals;
using Vesk::Test::PutLE;
using Vesk::Test::WavBytes;

// Encodes half a second of a 440 Hz tone at 22050 Hz into the folder as "tone.ogg" with sox.
bool MakeToneOgg(const Vesk::Test::ScratchFolder& folder)
{
    Vesk::Test::WriteFile(folder.Path() + "tone.wav", Vesk::Test::ToneWav(0.5, 440.0, 22050));
    // The -R option puts sox in its repeatable mode, so random choices such as dither do not vary
    // between runs. The paths are quoted because the temporary folder may contain spaces.
    const std::string command =
        "sox -R \"" + folder.Path() + "tone.wav\" -C 3 \"" + folder.Path() + "tone.ogg\" 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// The whole of a file, or "" when it cannot be read.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Decode(const std::string& bytes, SampleData& out)
{
    return SoundDecoder::DecodeMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

struct WavCase
{
    const char* name;
    std::string bytes;
    int channels;
    int rate;
    // Interleaved when there are two channels: left, right, left, right.
    std::vector<std::int16_t> samples;
};

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Builds a mono 8000 Hz WAV whose format tag only says "extensible"; the real format is in the
// sub-format field, so a decoder must look there.
std::string Extensible(std::uint16_t subFormat, std::uint16_t bits, const std::string& data)
{
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 8 + 40 for the fmt chunk and 8
    // for the data header make 60, plus the samples.
    PutLE(out, static_cast<std::uint32_t>(60 + data.size()), 4);
    out += "WAVEfmt ";
    PutLE(out, 40, 4);
    PutLE(out, 0xFFFE, 2);
    PutLE(out, 1, 2);
    PutLE(out, 8000, 4);
    PutLE(out, 8000 * bits / 8, 4);
    PutLE(out, bits / 8, 2);
    PutLE(out, bits, 2);
    // Two bytes of valid bits, four of channel mask and sixteen of GUID make 22. With the 16 basic
    // bytes and this size field itself, the chunk reaches its 40.
    PutLE(out, 22, 2);   // extension size
    PutLE(out, bits, 2); // valid bits
    PutLE(out, 4, 4);    // channel mask
    PutLE(out, subFormat, 2);
    out += std::string(14, '\0'); // rest of the sub-format GUID
    out += "data";
    PutLE(out, static_cast<std::uint32_t>(data.size()), 4);
    return out + data;
}

// Eight-bit WAV samples are unsigned around 128, so 255 becomes 127 * 256. Wider integers keep
// their top 16 bits: the bytes ff 34 12 give 0x1234. Floats are scaled by 32767 and cut towards
// zero, so 0.5 gives 16383 and not 16384, and -1.0 gives -32767.
TEST(SoundDecoderTest, ReadsEveryWavSampleFormatAsSixteenBits)
{
    // 0.5 as a float is 0x3F000000; -1.0 is 0xBF800000.
    const std::vector<WavCase> cases = {
        {"8-bit", WavBytes(1, 1, 8000, 8, Bytes({128, 255, 0})), 1, 8000, {0, 127 * 256, -128 * 256}},
        {"16-bit", WavBytes(1, 1, 11025, 16, Bytes({0x34, 0x12, 0x00, 0x80})), 1, 11025, {0x1234, -32768}},
        {"24-bit", WavBytes(1, 1, 8000, 24, Bytes({0xff, 0x34, 0x12, 0x00, 0x00, 0xc0})), 1, 8000, {0x1234, -16384}},
        {"32-bit", WavBytes(1, 1, 8000, 32, Bytes({0, 0, 0x34, 0x12})), 1, 8000, {0x1234}},
        {"float", WavBytes(3, 1, 8000, 32, Bytes({0, 0, 0, 0x3f, 0, 0, 0x80, 0xbf})), 1, 8000, {16383, -32767}},
        {"stereo", WavBytes(1, 2, 44100, 16, Bytes({1, 0, 2, 0, 3, 0, 4, 0})), 2, 44100, {1, 2, 3, 4}},
        {"extensible PCM", Extensible(1, 16, Bytes({5, 0, 6, 0})), 1, 8000, {5, 6}},
        {"extensible float", Extensible(3, 32, Bytes({0, 0, 0, 0x3f})), 1, 8000, {16383}},
    };
    for (const WavCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SampleData data;
        ASSERT_EQ(Decode(c.bytes, data), Result::Ok);
        EXPECT_EQ(data.channels, c.channels);
        EXPECT_EQ(data.sampleRate, c.rate);
        EXPECT_EQ(data.samples, c.samples);
    }
}

TEST(SoundDecoderTest, SkipsUnknownChunksAndKeepsWhatATruncatedDataChunkHolds)
{
    // A LIST chunk of odd size (padded) before fmt, and a data chunk claiming more than the file has.
    std::string bytes = "RIFF";
    PutLE(bytes, 100, 4);
    bytes += "WAVELIST";
    // The size says 3 although 4 bytes follow: RIFF pads odd chunks without counting the pad. A
    // reader that did not skip it would look for the next chunk one byte too early.
    PutLE(bytes, 3, 4);
    bytes += "abc";
    bytes.push_back('\0');
    const std::string normal = WavBytes(1, 1, 8000, 16, "");
    // Bytes 12 to 35 of a plain WAV: the 8-byte chunk header and its 16-byte body.
    bytes += normal.substr(12, 24); // the fmt chunk
    bytes += "data";
    // Claims 1000 bytes where only 4 follow. Those 4 hold two whole samples, which must be kept.
    PutLE(bytes, 1000, 4);
    bytes += Bytes({7, 0, 8, 0});
    SampleData data;
    ASSERT_EQ(Decode(bytes, data), Result::Ok);
    EXPECT_EQ(data.samples, (std::vector<std::int16_t>{7, 8}));
    EXPECT_DOUBLE_EQ(data.Seconds(), 2.0 / 8000.0);
}

TEST(SoundDecoderTest, RefusesWhatIsNotASoundItReads)
{
    const std::string pcm = Bytes({1, 0, 2, 0});
    std::string hugeChunk = "RIFF";
    PutLE(hugeChunk, 100, 4);
    hugeChunk += "WAVEfmt ";
    // The chunk's body starts at offset 20, and 20 + 0xFFFFFFF0 wraps round to 4 in 32 bits. A
    // bounds check done in that width would take the chunk as fitting.
    PutLE(hugeChunk, 0xFFFFFFF0u, 4);
    // The s suffix keeps the zero bytes inside the literals. Where bits or channels would work out
    // to a block align of 0 or a wrong whole number, a plausible one is passed. Cutting at 36
    // keeps the 12-byte RIFF header and the 24-byte fmt chunk and nothing of the data chunk.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""s},
        {"three bytes", "RIF"s},
        {"RIFF alone", "RIFF"s},
        {"not WAVE", "RIFF\x10\0\0\0AVI LIST"s},
        {"no fmt chunk", "RIFF\x10\0\0\0WAVEdata\x04\0\0\0\x01\0\x02\0"s},
        {"no data chunk", WavBytes(1, 1, 8000, 16, pcm).substr(0, 36)},
        {"short fmt chunk", "RIFF\x14\0\0\0WAVEfmt \x04\0\0\0\x01\0\x01\0"s},
        {"no channels", WavBytes(1, 0, 8000, 16, pcm, 2)},
        {"three channels", WavBytes(1, 3, 8000, 16, pcm)},
        {"rate 0", WavBytes(1, 1, 0, 16, pcm)},
        {"rate too high", WavBytes(1, 1, 1000000, 16, pcm)},
        {"12 bits", WavBytes(1, 1, 8000, 12, pcm, 2)},
        {"ADPCM", WavBytes(2, 1, 8000, 4, pcm, 1)},
        {"64-bit float", WavBytes(3, 1, 8000, 64, pcm)},
        {"block align wrong", WavBytes(1, 1, 8000, 16, pcm, 3)},
        {"fmt chunk size past the end", hugeChunk},
        {"Ogg page of garbage", "OggS" + std::string(60, '\x5a')},
        {"text", "this is not a sound at all"s},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        SampleData data;
        // A leftover sample shows that a refusal clears the output.
        data.samples = {1};
        EXPECT_EQ(Decode(bytes, data), Result::SoundInvalid);
        EXPECT_TRUE(data.samples.empty());
        EXPECT_EQ(data.channels, 0);
    }
    SampleData data;
    EXPECT_EQ(SoundDecoder::DecodeMemory(nullptr, 10, data), Result::SoundInvalid);
}

TEST(SoundDecoderTest, DecodesFilesAndTellsAMissingFileFromABadOne)
{
    Vesk::Test::ScratchFolder folder;
    Vesk::Test::WriteFile(folder.Path() + "tone.wav", Vesk::Test::ToneWav(0.25));
    Vesk::Test::WriteFile(folder.Path() + "bad.wav", "RIFF....WAVE");
    SampleData data;
    ASSERT_EQ(SoundDecoder::DecodeFile(folder.Path() + "tone.wav", data), Result::Ok);
    // A quarter of a second at ToneWav's default rate of 8000.
    EXPECT_EQ(data.FrameCount(), 2000u);
    EXPECT_EQ(SoundDecoder::DecodeFile(folder.Path() + "bad.wav", data), Result::SoundInvalid);
    EXPECT_EQ(SoundDecoder::DecodeFile(folder.Path() + "missing.wav", data), Result::FileNotFound);
    // A folder exists but holds no bytes to read, so it is reported like a missing file and not as
    // a bad sound.
    EXPECT_EQ(SoundDecoder::DecodeFile(folder.Path(), data), Result::FileNotFound);
}

TEST(SoundDecoderTest, DecodesOggVorbisToTheSameLengthAndLevel)
{
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is needed to make the OGG fixture";
    Vesk::Test::ScratchFolder folder;
    ASSERT_TRUE(MakeToneOgg(folder));
    SampleData data;
    ASSERT_EQ(SoundDecoder::DecodeFile(folder.Path() + "tone.ogg", data), Result::Ok);
    EXPECT_EQ(data.channels, 1);
    EXPECT_EQ(data.sampleRate, 22050);
    // Half a second at 22050 Hz is 11025 frames; the margin of 64 leaves room for the encoder's
    // handling of the ends.
    EXPECT_NEAR(static_cast<double>(data.FrameCount()), 11025.0, 64.0);
    // Summed as a double: squares of 16-bit samples come near 2^30, so a few of them would
    // overflow an int.
    double sum = 0.0;
    for (std::int16_t s : data.samples)
        sum += static_cast<double>(s) * s;
    const double rms = std::sqrt(sum / data.samples.size()) / 32767.0;
    // A sine's root mean square is its amplitude over the square root of 2, here about 0.566.
    EXPECT_NEAR(rms, 0.8 / std::sqrt(2.0), 0.05);
}

TEST(SoundDecoderTest, AnOggFileThatIsCutOrDamagedIsRefusedBeforeDecoding)
{
    if (std::system("sox --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sox is needed to make the OGG fixture";
    Vesk::Test::ScratchFolder folder;
    ASSERT_TRUE(MakeToneOgg(folder));
    const std::string whole = FileBytes(folder.Path() + "tone.ogg");
    ASSERT_GT(whole.size(), 200u);
    SampleData data;
    // The untouched file must decode first, so the refusals below can only come from the damage.
    ASSERT_EQ(Decode(whole, data), Result::Ok);

    std::string flipped = whole;
    // Flips a single bit. Ogg pages carry a checksum, so this can be detected without decoding the
    // audio.
    flipped[whole.size() / 2] = static_cast<char>(flipped[whole.size() / 2] ^ 0x10);
    // A file found by fuzzing: whole first page, headers cut off in the second (it made the decoder
    // write out of bounds).
    const std::string cutHeaders = FileBytes("tests/fixtures/sound/CutHeaders.ogg");
    ASSERT_FALSE(cutHeaders.empty());
    // Taking 7 bytes off the end leaves the last page shorter than its own header says.
    for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"cut mid-page", whole.substr(0, whole.size() - 7)},
                                      {"one byte changed", flipped},
                                      {"cut headers", cutHeaders}})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(Decode(bytes, data), Result::SoundInvalid);
        EXPECT_TRUE(data.samples.empty());
    }
}

} // namespace
} // namespace Vesk::SoundLayer
