/*
 * Checks that Ogg sounds decoded piece by piece match a decode done in one go, across loops,
 * restarts, pauses and files that break off. The lower tests read a SoundStream directly; the next
 * ones drive a Voice against a device that records the chunks queued on it, with the test deciding
 * when chunks play out. The last goes through a bank and the whole studio system. Fixtures are
 * frequency sweeps made by sox, so the tests are skipped without it. In the voice tests a chunk is
 * replaced only at the Sync that follows its playing.
 */
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sound/SoundDecoder.hpp"
#include "platform/sound/SoundFixtureFiles.hpp"
#include "platform/sound/SoundResult.hpp"
#include "platform/sound/StudioSystem.hpp"
#include "platform/sound/Voice.hpp"

namespace Vesk::SoundLayer
{
namespace
{

bool HaveSox() { return std::system("sox --version >/dev/null 2>&1") == 0; }

// A sweep (every stretch of it differs, so a chunk out of place shows) encoded by sox; empty on failure.
std::vector<unsigned char> SweepOgg(const Vesk::Test::ScratchFolder& folder, const std::string& name, int channels,
                                    double seconds)
{
    const std::string path = folder.Path() + name;
    // With -n sox needs no input file and makes the sound itself from the synth effect.
    const std::string command = "sox -R -n -r 22050 -c " + std::to_string(channels) + " \"" + path + "\" synth " +
                                std::to_string(seconds) + " sine 200-3000 2>/dev/null";
    std::vector<unsigned char> bytes;
    // The file is read only if sox succeeded. Clearing the bytes gives both failures the same
    // empty result.
    if (std::system(command.c_str()) != 0 || SoundDecoder::ReadFile(path, bytes) != Result::Ok)
        bytes.clear();
    return bytes;
}

// The same file cut after the Ogg page that ends past half its bytes: whole pages, fewer samples (sox
// writes pages of about 4 KiB, so the file needs a few seconds to have more than one).
std::vector<unsigned char> CutAtHalf(const std::vector<unsigned char>& bytes)
{
    std::size_t at = 0;
    // An Ogg page opens with 27 fixed bytes, so fewer than that left over cannot start another
    // page.
    while (at + 27 <= bytes.size())
    {
        // Byte 26 holds the number of segments, and that many length bytes follow the header.
        // Their sum is the body's size: two segments of 255 and 10 give a page of 27 + 2 + 265 =
        // 294 bytes.
        std::size_t length = 27 + bytes[at + 26];
        for (std::size_t i = 0; i < bytes[at + 26]; ++i)
            length += bytes[at + 27 + i];
        at += length;
        // Tested after the step, so at sits on a page boundary and the page that passes the middle
        // is kept whole.
        if (at > bytes.size() / 2)
            break;
    }
    return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A device that keeps what is queued on each streamed voice and plays chunks out when the test says.
class RecordingDevice final : public OutputDevice
{
public:
    struct StreamVoice
    {
        std::vector<std::vector<std::int16_t>> queue;  // not yet played out
        std::vector<std::int16_t> everything;          // every sample ever queued, in order
        int played = 0;                                // played out, not yet taken
        // A new voice is not playing until StartVoice finds something in its queue.
        bool stopped = true;
        bool paused = false;
        // Counts StartVoice calls, so a test can tell a voice that kept running from one that was
        // started again.
        int starts = 0;
    };

    bool IsSilent() const override { return false; }
    int CreateBuffer(const SampleData&) override { return 1; }
    void DestroyBuffer(int) override {}
    // Plain and streamed voices draw from one counter, so their numbers never clash. Only streamed
    // ones get an entry in streams.
    int AcquireVoice(int, bool) override { return next_++; }
    void ReleaseVoice(int voice) override { streams.erase(voice); }
    void SetVoice(int, float, bool, const Vector3&) override {}
    void StartVoice(int voice) override
    {
        // The lookup comes first because operator[] would add an entry for a plain voice and spoil
        // OnlyVoice's count.
        if (streams.count(voice) != 0)
        {
            // A start with nothing queued leaves the voice stopped, yet it is still counted below.
            streams[voice].stopped = streams[voice].queue.empty();
            streams[voice].paused = false;
            ++streams[voice].starts;
        }
    }
    void PauseVoice(int voice, bool paused) override
    {
        if (streams.count(voice) != 0)
            streams[voice].paused = paused;
    }
    bool VoiceEnded(int) override { return false; }
    void SetListener(const Attributes3D&) override {}
    int AcquireStreamVoice() override
    {
        const int voice = next_++;
        streams[voice] = StreamVoice{};
        return voice;
    }
    bool QueueChunk(int voice, const std::int16_t* samples, std::size_t frames, int channels, int) override
    {
        // Uses at, which throws for a voice that was never acquired or is already released, where
        // operator[] would quietly make one.
        StreamVoice& v = streams.at(voice);
        // Copies frames times channels samples, so the caller may reuse its buffer straight away.
        v.queue.emplace_back(samples, samples + frames * static_cast<std::size_t>(channels));
        v.everything.insert(v.everything.end(), samples, samples + frames * static_cast<std::size_t>(channels));
        return true;
    }
    int TakePlayedChunks(int voice) override
    {
        // The count is handed over once and reset, so each played chunk is reported to the voice a
        // single time.
        const int played = streams.at(voice).played;
        streams.at(voice).played = 0;
        return played;
    }
    void ClearChunks(int voice) override
    {
        StreamVoice& v = streams.at(voice);
        v.queue.clear();
        // Played chunks not yet taken are forgotten too, otherwise the voice would later be told
        // of chunks from before the clearing. The record in everything stays.
        v.played = 0;
        v.stopped = true;
    }
    bool VoiceStopped(int voice) override { return streams.at(voice).stopped; }

    // Plays out up to n chunks of a voice that is playing; it stops when its queue runs dry.
    void Play(int voice, int n)
    {
        StreamVoice& v = streams.at(voice);
        // Stops early when the queue runs out, so asking for more chunks than are queued is
        // harmless, and a paused voice plays nothing.
        for (int i = 0; i < n && !v.stopped && !v.paused && !v.queue.empty(); ++i)
        {
            v.queue.erase(v.queue.begin());
            ++v.played;
            // Taking the last chunk stops the voice, and it stays so until StartVoice is called
            // again, even if more is queued meanwhile.
            v.stopped = v.queue.empty();
        }
    }
    // Gives 0 unless exactly one streamed voice exists. Voice numbers start at 1, so 0 cannot be
    // mistaken for one.
    int OnlyVoice() const { return streams.size() == 1 ? streams.begin()->first : 0; }

    std::map<int, StreamVoice> streams;

private:
    int next_ = 1;
};

// An encoded sound together with its complete decode, which serves as the expected samples.
struct Sweep
{
    std::vector<unsigned char> bytes;
    SampleData whole;
};

class SoundStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running, so the tests need not check for
        // sox themselves.
        if (!HaveSox())
            GTEST_SKIP() << "sox is needed to make the OGG fixtures";
    }

    Sweep Make(int channels, double seconds = 1.3)
    {
        Sweep sweep;
        sweep.bytes = SweepOgg(folder, "sweep" + std::to_string(channels) + ".ogg", channels, seconds);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a Sweep.
        EXPECT_FALSE(sweep.bytes.empty());
        EXPECT_EQ(SoundDecoder::DecodeMemory(sweep.bytes.data(), sweep.bytes.size(), sweep.whole), Result::Ok);
        return sweep;
    }
    static SampleBuffer Streamed(OutputDevice& device, const Sweep& sweep, std::vector<unsigned char> bytes)
    {
        // Rate, channels and length come from the full decode even when the bytes passed are cut,
        // so a cut sound still claims its whole length.
        return SampleBuffer(device, std::move(bytes), sweep.whole.sampleRate, sweep.whole.channels,
                            sweep.whole.FrameCount());
    }
    // The whole decode played over and over, cut to count samples.
    static std::vector<std::int16_t> Repeated(const SampleData& whole, std::size_t count)
    {
        std::vector<std::int16_t> out;
        // Whole copies are added until there is enough and the excess is cut off, so whole must
        // hold samples.
        while (out.size() < count)
            out.insert(out.end(), whole.samples.begin(), whole.samples.end());
        out.resize(count);
        return out;
    }
    // Where two sample sequences first differ (their common length when one begins the other).
    static std::size_t FirstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b)
    {
        // Gives an index to compare, so a failure names the place of the mismatch and does not
        // print two long sample lists. Two sequences of equal length match when the result is that
        // length.
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return i;
    }

    Vesk::Test::ScratchFolder folder;
    SilentDevice silent;
};

TEST_F(SoundStreamTest, PiecesOfAnySizeAreTheWholeDecodeAgainAndAgainAcrossTheLoopPoint)
{
    for (int channels : {1, 2})
    {
        const Sweep sweep = Make(channels);
        const SampleBuffer sound = Streamed(silent, sweep, sweep.bytes);
        const std::size_t frames = sweep.whole.FrameCount();
        // The first two sizes are meant to cut the sound at varying places; the third is 7 frames
        // longer than the sound, so each read crosses the loop point at least once.
        for (std::size_t piece : {std::size_t{1000}, std::size_t{5513}, frames + 7})
        {
            SCOPED_TRACE("channels " + std::to_string(channels) + ", pieces of " + std::to_string(piece));
            SoundStream stream(sound, true);
            ASSERT_TRUE(stream.Failure().empty()) << stream.Failure();
            std::vector<std::int16_t> read;
            // Read counts in frames but writes samples, so the buffer needs one place per channel
            // for each frame.
            std::vector<std::int16_t> buffer(piece * static_cast<std::size_t>(channels));
            // Two and a half passes, so the loop point is crossed at least twice.
            while (read.size() < frames * 5 / 2 * static_cast<std::size_t>(channels))
            {
                // A looping stream fills the whole request, going on from the beginning where the
                // sound ends.
                ASSERT_EQ(stream.Read(buffer.data(), piece), piece);
                read.insert(read.end(), buffer.begin(), buffer.end());
            }
            const std::vector<std::int16_t> expected = Repeated(sweep.whole, read.size());
            EXPECT_EQ(FirstDifference(read, expected), read.size());
            EXPECT_FALSE(stream.Ended());
        }
    }
}

TEST_F(SoundStreamTest, AOneShotStreamEndsWithTheSoundAndRestartsFromItsFirstSample)
{
    const Sweep sweep = Make(1);
    const SampleBuffer sound = Streamed(silent, sweep, sweep.bytes);
    SoundStream stream(sound, false);
    // Asks for 100 samples more than the sound has, so the short return shows where it ended. The
    // sound is mono, so frames and samples are the same number here.
    std::vector<std::int16_t> read(sweep.whole.samples.size() + 100);
    EXPECT_EQ(stream.Read(read.data(), read.size()), sweep.whole.samples.size());
    read.resize(sweep.whole.samples.size());
    EXPECT_EQ(read, sweep.whole.samples);
    EXPECT_TRUE(stream.Ended());
    // Once ended, a further read gives nothing and does not start over by itself.
    EXPECT_EQ(stream.Read(read.data(), 10), 0u);

    stream.Restart();
    EXPECT_FALSE(stream.Ended());
    std::vector<std::int16_t> again(3000);
    ASSERT_EQ(stream.Read(again.data(), again.size()), again.size());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), sweep.whole.samples.begin()));
}

TEST_F(SoundStreamTest, AFileThatBreaksOffFailsTheStreamAndSaysWhere)
{
    // Eight seconds, so the file spans several pages and the cut removes some of them.
    const Sweep sweep = Make(1, 8.0);
    const SampleBuffer sound = Streamed(silent, sweep, CutAtHalf(sweep.bytes));
    // Looping on purpose: the break must fail the stream and not be taken for the end of the
    // sound, which would start it again.
    SoundStream stream(sound, true);
    ASSERT_TRUE(stream.Failure().empty()) << "the headers are whole: " << stream.Failure();
    std::vector<std::int16_t> read(sweep.whole.samples.size());
    // The request is for the full length, so a result below it shows the break, and the samples
    // before it must still be right.
    const std::size_t got = stream.Read(read.data(), read.size());
    EXPECT_GT(got, 0u);
    EXPECT_LT(got, read.size());
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + static_cast<std::ptrdiff_t>(got), sweep.whole.samples.begin()));
    EXPECT_NE(stream.Failure().find("OGG: the stream breaks off after"), std::string::npos) << stream.Failure();
    EXPECT_TRUE(stream.Ended());
    EXPECT_EQ(stream.Read(read.data(), 10), 0u);
    stream.Restart();
    EXPECT_EQ(stream.Read(read.data(), 10), 0u) << "a failed stream stays failed";
}

// Sync with nothing changing, as the studio system's update does each frame.
void Frame(Voice& voice, bool paused = false) { voice.Sync(1.0f, paused, false, Vector3{}); }

TEST_F(SoundStreamTest, AStreamedVoiceKeepsItsQueueFullAndTheDeviceHearsTheLoopWhole)
{
    const Sweep sweep = Make(2);
    RecordingDevice device;
    const SampleBuffer sound = Streamed(device, sweep, sweep.bytes);
    Voice voice(device, sound, true);
    const int id = device.OnlyVoice();
    // A streamed sound must have taken a stream voice on creation; the lookups below depend on its
    // number.
    ASSERT_NE(id, 0);
    Frame(voice);
    // The first Sync both fills the queue and starts the voice.
    EXPECT_EQ(device.streams[id].queue.size(), static_cast<std::size_t>(StreamChunkCount));
    EXPECT_EQ(device.streams[id].starts, 1);
    // Frames of every length: none, one chunk, several, the whole queue at once (the voice runs dry).
    for (int played : {0, 1, 3, 2, StreamChunkCount, 1, 2, StreamChunkCount, 3})
    {
        // Chunks play out between two Syncs, as they would during a real frame, and the next Sync
        // has to replace them all.
        device.Play(id, played);
        Frame(voice);
        EXPECT_EQ(device.streams[id].queue.size(), static_cast<std::size_t>(StreamChunkCount));
        EXPECT_FALSE(device.streams[id].stopped);
    }
    // The list empties the queue twice, which with the first start makes three. The smaller counts
    // leave chunks queued, so no new start is due.
    EXPECT_EQ(device.streams[id].starts, 3) << "started, and again after each time the queue ran dry";
    const std::vector<std::int16_t>& heard = device.streams[id].everything;
    // The first fill and the refills add up to 12 + 3 * StreamChunkCount chunks. They must cover
    // more than two passes for the comparison to cross the loop point twice.
    ASSERT_GT(heard.size(), sweep.whole.samples.size() * 2) << "the sweep is short enough to loop twice";
    EXPECT_EQ(FirstDifference(heard, Repeated(sweep.whole, heard.size())), heard.size());
    // Running dry only means that the device was faster than the updates; a looping voice has not
    // ended by it.
    EXPECT_FALSE(voice.DeviceEnded());
}

TEST_F(SoundStreamTest, RestartPauseAndTheEndOfAOneShotReachTheDevice)
{
    const Sweep sweep = Make(1);
    RecordingDevice device;
    const SampleBuffer sound = Streamed(device, sweep, sweep.bytes);
    Voice voice(device, sound, false);
    const int id = device.OnlyVoice();
    Frame(voice);
    // Moves the sound on by two chunks, so that a restart which failed to go back would show in
    // the queue.
    device.Play(id, 2);
    Frame(voice);

    // A restart empties the queue and begins again at the first sample.
    voice.Restart();
    Frame(voice);
    // The reference stays good for the rest of the test, as a std::map does not move its entries
    // and the voice is not released.
    RecordingDevice::StreamVoice& v = device.streams[id];
    ASSERT_EQ(v.queue.size(), static_cast<std::size_t>(StreamChunkCount));
    EXPECT_TRUE(std::equal(v.queue[0].begin(), v.queue[0].end(), sweep.whole.samples.begin()));
    // One start at the beginning and one after the restart.
    EXPECT_EQ(v.starts, 2);

    // Paused, nothing plays and nothing is started again, however long the pause.
    Frame(voice, true);
    EXPECT_TRUE(v.paused);
    // Tries to play the full queue, but Play does nothing on a paused voice, so all chunks must
    // still be there afterwards.
    device.Play(id, StreamChunkCount);
    for (int i = 0; i < 3; ++i)
        Frame(voice, true);
    EXPECT_EQ(v.queue.size(), static_cast<std::size_t>(StreamChunkCount));
    EXPECT_EQ(v.starts, 2);
    EXPECT_FALSE(voice.DeviceEnded());
    Frame(voice, false);
    EXPECT_FALSE(v.paused);

    // Played to its end: the last chunk is short, nothing follows it and the voice has ended.
    std::vector<std::int16_t> heard;
    // The limit of 40 turns a voice that never ends into a failed check below and not an endless
    // loop.
    for (int i = 0; i < 40 && !voice.DeviceEnded(); ++i)
    {
        // The queue is collected before it is played out. Nothing has played since the restart, so
        // collecting from here gives the sound from its first sample.
        for (const auto& chunk : v.queue)
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        // Taken before Play, which shrinks the queue as it goes.
        const int queued = static_cast<int>(v.queue.size());
        device.Play(id, queued);
        Frame(voice);
        // What was queued after this frame is collected at the next.
        EXPECT_LE(v.queue.size(), static_cast<std::size_t>(StreamChunkCount));
    }
    EXPECT_TRUE(voice.DeviceEnded());
    // Equality also shows that the last chunk was queued at its true length, with no silence added
    // behind it.
    EXPECT_EQ(heard, sweep.whole.samples);
}

TEST_F(SoundStreamTest, AVoiceWhoseFileBreaksOffGoesQuietWhileTheOthersPlayOn)
{
    const Sweep sweep = Make(1, 8.0);
    RecordingDevice device;
    const SampleBuffer broken = Streamed(device, sweep, CutAtHalf(sweep.bytes));
    const SampleBuffer whole = Streamed(device, sweep, sweep.bytes);
    // Looping, so the voice cannot simply reach the sound's end; it has to fall silent because of
    // the break.
    Voice failing(device, broken, true);
    // Must be asked before the second voice exists, since OnlyVoice gives 0 once there are two.
    const int failingId = device.OnlyVoice();
    Voice playing(device, whole, true);
    // The device numbers its voices in sequence, so the second one is next.
    const int playingId = failingId + 1;
    // One chunk per voice and frame, enough frames for the cut sound to run out while the whole
    // one keeps looping.
    for (int i = 0; i < 30; ++i)
    {
        Frame(failing);
        Frame(playing);
        device.Play(failingId, 1);
        device.Play(playingId, 1);
    }
    // A last Sync after the final Play, so the good voice's queue is full again when it is
    // checked.
    Frame(failing);
    Frame(playing);
    EXPECT_NE(failing.Failure().find("OGG: the stream breaks off after"), std::string::npos) << failing.Failure();
    EXPECT_TRUE(device.streams[failingId].queue.empty());
    EXPECT_TRUE(device.streams[failingId].stopped);
    EXPECT_TRUE(playing.Failure().empty());
    EXPECT_EQ(device.streams[playingId].queue.size(), static_cast<std::size_t>(StreamChunkCount));
    EXPECT_FALSE(device.streams[playingId].stopped);
}

TEST_F(SoundStreamTest, ABankStreamsOnlyItsLongOggSoundsAndKeepsTheirLength)
{
    // One second above the limit and one below it, so the two sounds fall on different sides of
    // the streaming choice.
    const std::vector<unsigned char> longBytes = SweepOgg(folder, "long.ogg", 1, StreamAboveSeconds + 1.0);
    const std::vector<unsigned char> shortBytes = SweepOgg(folder, "short.ogg", 1, StreamAboveSeconds - 1.0);
    ASSERT_FALSE(longBytes.empty());
    ASSERT_FALSE(shortBytes.empty());
    SampleData longWhole, shortWhole;
    ASSERT_EQ(SoundDecoder::DecodeMemory(longBytes.data(), longBytes.size(), longWhole), Result::Ok);
    ASSERT_EQ(SoundDecoder::DecodeMemory(shortBytes.data(), shortBytes.size(), shortWhole), Result::Ok);
    // The choice depends on the encoded bytes as well as the decode, as the WAV case below shows
    // with a sound of the same length.
    EXPECT_TRUE(SampleBuffer::ShouldStream(longBytes, longWhole));
    EXPECT_FALSE(SampleBuffer::ShouldStream(shortBytes, shortWhole));
    // WAV data is never streamed, however long.
    const std::string wav = Vesk::Test::ToneWav(StreamAboveSeconds + 1.0);
    const std::vector<unsigned char> wavBytes(wav.begin(), wav.end());
    SampleData wavWhole;
    ASSERT_EQ(SoundDecoder::DecodeMemory(wavBytes.data(), wavBytes.size(), wavWhole), Result::Ok);
    EXPECT_FALSE(SampleBuffer::ShouldStream(wavBytes, wavWhole));

    Vesk::Test::WriteFile(folder.Path() + "Streams.bank", R"({"Format": "EmberlowBank", "Version": 1, "Events": [
        {"Path": "event:/Music/Long", "Sound": "long.ogg", "Loop": true},
        {"Path": "event:/SFX/Short", "Sound": "short.ogg"}]})");
    StudioSystem* studio = nullptr;
    ASSERT_EQ(StudioSystem::Create(&studio), Result::Ok);
    // The silent output lets the studio run without a sound device.
    ASSERT_EQ(studio->Initialize(64, StudioInit::Normal, CoreInit::SilentOutput, nullptr), Result::Ok);
    Bank* bank = nullptr;
    ASSERT_EQ(studio->LoadBankFile(folder.Path() + "Streams.bank", LoadBank::Normal, &bank), Result::Ok);
    // The lengths must agree with a full decode for both sounds, whether or not the bank streams
    // them.
    for (const auto& [path, whole] : {std::pair{"event:/Music/Long", &longWhole}, std::pair{"event:/SFX/Short", &shortWhole}})
    {
        EventDescription* description = nullptr;
        ASSERT_EQ(studio->GetEvent(path, &description), Result::Ok);
        float length = 0.0f;
        ASSERT_EQ(description->GetLength(&length), Result::Ok);
        EXPECT_FLOAT_EQ(length, static_cast<float>(whole->Seconds())) << path;
    }
    // The streamed loop runs and stops as any loop does.
    EventDescription* description = nullptr;
    ASSERT_EQ(studio->GetEvent("event:/Music/Long", &description), Result::Ok);
    EventInstance* instance = nullptr;
    ASSERT_EQ(description->CreateInstance(&instance), Result::Ok);
    instance->Start();
    // 500 steps of a sixtieth of a second make about 8.3 seconds of playing time, passed without
    // waiting.
    for (int i = 0; i < 500; ++i)
        studio->Update(1.0f / 60.0f);
    PlaybackState state = PlaybackState::Stopped;
    instance->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Playing);
    instance->Stop(StopMode::Immediate);
    // Asked with no Update in between: an immediate stop shows in the state at once.
    instance->GetPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopped);
    std::vector<SilentSound> brokenSounds;
    // Nothing may be reported as broken after a good stream has run and been stopped.
    EXPECT_EQ(studio->TakeBrokenSounds(&brokenSounds), Result::Ok);
    EXPECT_TRUE(brokenSounds.empty());
    studio->Release();
}

} // namespace
} // namespace Vesk::SoundLayer
